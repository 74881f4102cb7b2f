#pragma once
#include <string>

namespace vr {

// Height in pixels of `text` set in the font of `fontSpec` ("12", "14B")
// and wrapped at `width` pixels as multi-line labels wrap it; 0 for empty
// text or a spec without a size.
int TextHeight(const std::string& text, const std::string& fontSpec, int width);

}  // namespace vr
