#pragma once

namespace vr {

class UIControl;

// Where the framework tells assistive technology what changed. Every hook is
// null until an accessibility bridge installs it, so without one a change
// costs a pointer test.
struct AccessHooks {
  // Keyboard focus moved within a window (either may be null).
  void (*focusChanged)(UIControl* lost, UIControl* gained) = nullptr;
  // The current part of a focused container changed (the grid's day cell).
  void (*activeChild)(UIControl* container, UIControl* child) = nullptr;
  // A window's root control was shown to the user.
  void (*windowShown)(UIControl* root) = nullptr;
};

AccessHooks& GetAccessHooks();

}  // namespace vr
