#pragma once
#include <string_view>

namespace vr {

// The line a one-line view shows of a text that may hold line breaks (a
// note's first line is its title): the first line with anything but spaces
// and tabs on it, without its line break ("\n", "\r\n" or "\r"); empty when
// there is none. A view into `text`.
std::string_view FirstLine(std::string_view text);

}  // namespace vr
