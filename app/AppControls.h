#pragma once

namespace vr {

class UIControl;

// Registers the application's control classes for the layout documents
// (after the framework's own) and installs the creation hook that gives
// every control built from a document the program's default look.
void RegisterAppControls();

// The creation hook: the default look by class name, applied before the
// element's own attributes, so documents can override it.
void ApplyDefaultLook(UIControl* control);

}  // namespace vr
