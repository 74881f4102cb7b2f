#pragma once

namespace vr {

// Registers the element names of the calendar views ("UIRiliCtrl",
// "DayCombox", "FlagList") with the framework's factory, for the layout
// documents of the main window and the dialogs. Start-up calls it once,
// after the framework's own names.
void RegisterViewControls();

}  // namespace vr
