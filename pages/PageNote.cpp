/*
 * Fills the shared record page with notes by overriding its hooks for a class's rows, a search's
 * rows and the per-class counts. A note's class comes from its finished state and its nc
 * attribute. Once attached, the page observes the records manager: a single change patches the
 * shown list, and a batch refills the selected class. The finish, copy, modify and delete buttons
 * resolve their row back to a stored note by identity before acting. Finishing and deleting go
 * through the records manager, whose notification then moves or drops the row.
 */
#include "pages/PageNote.h"

#include "pages/EditNoteDlg.h"
#include "pages/UINoteListItem.h"
#include "platform/Clipboard.h"
#include "platform/WindowSystem.h"
#include "records/AttrText.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/core/UIRefObj.h"
#include "ui/resources/LayoutBuilder.h"
#include "views/RecordFailure.h"

namespace vr {
namespace {

const RecordPage::Ids kIds = {"idnoteclass", "idnotearea", "idnote_list",     "idnotenorecord",
                              "idcloseNote", "idAddNote",  "idnote_it_modify"};

// Positions are class indices. 0 to 3 come from nc, and 4, 已完成, holds finished notes whatever
// their nc.
std::vector<RecordPage::ClassEntry> Entries() {
  return {{"idnote_notes", "・备忘"},
          {"idnote_work", "・工作"},
          {"idnote_life", "・生活"},
          {"idnote_person", "・个人"},
          {"idnote_finish", "・已完成"}};
}

}  // namespace

PageNote::PageNote() : RecordPage(kIds, Entries()) {}

PageNote::~PageNote() {
  if (records_) records_->RemoveNoteObserver(this);
}

void PageNote::Attach(NoteMgr& records, const Clock& clock) {
  // A second call is ignored, so the observer is added only once and the destructor removes that
  // one.
  if (records_) return;
  records_ = &records;
  clock_ = &clock;
  records.AddNoteObserver(this);
  BuildClassList();
  SelectClass(0);
}

int PageNote::ClassOf(const NoteData& note) {
  // Finished takes precedence over nc: a finished note with nc 2 is in class 4, not in 生活.
  if (note.IsFinished()) return kFinishedClass;
  const int nc = AttrInt(note.attr, "nc");
  // An nc of 5 or -1 gives -1, so the note is left out of Counts and FillClass.
  return nc >= 0 && nc < kFinishedClass ? nc : -1;
}

// --- Rows ----------------------------------------------------------------------------------

const char* PageNote::RowDocument() const { return UINoteListItem::kDocument; }

void PageNote::FillRecordRow(UIRecordListItem* row, void* record) {
  if (auto* shown = dynamic_cast<UINoteListItem*>(row))
    shown->Fill(*static_cast<NoteData*>(record));
}

void PageNote::FillClass(int index) {
  if (!records_) return;
  for (const auto& note : records_->Notes()) {
    if (ClassOf(*note) == index) AppendRecord(note.get());
  }
}

void PageNote::FillSearch(const std::string& text) {
  if (!records_) return;
  for (const auto& note : records_->Notes()) {
    // A plain byte substring match on the note text inf; an empty text lists every note.
    if (note->inf.find(text) != std::string::npos) AppendRecord(note.get());
  }
}

std::vector<int> PageNote::Counts() const {
  // Sized by the page's entries, five here, so kFinishedClass always has a slot.
  std::vector<int> counts(EntryCount(), 0);
  if (!records_) return counts;
  for (const auto& note : records_->Notes()) {
    const int index = ClassOf(*note);
    if (index >= 0 && index < EntryCount()) ++counts[index];
  }
  return counts;
}

bool PageNote::OnNoteChanged(const NoteData* note, RecordChange change) {
  if (!note) return true;
  const bool belongs = ClassOf(*note) == SelectedClass();
  // A delete, or a modification that moved the note out of the shown class, drops its row.
  // Otherwise a note now in the shown class is appended once.
  if (change == RecordChange::Deleted || (change == RecordChange::Modified && !belongs)) {
    RemoveRecord(note);
  } else if (belongs && !Listed(note)) {
    AppendRecord(const_cast<NoteData*>(note));
  }
  ListChanged();  // a modified record's row in view is filled anew with the others
  return true;
}

// Refills the selected class once for the whole batch.
void PageNote::OnNotesAdded(const std::vector<const NoteData*>&) { SelectClass(SelectedClass()); }

// Deleted ones are out of the records' list already: the list is made again once.
void PageNote::OnNotesChanged(const std::vector<const NoteData*>&, RecordChange) {
  SelectClass(SelectedClass());
}

// --- Buttons -------------------------------------------------------------------------------

NoteData* PageNote::NoteOfRow(const UIControl* control) const {
  // Walks up from the clicked button to its row and stops at the page. The identity is looked up
  // again, so a note that is gone yields null.
  for (; control && control != this; control = control->Parent()) {
    if (const auto* row = dynamic_cast<const UIRecordListItem*>(control))
      return records_ ? records_->FindNote(row->Guid()) : nullptr;
  }
  return nullptr;
}

bool PageNote::OnPageEvent(const UIEvent& event) {
  // Only clicks are handled, and none before Attach.
  if (event.name != "click" || !records_) return false;
  const std::string& id = event.id;
  if (id == "idAddNote") {
    OpenEditor(nullptr);
  } else if (id == "idnote_it_finish") {
    ToggleFinished(NoteOfRow(event.sender));
  } else if (id == "idnote_it_copy") {
    CopyText(NoteOfRow(event.sender));
  } else if (id == "idnote_it_modify") {
    OpenEditor(NoteOfRow(event.sender));
  } else if (id == "idnote_it_delete") {
    Delete(NoteOfRow(event.sender));
  } else {
    return false;
  }
  return true;
}

void PageNote::OpenEditor(const NoteData* note) {
  UIWindowImp* window = Window();
  // Nothing opens without a window, or before Attach has supplied a clock.
  if (window && clock_) EditNoteDlg::Run(window, *records_, *clock_, note, nullptr);
}

void PageNote::ToggleFinished(NoteData* note) {
  if (!note) return;
  // Keeps the page held while the change is stored and the observers are told.
  UIRefHold<UIControl> self(this);
  // The records manager's notification moves the row.
  if (!records_->SetFinished(*note, !note->IsFinished(), true))
    TellRecordFailure(Window(), *records_, RecordAction::kSave);
}

void PageNote::CopyText(const NoteData* note) {
  if (!note) return;
  // The clipboard's own failures go unreported, as with any copy.
  (void)ProcessClipboard().SetText(note->inf);
  // The confirmation shows whether or not the clipboard accepted the text.
  MsgBox(Window(), "已经拷贝记事内容！", "确定");
}

void PageNote::Delete(const NoteData* note) {
  if (!note) return;
  // The identity is copied because the note may be gone by the time the box returns.
  const std::string guid = note->guid;  // the box runs a nested loop
  UIRefHold<UIControl> self(this);
  // Button 2 is 删除; any other answer returns without deleting.
  if (MsgBoxWarn(Window(), "确定要删除这条记录吗？", "取消|删除") != 2) return;
  // A note deleted elsewhere during the question is not deleted again.
  if (!records_->FindNote(guid)) return;  // gone meanwhile
  // A refused delete is reported through the deferred variant, after the question box's loop has
  // ended.
  if (!records_->DeleteNote(guid))
    TellRecordFailureLater(Window(), *records_, RecordAction::kDelete);
}

}  // namespace vr
