#pragma once
#include "ui/core/UIRefObj.h"
#include "views/DayDetailPresenter.h"
#include "views/RiliCtrlActions.h"

namespace vr {

class DetailInfoDlg;
class NoteEditorPresenter;
class NoteMgr;
class UIHostWnd;

// What the month grid opens over the widget window: the day detail panel
// beside it for a clicked day, the day-flag list for the menu's "查看..."
// items, and the note editor (through the presenter the notes part
// installs) for "添加记事". The window owns it and installs it in its grid.
class CalendarPopups : public DayDetailPresenter, public RiliCtrlActions {
 public:
  CalendarPopups(UIHostWnd& window, NoteMgr& records);
  ~CalendarPopups() override;
  CalendarPopups(const CalendarPopups&) = delete;
  CalendarPopups& operator=(const CalendarPopups&) = delete;

  // Not owned; null leaves the note buttons without an editor.
  void SetNoteEditor(NoteEditorPresenter* editor);
  // Hides the day detail panel (the window begins to move).
  void HideDetail();
  DetailInfoDlg* Detail() const { return detail_.get(); }  // null before the first click

  // --- DayDetailPresenter ---
  void ShowDay(int year, int month, int day) override;
  bool IsDayShown() const override;
  void HideDay() override { HideDetail(); }
  // --- RiliCtrlActions ---
  void AddNote(int year, int month, int day) override;
  void ShowFlags(int flag, int year, int month) override;

 private:
  UIHostWnd& window_;
  NoteMgr& records_;
  NoteEditorPresenter* noteEditor_ = nullptr;
  UIRefPtr<DetailInfoDlg> detail_;
};

}  // namespace vr
