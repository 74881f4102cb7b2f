/*
 * A modal dialog listing the stored day flags of one kind, for one month or a whole year, with
 * deletion of one flag or of all listed flags. Show creates the dialog and runs it. OnCreated
 * seeds the day combo, the kind combo and the month radio, fills the list and starts observing the
 * records manager; the destructor stops observing. Any change of combo, radio or kind rebuilds the
 * list from records_.Flags(). A single deletion removes just its row when the manager reports it.
 * Every row and its buttons carry the FlagData pointer as user data.
 */
#include "views/ViewFlagDlg.h"

#include <algorithm>
#include <cstdio>

#include "records/FlagData.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/controls/UIRadioBox.h"
#include "ui/core/UIMessages.h"
#include "views/DayCombox.h"
#include "views/FlagList.h"
#include "views/RecordFailure.h"

namespace vr {
namespace {

constexpr int kRowHeight = 30;
constexpr int kFlagKinds = 3;

std::string DayText(int32_t day) {
  char text[32];
  // The day is a yyyymmdd integer, split into year, month and day, with month and day padded to
  // two digits.
  std::snprintf(text, sizeof text, "%d/%02d/%02d", day / 10000, day % 10000 / 100, day % 100);
  return text;
}

// The flag a control of a row stands for (every control of a row carries it).
const FlagData* FlagOf(const UIControl* control) {
  // A null control gives null.
  return control ? static_cast<const FlagData*>(control->UserData()) : nullptr;
}

bool IsChecked(UIControl* control) {
  // A missing control or one that is not a radio box counts as unchecked.
  auto* radio = dynamic_cast<UIRadioBox*>(control);
  return radio && radio->IsChecked();
}

}  // namespace

ViewFlagDlg::ViewFlagDlg(WindowSystem& system) : ViewFlagDlg(system, GlobalNoteMgr()) {}

ViewFlagDlg::ViewFlagDlg(WindowSystem& system, NoteMgr& records)
    : UIHostWnd(system, kDocument), records_(records) {}

ViewFlagDlg::~ViewFlagDlg() {
  if (observing_) records_.RemoveNoteObserver(this);
}

int ViewFlagDlg::Show(UIWindowImp* owner, NoteMgr& records, int flag, int year, int month) {
  if (!owner) return 0;
  // The reference keeps the dialog alive through the modal loop; Show returns 0 without an owner
  // or when creation fails.
  UIRefPtr<ViewFlagDlg> dialog(new ViewFlagDlg(owner->System(), records));
  if (!dialog->Create(owner, flag, year, month)) return 0;
  dialog->CenterWindow(owner);
  dialog->ShowHost(true);
  return dialog->DoModal(owner);
}

bool ViewFlagDlg::Create(UIWindowImp* owner, int flag, int year, int month) {
  // Kinds run 1..3, so 0 becomes 1 and 5 becomes 3.
  flag_ = std::clamp(flag, 1, kFlagKinds);
  year_ = year;
  month_ = month;
  WindowParams params;
  params.kind = WindowKind::kDialog;
  params.owner = owner && owner->Native() ? owner->Native()->Id() : 0;
  params.skipTaskbar = true;
  params.skipPager = true;
  params.title = "查看标注";
  if (!CreateNative(params)) return false;
  SetOwner(owner);
  // A move of the dialog ends inside the work area.
  SetKeepInWorkArea(true);
  return true;
}

void ViewFlagDlg::OnCreated() {
  if (DayCombox* combo = Combo()) combo->SetYearMonth(year_, month_);
  if (auto* kind = dynamic_cast<UIComboBox*>(FindById("cb_type"))) {
    const int index = flag_ - 1;
    // The kind combo is set only when its selection differs and the index is within its items.
    if (kind->GetCurSel() != index && index < static_cast<int>(kind->Items().size()))
      kind->SetCurSel(index);
  }
  if (auto* month = dynamic_cast<UIRadioBox*>(FindById("ck_radio_month"))) month->SetChecked(true);
  if (auto* year = dynamic_cast<UIRadioBox*>(FindById("ck_radio_year"))) year->SetChecked(false);
  list_ = dynamic_cast<FlagList*>(FindById("flaglist"));
  FillFlagList();
  // The guard keeps the dialog from registering twice and tells the destructor whether to
  // unregister.
  if (!observing_) {
    records_.AddNoteObserver(this);
    observing_ = true;
  }
}

DayCombox* ViewFlagDlg::Combo() const {
  return dynamic_cast<DayCombox*>(const_cast<ViewFlagDlg*>(this)->FindById("dayCombo"));
}

int ViewFlagDlg::Kind() const {
  auto* kind = dynamic_cast<UIComboBox*>(const_cast<ViewFlagDlg*>(this)->FindById("cb_type"));
  // Falls back to the kind passed to Create when the combo is missing or nothing is selected
  // (index -1).
  return kind && kind->GetCurSel() >= 0 ? kind->GetCurSel() + 1 : flag_;
}

// --- The list ---------------------------------------------------------------------------

void ViewFlagDlg::AddRow(const FlagData* flag) {
  auto* row = new UIControl();
  row->SetAttribute("padding", "2,2,2,2");
  // The row, its body button and its delete button all carry the flag, so FlagOf works on
  // whichever control sent a click.
  row->SetUserData(const_cast<FlagData*>(flag));
  list_->AddItem(row);
  row->SetPos(0, 0, 100, kRowHeight);
  auto* body = new UIButton();
  body->SetAttribute("id", "btn_flag");
  body->SetAttribute("track", "true");
  body->SetAttribute("back", "clr:clr=#fff0f5f9|clr1=#f0ffffff|round=4");
  body->SetAttribute("clr", "#ff60656f");
  body->SetAttribute("font", "12");
  body->SetAttribute("multi", "true");
  body->SetAttribute("ntrim", "3");
  body->SetAttribute("vert", "1");
  body->SetAttribute("xstart", "10");
  body->SetText(DayText(flag->day));
  body->SetUserData(const_cast<FlagData*>(flag));
  row->AddChild(body);
  // The body fills the row, and the delete button sits 310 px into the body as a 24 by 24 square.
  body->SetAttribute("pos", "parent");
  auto* remove = new UIButton();
  remove->SetAttribute("id", "btn_del_flag");
  remove->SetAttribute("btn", "img\\note\\btn_delete.png");
  remove->SetAttribute("tips", "删除");
  remove->SetUserData(const_cast<FlagData*>(flag));
  body->AddChild(remove);
  remove->SetPos(310, 1, 24, 24);
}

void ViewFlagDlg::FillFlagList() {
  if (!list_) return;
  list_->Content()->RemoveAllChildren();
  list_->UpdateScroll();
  const DayCombox* combo = Combo();
  const int year = combo ? combo->Year() : year_;
  const int month = combo ? combo->Month() : month_;
  const bool byMonth = IsChecked(FindById("ck_radio_month"));
  const int kind = Kind();
  std::vector<const FlagData*> kept;
  for (const auto& flag : records_.Flags()) {
    // Keeps flags of the chosen kind in the chosen year (day / 10000), and with the month radio
    // also of the chosen month (day % 10000 / 100), then lists them by ascending day.
    if (flag->flag != kind || flag->day / 10000 != year) continue;
    if (byMonth && flag->day % 10000 / 100 != month) continue;
    kept.push_back(flag.get());
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const FlagData* a, const FlagData* b) { return a->day < b->day; });
  for (const FlagData* flag : kept) AddRow(flag);
  list_->UpdateScroll();
  list_->Relayout();
  UpdateFlagCount();
}

void ViewFlagDlg::UpdateFlagCount() {
  UIControl* line = FindById("lbinf");
  if (!line) return;
  const int n = list_ ? list_->RowCount() : 0;
  // With rows, the line shows the kind combo's text and the row count; with none, a fixed text.
  if (n >= 1) {
    auto* kind = dynamic_cast<UIComboBox*>(FindById("cb_type"));
    char text[96];
    std::snprintf(text, sizeof text, "共%s {%d} 天", kind ? kind->Text().c_str() : "", n);
    line->SetHighlightText(text, "14", "#ff60656f");
  } else {
    line->SetText("无记录");
  }
  line->Invalidate(nullptr);
}

std::vector<const FlagData*> ViewFlagDlg::ListedFlags() const {
  std::vector<const FlagData*> flags;
  if (!list_) return flags;
  for (UIControl* row : list_->Content()->Children()) flags.push_back(FlagOf(row));
  return flags;
}

// --- Input ------------------------------------------------------------------------------

void ViewFlagDlg::StepMonth(bool previous) {
  DayCombox* combo = Combo();
  if (!combo) return;
  // Wraps the year: the step back from month 1 gives month 12 of the year before, the step on from
  // month 12 gives month 1 of the next.
  int year = combo->Year(), month = combo->Month() + (previous ? -1 : 1);
  if (month < 1) {
    month = 12;
    --year;
  } else if (month > 12) {
    month = 1;
    ++year;
  }
  combo->SetYearMonth(year, month);
  FillFlagList();
}

void ViewFlagDlg::DeleteAll() {
  if (!list_ || list_->RowCount() == 0) return;
  UIRefHold<ViewFlagDlg> self(this);  // the box runs a nested loop
  // Button 2 is the second choice; list_ is checked again because the window may have been
  // destroyed during the box's loop.
  if (MsgBoxQuest(this, "确定要删除全部记录吗?", "取消|确定") != 2 || !list_) return;
  // The flags are copied first: each deletion is announced while the list changes.
  std::vector<FlagData> doomed;
  for (const FlagData* flag : ListedFlags()) {
    if (flag) doomed.push_back(*flag);
  }
  // The rows go first, so the deletion announcements find no rows to remove.
  list_->Content()->RemoveAllChildren();
  list_->UpdateScroll();
  for (const FlagData& flag : doomed) {
    if (!records_.FindFlag(flag.day, flag.flag)) continue;  // gone meanwhile
    if (!records_.DeleteFlag(flag.day, flag.flag)) {
      // The rest would most likely fail alike; the list shows what is still stored.
      TellRecordFailureLater(this, records_, RecordAction::kDelete);
      break;
    }
  }
  // The refill shows whatever is still stored, including after a refused deletion.
  FillFlagList();
}

void ViewFlagDlg::DeleteOne(const FlagData* flag) {
  if (!flag) return;
  const FlagData copy = *flag;  // the pointer dies with the record
  UIRefHold<ViewFlagDlg> self(this);
  if (MsgBoxQuest(this, "确定要删除记录吗?", "取消|确定") != 2) return;
  // The row goes when the records manager announces the deletion.
  if (!records_.FindFlag(copy.day, copy.flag)) return;  // gone meanwhile
  if (!records_.DeleteFlag(copy.day, copy.flag))
    TellRecordFailureLater(this, records_, RecordAction::kDelete);
}

int ViewFlagDlg::OnNotify(const UIEvent& event) {
  const std::string& id = event.id;
  const bool click = event.name == "click";
  // Handled events return 1; all others go to the base window.
  if (id == "btndel" && click) {
    DeleteAll();
  } else if (id == "btn_del_flag" && click) {
    DeleteOne(FlagOf(event.sender));
  } else if ((id == "btn_prv" || id == "btn_next") && click) {
    StepMonth(id == "btn_prv");
  } else if (event.name == "comboselectchanged" || event.name == "checkchanged" ||
             event.name == "yearmonthchanged") {
    FillFlagList();
  } else {
    return UIHostWnd::OnNotify(event);
  }
  return 1;
}

bool ViewFlagDlg::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                      intptr_t* result) {
  // Clearing list_ keeps later announcements and the delete paths off the destroyed tree.
  if (msg == uimsg::kDestroy) list_ = nullptr;  // the tree goes with the window
  return UIHostWnd::HandleWindowMessage(msg, wparam, lparam, result);
}

// --- Records ----------------------------------------------------------------------------

bool ViewFlagDlg::OnNoteChanged(const NoteData*, RecordChange) { return false; }

bool ViewFlagDlg::OnFlagChanged(const FlagData* flag, RecordChange change) {
  // Only deletions matter; the row is matched by the stored pointer, and true is returned only
  // when a row was removed.
  if (change != RecordChange::Deleted || !list_) return false;
  for (UIControl* row : list_->Content()->Children()) {
    if (FlagOf(row) != flag) continue;
    row->RemoveSelf();
    list_->UpdateScroll();
    list_->Relayout();
    UpdateFlagCount();
    return true;
  }
  return false;
}

}  // namespace vr
