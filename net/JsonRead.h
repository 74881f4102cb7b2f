#pragma once
#include <json/value.h>

#include <string_view>

namespace vr {

// Reads JSON that came from outside the program (a server's answer, a page's
// script): strict (no comments, no trailing text, no duplicate keys), and
// nesting deeper than `maxDepth` is refused. jsoncpp throws when its stack
// limit is hit; here that is a false like any other bad text, never an
// exception that would end the thread.
[[nodiscard]] bool ReadJson(std::string_view text, Json::Value* out, int maxDepth = 32);

}  // namespace vr
