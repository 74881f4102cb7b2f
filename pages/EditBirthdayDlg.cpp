/*
 * Edits one birthday record in a modal dialog, working on a copy held in birthday_ that only Save
 * hands to the records manager. Run builds the editor and loads the record before the window
 * exists, then creates and shows it. OnCreated fills the controls from the copy once they exist,
 * and Load refills them when called on a live window. Save pulls the controls back into the copy,
 * checks the name and stores it as an update or an addition, ending the dialog with 1 only on
 * success. The date picker writes its choice through SetDate, guarded by the editor's alive token.
 */
#include "pages/EditBirthdayDlg.h"

#include <cstdio>

#include "calendar/LunarCalendar.h"
#include "pages/EditNoteDlg.h"
#include "pages/TimeComBo.h"
#include "platform/Clock.h"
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

// The date button's id is shared by ShowDate, OpenDatePicker and the click handler, so all three
// name the same control.
constexpr const char* kDateButton = "idbirthday_date";

// Null when no control has that id or the control found is not a check box; every caller skips a
// null box.
UICheckBox* Check(UIHostWnd* window, const std::string& id) {
  return dynamic_cast<UICheckBox*>(window->FindById(id));
}

// Class radios are numbered from 1, so category 0 is birth_radio_1 and category 2 is
// birth_radio_3.
std::string ClassRadio(int i) { return "birth_radio_" + std::to_string(i); }

}  // namespace

EditBirthdayDlg::EditBirthdayDlg(WindowSystem& system, NoteMgr& records, const Clock& clock)
    : UIHostWnd(system, kDocument), records_(records), clock_(clock) {}

int EditBirthdayDlg::Run(UIWindowImp* parent, NoteMgr& records, const Clock& clock,
                         const BirthdayData* birthday) {
  // Without a parent there is no window system to build on, so nothing is edited and the result is
  // 0, the same as a cancel.
  if (!parent) return 0;
  // The reference pointer keeps the editor alive through DoModal; the destructor is protected, so
  // the editor's lifetime goes through reference counting.
  UIRefPtr<EditBirthdayDlg> editor(new EditBirthdayDlg(parent->System(), records, clock));
  // Loading before Create means Load skips FillControls here; OnCreated fills the controls once
  // the window has them.
  editor->Load(birthday);
  if (!editor->Create(parent)) return 0;
  editor->ShowHost(true);
  // The result is what Close passes to EndModal: 1 from a successful Save, 0 from cancel or close.
  return editor->DoModal(parent);
}

bool EditBirthdayDlg::Create(UIWindowImp* parent) {
  WindowParams params;
  params.kind = WindowKind::kDialog;
  // The owner id is 0 when the parent has no native window.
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

// --- The birthday --------------------------------------------------------------------

void EditBirthdayDlg::Load(const BirthdayData* birthday) {
  if (birthday) {
    birthday_ = *birthday;
    // editing_ decides in Save whether UpdateBirthday or AddBirthday is called.
    editing_ = true;
  } else {
    birthday_ = BirthdayData();
    birthday_.time = clock_.Now();
    birthday_.guid = MakeGuidText();
    birthday_.category = 0;
    birthday_.remind = kNoRemind;
    birthday_.solar = true;
    editing_ = false;
  }
  // Milliseconds are cleared for loaded and new records alike, so the copy carries whole seconds
  // only.
  birthday_.time.milliseconds = 0;
  // With no window yet, OnCreated does the filling later.
  if (Native()) FillControls();
}

void EditBirthdayDlg::SetDate(const CivilDate& day) {
  // Only the date changes: hour, minute and second come from the stored time, so a picked date
  // keeps the reminder's time of day.
  birthday_.time = MakeTimeRecord(day.year, day.month, day.day, birthday_.time.hour,
                                  birthday_.time.minute, birthday_.time.second);
  ShowDate();
}

std::string EditBirthdayDlg::DateText(const TimeRecord& time) {
  std::string month, day;
  // A stored date that does not exist (a hand-edited file) has no lunar date.
  if (time.year >= 1 && time.year <= 9999 && IsValidDate(time.year, time.month, time.day)) {
    DayInfo info{};
    BuildDayInfo(time.year, time.month, time.day, info);
    month = LunarMonthName(info.lunarMonth);
    day = LunarDayName(info.lunarDay);
  }
  // snprintf truncates at 96 bytes rather than overrunning; for a stored 2023/2/30 the text is
  // "2023/2/30 月", the lunar parts left empty.
  char text[96];
  std::snprintf(text, sizeof text, "%d/%d/%d %s月%s", time.year, time.month, time.day,
                month.c_str(), day.c_str());
  return text;
}

void EditBirthdayDlg::OnCreated() { FillControls(); }

TimeComBo* EditBirthdayDlg::TimePicker() const {
  // FindById is not const, hence the const_cast; null when the id is missing or names another kind
  // of control.
  return dynamic_cast<TimeComBo*>(const_cast<EditBirthdayDlg*>(this)->FindById("idbirthday_time"));
}

void EditBirthdayDlg::FillControls() {
  if (auto* edit = dynamic_cast<UIEditCtrl*>(FindById("idbirthday_ed_name")))
    edit->SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>(birthday_.name.c_str()));
  if (auto* remind = dynamic_cast<UIComboBox*>(FindById("idbirthday_remind"))) {
    // Items are added only on the first fill, so a later Load does not append the nine choices
    // again.
    if (remind->Items().empty()) {
      for (int i = 0; i < EditNoteDlg::kRemindChoices; ++i) remind->AddItem(RemindChoiceTexts()[i]);
    }
    // An out-of-range stored reminder leaves the combo's selection as it was.
    if (birthday_.remind >= 0 && birthday_.remind < EditNoteDlg::kRemindChoices)
      remind->SetCurSel(birthday_.remind);
  }
  // Only the radio for category + 1 is checked; a category outside 0..2 leaves all three
  // unchecked, which ReadControls then keeps.
  for (int i = 1; i <= kClasses; ++i) {
    if (UICheckBox* radio = Check(this, ClassRadio(i)))
      radio->SetChecked(i == birthday_.category + 1);
  }
  if (UICheckBox* solar = Check(this, "birth_xg_1")) solar->SetChecked(birthday_.solar);
  if (UICheckBox* lunar = Check(this, "birth_xg_2")) lunar->SetChecked(!birthday_.solar);
  ShowDate();
  if (TimeComBo* time = TimePicker()) time->SetTime(birthday_.time);
  Invalidate(nullptr);
}

void EditBirthdayDlg::ShowDate() {
  // Before the window exists there is no button, and SetDate then only changes the copy.
  UIControl* button = Native() ? FindById(kDateButton) : nullptr;
  if (!button) return;
  button->SetText(DateText(birthday_.time));
  button->Invalidate(nullptr);
}

void EditBirthdayDlg::ReadControls() {
  if (TimeComBo* time = TimePicker()) {
    const int hour = time->Hour(), minute = time->Minute(), second = time->Second();
    // Out-of-range values from the picker fall back to 0, e.g. hour 24 is stored as 0.
    birthday_.time.hour = hour >= 0 && hour <= 23 ? hour : 0;
    birthday_.time.minute = minute >= 0 && minute <= 59 ? minute : 0;
    birthday_.time.second = second >= 0 && second <= 59 ? second : 0;
  }
  auto* remind = dynamic_cast<UIComboBox*>(FindById("idbirthday_remind"));
  // No combo, or no selection (-1), stores 0, the first choice 无提醒.
  birthday_.remind = remind && remind->GetCurSel() >= 0 ? remind->GetCurSel() : 0;
  // With no class chosen (a stored class outside the list) the class stays.
  for (int i = 1; i <= kClasses; ++i) {
    UICheckBox* radio = Check(this, ClassRadio(i));
    if (radio && radio->IsChecked()) {
      birthday_.category = i - 1;
      break;
    }
  }
  UICheckBox* solar = Check(this, "birth_xg_1");
  // Lunar is stored whenever the solar box is missing or unchecked; the lunar box itself is never
  // read.
  birthday_.solar = solar && solar->IsChecked();
  if (auto* edit = dynamic_cast<UIEditCtrl*>(FindById("idbirthday_ed_name")))
    birthday_.name = edit->EditText();
}

bool EditBirthdayDlg::Save() {
  ReadControls();
  // Holds a reference so the editor outlives a close that happens while a message box's loop runs.
  UIRefHold<EditBirthdayDlg> self(this);  // the message boxes run nested loops
  // Only an empty name is refused; a name of spaces passes.
  if (birthday_.name.empty()) {
    MsgBox(this, kEmptyName, "确定");
    return false;
  }
  const bool stored =
      editing_ ? records_.UpdateBirthday(birthday_) : records_.AddBirthday(birthday_);
  if (!stored) {
    // The copy keeps what was read from the controls and the window stays open for another try.
    TellRecordFailure(this, records_, RecordAction::kSave);
    return false;
  }
  Close(1);
  return true;
}

// --- Input -----------------------------------------------------------------------------

YearMonthDayDlg* EditBirthdayDlg::OpenDatePicker() {
  // The button's screen rect anchors the picker, so without it no picker opens.
  UIControl* button = FindById(kDateButton);
  if (!button) return nullptr;
  auto* picker = new YearMonthDayDlg(System());
  // The callback calls SetDate only while this token has not expired, guarding against the picker
  // outliving the editor it captured.
  std::weak_ptr<int> alive = AliveToken();
  const CivilDate date{birthday_.time.year, birthday_.time.month, birthday_.time.day};
  const bool opened =
      picker->Open(date, ScreenRectOf(*button), this, [this, alive](const CivilDate& d) {
        if (!alive.expired()) SetDate(d);
      });
  // Drops the reference from new; an open picker keeps itself, and one that failed to open is not
  // returned.
  picker->Release();  // an open picker keeps itself
  return opened ? picker : nullptr;
}

void EditBirthdayDlg::Close(int result) {
  // Inside DoModal the result goes to EndModal; a window shown without a modal loop is just
  // closed.
  if (ModalRunning()) {
    EndModal(result);
  } else {
    CloseHost();
  }
}

int EditBirthdayDlg::OnNotify(const UIEvent& event) {
  if (event.name != "click") return UIHostWnd::OnNotify(event);
  // Save's result is ignored: on failure it has already told the user and the editor stays open.
  if (event.id == "btn_PassSave") {
    (void)Save();
  } else if (event.id == "btn_PassCancel" || event.id == "btnclose") {
    // Cancel and the title-bar close both end with 0, leaving the stored record unchanged.
    Close(0);
  } else if (event.id == kDateButton) {
    (void)OpenDatePicker();
  } else {
    return UIHostWnd::OnNotify(event);
  }
  // 1 marks the click as handled.
  return 1;
}

}  // namespace vr
