#pragma once
#include <string>

namespace vr {

class UIControl;

// The control tree below `root` as a JSON array with one object per control
// in pre-order: id, class, x, y, w, h (window coordinates), visible (the
// effective visibility, ancestors included) and text.
std::string ControlTreeJson(UIControl* root);

}  // namespace vr
