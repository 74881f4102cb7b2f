#pragma once

namespace vr {

// Registers the element names of the calendar views ("UIRiliCtrl") with the
// framework's factory, for the main window's layout documents. Start-up
// calls it once, after the framework's own names.
void RegisterViewControls();

}  // namespace vr
