/*
 * Opens the calendar's pop-ups over the widget window. The day detail panel is created on the
 * first ShowDay and reused after that. Flag lists are shown on each request, and adding a note is
 * passed to the installed editor. The editor pointer is stored so that a panel created later still
 * receives it.
 */
#include "views/CalendarPopups.h"

#include "ui/host/UIHostWnd.h"
#include "views/DetailInfoDlg.h"
#include "views/NoteEditorPresenter.h"
#include "views/ViewFlagDlg.h"

namespace vr {

CalendarPopups::CalendarPopups(UIHostWnd& window, NoteMgr& records)
    : window_(window), records_(records) {}

CalendarPopups::~CalendarPopups() {
  // The panel is its own host window, so it is closed when these pop-ups are destroyed.
  if (detail_) detail_->CloseHost();
}

void CalendarPopups::SetNoteEditor(NoteEditorPresenter* editor) {
  noteEditor_ = editor;
  // A panel that already exists is given the new editor at once; one made later gets it when it is
  // created.
  if (detail_) detail_->SetNoteEditor(editor);
}

void CalendarPopups::HideDetail() {
  if (detail_ && detail_->IsShown()) detail_->HideDetail();
}

void CalendarPopups::ShowDay(int year, int month, int day) {
  if (!detail_) {
    detail_.reset(new DetailInfoDlg(window_.System()));
    detail_->SetNoteEditor(noteEditor_);
  }
  detail_->ShowDay(&window_, year, month, day);
}

bool CalendarPopups::IsDayShown() const { return detail_ && detail_->IsShown(); }

void CalendarPopups::AddNote(int year, int month, int day) {
  // Without an editor, adding a note does nothing.
  if (noteEditor_) noteEditor_->AddNote(year, month, day);
}

void CalendarPopups::ShowFlags(int flag, int year, int month) {
  (void)ViewFlagDlg::Show(&window_, records_, flag, year, month);
}

}  // namespace vr
