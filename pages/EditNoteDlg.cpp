/*
 * Edits one note in a modal dialog, with at most one such editor open at a time, tracked by
 * current_. Run either reloads an editor that is already open or builds one, loads and dates it
 * before its window exists, and runs it modally while current_ points at it. FillControls and
 * ReadControls map the content, class, priority, reminder, time and finished state between the
 * controls and the copy. Class and priority are kept as integers in the note's attribute map. Save
 * reads the controls, turns an edit of a note deleted meanwhile into a new note if the user
 * agrees, and stores it.
 */
#include "pages/EditNoteDlg.h"

#include <cstdio>

#include "pages/TimeComBo.h"
#include "platform/Clock.h"
#include "records/AttrText.h"
#include "records/GuidText.h"
#include "records/NoteMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/core/UIMessages.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/WindowPlacement.h"
#include "views/RecordFailure.h"
#include "views/YearMonthDayDlg.h"

namespace vr {
namespace {

// Both radio groups, class (nc_radio_) and priority (ns_radio_), have four boxes.
constexpr int kClasses = 4;

UICheckBox* Check(UIHostWnd* window, const std::string& id) {
  return dynamic_cast<UICheckBox*>(window->FindById(id));
}

// Numbered("nc_radio_", 2) gives "nc_radio_2".
std::string Numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

// 1-based position of the first checked box prefix1..prefixN, 0 when none.
int FirstChecked(UIHostWnd* window, const char* prefix, int count) {
  // Boxes are tried in order, so with boxes 2 and 4 both checked the result is 2; a missing box
  // counts as unchecked.
  for (int i = 1; i <= count; ++i) {
    UICheckBox* box = Check(window, Numbered(prefix, i));
    if (box && box->IsChecked()) return i;
  }
  return 0;
}

}  // namespace

const char* const* RemindChoiceTexts() {
  // The index is the stored remind value, through SetCurSel in FillControls and GetCurSel in
  // ReadControls; the array's size ties the list to kRemindChoices.
  static const char* const kTexts[EditNoteDlg::kRemindChoices] = {
      "无提醒",      "记录时间",     "提前 5分钟",   "提前 15分钟", "提前 30分钟",
      "提前 60分钟", "前一天 09:00", "前一天 12:00", "前一天 18:00"};
  // Static storage, so the returned pointer stays valid for the program's life.
  return kTexts;
}

// Set by Run only after Create succeeds, and cleared when DoModal returns.
EditNoteDlg* EditNoteDlg::current_ = nullptr;

EditNoteDlg::EditNoteDlg(WindowSystem& system, NoteMgr& records, const Clock& clock)
    : UIHostWnd(system, kDocument), records_(records), clock_(clock) {}

int EditNoteDlg::Run(UIWindowImp* parent, NoteMgr& records, const Clock& clock,
                     const NoteData* note, const CivilDate* day) {
  // A second Run loads its note into the open editor, dropping the typing there, and returns -1 at
  // once without waiting for a save.
  if (current_) {
    current_->Load(note);
    // In both paths a given day replaces the loaded note's date, while SetDate keeps its time of
    // day.
    if (day) current_->SetDate(*day);
    current_->BringToFront();
    return -1;
  }
  if (!parent) return 0;
  UIRefPtr<EditNoteDlg> editor(new EditNoteDlg(parent->System(), records, clock));
  editor->Load(note);
  if (day) editor->SetDate(*day);
  if (!editor->Create(parent)) return 0;
  editor->ShowHost(true);
  // A window that failed to be made never becomes current.
  current_ = editor.get();
  const int result = editor->DoModal(parent);
  // Cleared after the modal loop ends, while the UIRefPtr still holds the editor.
  current_ = nullptr;
  return result;
}

bool EditNoteDlg::Create(UIWindowImp* parent) {
  WindowParams params;
  params.kind = WindowKind::kDialog;
  params.owner = parent && parent->Native() ? parent->Native()->Id() : 0;
  params.skipTaskbar = true;
  params.skipPager = true;
  params.title = kTitle;
  if (!CreateNative(params)) return false;
  SetOwner(parent);
  CenterWindow(parent);
  SetKeepInWorkArea(true);
  return true;
}

// --- The note --------------------------------------------------------------------------

void EditNoteDlg::Load(const NoteData* note) {
  if (note) {
    note_ = *note;
    editing_ = true;
  } else {
    note_ = NoteData(clock_.Now());
    note_.type = "un";
    note_.uid = "0";
    note_.guid = MakeGuidText();
    note_.remind = kNoRemind;
    // A new note starts with show set to "1" in its attributes, next to the fixed type and uid.
    note_.attr["show"] = "1";
    editing_ = false;
  }
  // Cleared for loaded and new notes alike, so the copy carries whole seconds only.
  note_.time.milliseconds = 0;
  if (Native()) FillControls();
}

void EditNoteDlg::SetDate(const CivilDate& day) {
  note_.time = MakeTimeRecord(day.year, day.month, day.day, note_.time.hour, note_.time.minute,
                              note_.time.second);
  ShowDate();
}

void EditNoteDlg::OnCreated() { FillControls(); }

TimeComBo* EditNoteDlg::TimePicker() const {
  return dynamic_cast<TimeComBo*>(const_cast<EditNoteDlg*>(this)->FindById("id_note_time"));
}

void EditNoteDlg::FillControls() {
  if (auto* edit = dynamic_cast<UIEditCtrl*>(FindById("idedit")))
    edit->SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>(note_.inf.c_str()));
  // The class radio checked is nc + 1: nc 1 checks nc_radio_2, and an nc outside 0..3 checks none.
  const int nc = AttrInt(note_.attr, "nc");
  for (int i = 1; i <= kClasses; ++i) {
    if (UICheckBox* radio = Check(this, Numbered("nc_radio_", i))) radio->SetChecked(i == nc + 1);
  }
  // Priority is stored under np, but its radios are named ns_radio_.
  const int np = AttrInt(note_.attr, "np");
  for (int i = 1; i <= kClasses; ++i) {
    if (UICheckBox* radio = Check(this, Numbered("ns_radio_", i))) radio->SetChecked(i == np + 1);
  }
  if (auto* remind = dynamic_cast<UIComboBox*>(FindById("id_note_remind"))) {
    // Filled only once, so reloading does not append the nine choices again.
    if (remind->Items().empty()) {
      for (int i = 0; i < kRemindChoices; ++i) remind->AddItem(RemindChoiceTexts()[i]);
    }
    if (note_.remind >= 0 && note_.remind < kRemindChoices) remind->SetCurSel(note_.remind);
  }
  if (TimeComBo* time = TimePicker()) time->SetTime(note_.time);
  if (UICheckBox* finish = Check(this, "id_note_finish")) finish->SetChecked(note_.IsFinished());
  ShowDate();
  Invalidate(nullptr);
}

void EditNoteDlg::ShowDate() {
  UIControl* button = Native() ? FindById("id_note_date") : nullptr;
  if (!button) return;
  // %02d pads month and day: 2024-3-5 shows as "2024/03/05".
  char text[32];
  std::snprintf(text, sizeof text, "%d/%02d/%02d", note_.time.year, note_.time.month,
                note_.time.day);
  button->SetText(text);
  button->Invalidate(nullptr);
}

void EditNoteDlg::ReadControls() {
  if (auto* edit = dynamic_cast<UIEditCtrl*>(FindById("idedit"))) note_.inf = edit->EditText();
  const int nc = FirstChecked(this, "nc_radio_", kClasses);
  // With no box checked 0 is stored, overwriting any stored class outside the four.
  SetAttrInt(note_.attr, "nc", nc > 0 ? nc - 1 : 0);
  const int np = FirstChecked(this, "ns_radio_", kClasses);
  SetAttrInt(note_.attr, "np", np > 0 ? np - 1 : 0);
  auto* remind = dynamic_cast<UIComboBox*>(FindById("id_note_remind"));
  // No combo, or no selection (-1), stores 0, the first choice 无提醒.
  note_.remind = remind && remind->GetCurSel() >= 0 ? remind->GetCurSel() : 0;
  if (TimeComBo* time = TimePicker()) {
    const int hour = time->Hour(), minute = time->Minute(), second = time->Second();
    // Out-of-range values fall back to 0, e.g. minute 60 is stored as 0.
    note_.time.hour = hour >= 0 && hour <= 23 ? hour : 0;
    note_.time.minute = minute >= 0 && minute <= 59 ? minute : 0;
    note_.time.second = second >= 0 && second <= 59 ? second : 0;
  }
  UICheckBox* finish = Check(this, "id_note_finish");
  // A missing finished box stores the note as not finished.
  note_.SetFinished(finish && finish->IsChecked());
}

bool EditNoteDlg::Save() {
  ReadControls();
  // Keeps the editor alive if it is closed while the question's loop runs.
  UIRefHold<EditNoteDlg> self(this);  // the message box runs a nested loop
  // Only an edit is checked: FindNote failing means no stored note has this guid any more.
  if (editing_ && !records_.FindNote(note_.guid)) {
    // Deleted (from the day detail panel) while it was being edited: no
    // update can ever store it, so the edits may only go into a new note.
    if (MsgBoxQuest(this, kDeletedMeanwhile, "取消|保存为新记事") != 2) return false;
    // With a new guid and editing_ cleared, the edits go through AddNote instead of an update
    // under the old guid.
    note_.guid = MakeGuidText();
    editing_ = false;
  }
  const bool stored = editing_ ? records_.UpdateNote(note_) : records_.AddNote(note_);
  if (!stored) {
    // The copy keeps what was read, so the user can retry without retyping.
    TellRecordFailure(this, records_, RecordAction::kSave);
    return false;
  }
  // Close(1) makes Run's result 1.
  Close(1);
  return true;
}

// --- Input -----------------------------------------------------------------------------

YearMonthDayDlg* EditNoteDlg::OpenDatePicker() {
  UIControl* button = FindById("id_note_date");
  if (!button) return nullptr;
  auto* picker = new YearMonthDayDlg(System());
  std::weak_ptr<int> alive = AliveToken();
  // The picker opens at the note's current date, anchored to the date button.
  const bool opened = picker->Open(CivilDate{note_.time.year, note_.time.month, note_.time.day},
                                   ScreenRectOf(*button), this, [this, alive](const CivilDate& d) {
                                     // SetDate runs only while the editor's alive token has not
                                     // expired.
                                     if (!alive.expired()) SetDate(d);
                                   });
  // Drops the reference from new; an open picker keeps itself, and one that failed to open is not
  // returned.
  picker->Release();  // an open picker keeps itself
  return opened ? picker : nullptr;
}

void EditNoteDlg::Close(int result) {
  // Inside DoModal the result goes to EndModal; otherwise the window is just closed.
  if (ModalRunning()) {
    EndModal(result);
  } else {
    CloseHost();
  }
}

int EditNoteDlg::OnNotify(const UIEvent& event) {
  if (event.name != "click") return UIHostWnd::OnNotify(event);
  // Save's result is ignored: on failure it has told the user and the editor stays open.
  if (event.id == "btn_NoteSave") {
    (void)Save();
  } else if (event.id == "btn_NoteCancel" || event.id == "btnclose") {
    // Cancel and the title-bar close both end with 0, leaving the stored note unchanged.
    Close(0);
  } else if (event.id == "id_note_date") {
    (void)OpenDatePicker();
  } else {
    return UIHostWnd::OnNotify(event);
  }
  return 1;
}

}  // namespace vr
