#pragma once
#include "views/NoteEditorPresenter.h"

namespace vr {

class Clock;
class NoteMgr;
class UIWindowImp;

// The note editor as the calendar views open it: the grid's "添加记事" for a
// day, the day detail panel's notes. Runs over the widget window; an open
// editor takes the note instead.
class NoteEditors : public NoteEditorPresenter {
 public:
  NoteEditors(UIWindowImp& window, NoteMgr& records, const Clock& clock)
      : window_(window), records_(records), clock_(clock) {}

  void AddNote(int year, int month, int day) override;
  void EditNote(const std::string& guid) override;

 private:
  UIWindowImp& window_;
  NoteMgr& records_;
  const Clock& clock_;
};

}  // namespace vr
