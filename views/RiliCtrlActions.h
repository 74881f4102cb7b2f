#pragma once

namespace vr {

// What the month grid's context menu opens in windows of its owner: the note
// editor and the day-flag list. The owner installs it; without one those menu
// items do nothing.
class RiliCtrlActions {
 public:
  virtual ~RiliCtrlActions() = default;
  // A new note dated year/month/day, modal to the main window.
  virtual void AddNote(int year, int month, int day) = 0;
  // The list of the days carrying `flag` (1 leave, 2 overtime, 3 clock-in) in
  // year/month, modal.
  virtual void ShowFlags(int flag, int year, int month) = 0;
};

}  // namespace vr
