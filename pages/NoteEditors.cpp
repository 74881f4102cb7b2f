/*
 * Runs the note editor modally over the widget window, either for a new note on a given day or for
 * a stored note found by its identity. An identity the records manager no longer knows opens
 * nothing.
 */
#include "pages/NoteEditors.h"

#include "pages/EditNoteDlg.h"
#include "records/NoteMgr.h"

namespace vr {

void NoteEditors::AddNote(int year, int month, int day) {
  const CivilDate date{year, month, day};
  (void)EditNoteDlg::Run(&window_, records_, clock_, nullptr, &date);
}

void NoteEditors::EditNote(const std::string& guid) {
  const NoteData* note = records_.FindNote(guid);
  if (note) (void)EditNoteDlg::Run(&window_, records_, clock_, note, nullptr);
}

}  // namespace vr
