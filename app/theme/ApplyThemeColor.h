#pragma once

namespace vr {

class NativeWindow;
class UIControl;

// Switches a control tree to the white (dark scheme) or black (light scheme)
// look, in child order. Every control with a non-empty `theme` attribute gets
// "\black\" and "\white\" swapped in its `btn` and `back` picture paths and
// its text colour `clr` set to the scheme's; other controls keep their looks
// but their children are visited. Pages and dialogs call it once built and
// again whenever themeclr changes.
void ApplyThemeColor(UIControl* control, bool white);

// Where the screen cannot show translucency (no compositing manager) and no
// desktop picture lies under `window`, it blends over its scheme's opaque
// colour (SchemeBackdrop): light under the dark text of the light scheme,
// dark under the white text of the dark one. Every window whose translucent
// background follows the scheme calls it with the scheme, as the widget does;
// on the default dark colour the light scheme's grey text is unreadable.
void ApplySchemeBackdrop(NativeWindow* window, bool white);

}  // namespace vr
