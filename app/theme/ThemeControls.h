#pragma once

namespace vr {

// Makes the themed controls available to layout documents under their class
// names: "UIMainBgnd", "UIThemeButton" and "UIThemeLabel". Registers the
// framework's own classes first when nothing is registered yet, so calling it
// early cannot leave the builtins out. Safe to call more than once.
void RegisterThemeControls();

}  // namespace vr
