#pragma once
#include <vector>

#include "platform/WindowTypes.h"

namespace vr {

// The application icon in the sizes the window hands to the window manager
// (16, 32 and 48 pixels from the resource pack). Sizes the pack lacks are
// left out.
std::vector<IconImage> AppWindowIcons();

}  // namespace vr
