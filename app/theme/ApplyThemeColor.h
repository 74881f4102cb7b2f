#pragma once

namespace vr {

class UIControl;

// Switches a control tree to the white (dark scheme) or black (light scheme)
// look, in child order. Every control with a non-empty `theme` attribute gets
// "\black\" and "\white\" swapped in its `btn` and `back` picture paths and
// its text colour `clr` set to the scheme's; other controls keep their looks
// but their children are visited. Pages and dialogs call it once built and
// again whenever themeclr changes.
void ApplyThemeColor(UIControl* control, bool white);

}  // namespace vr
