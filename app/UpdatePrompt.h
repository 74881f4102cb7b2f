#pragma once
#include <functional>

namespace vr {

class UIWindowImp;
struct UpdateResult;

// Shows the update library's results to the user: a message box over the
// main window, on the UI thread, with a button that opens the download page
// when a newer version exists.

// Lets the library's reports through; `owner` gives the window to show them
// over (null: the report is dropped). Called on the UI thread.
void InstallUpdatePrompt(std::function<UIWindowImp*()> owner);
// Stops showing reports (before the main window goes).
void RemoveUpdatePrompt();

void ShowUpdateResult(UIWindowImp* parent, const UpdateResult& result);

}  // namespace vr
