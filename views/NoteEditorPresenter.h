#pragma once
#include <string>

namespace vr {

// Opens the note editor for the calendar views (the grid's "添加记事", the
// day detail panel's note rows). The program installs it where the editor
// exists; without one those buttons do nothing.
class NoteEditorPresenter {
 public:
  virtual ~NoteEditorPresenter() = default;
  // A new note dated year/month/day.
  virtual void AddNote(int year, int month, int day) = 0;
  // The stored note with this identity: loaded into the open editor and
  // refreshed there, or in a new editor with the main window as parent.
  virtual void EditNote(const std::string& guid) = 0;
};

}  // namespace vr
