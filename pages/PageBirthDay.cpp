/*
 * Fills the shared record page with birthdays by overriding its hooks for a class's rows, a
 * search's rows and the per-class counts. Each hook walks the records manager's birthday list
 * afresh. Once attached, the page observes the manager: a single change patches the shown list,
 * and a batch refills the selected class. The modify and delete buttons look their row's birthday
 * up again by identity before acting. The editor and the delete question both run modally over the
 * page's window.
 */
#include "pages/PageBirthDay.h"

#include "pages/EditBirthdayDlg.h"
#include "pages/UIBirthDayListItem.h"
#include "pages/UINoteItem.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/core/UIRefObj.h"
#include "ui/resources/LayoutBuilder.h"
#include "views/RecordFailure.h"

namespace vr {
namespace {

const RecordPage::Ids kIds = {"idbirthdayclass",     "idbirthdayarea", "idbirthday_list",
                              "idbirthdaynorecord",  "idclosebirdday", "idAddBirthday",
                              "idbirthday_it_modify"};

// The order gives each class its index, the one ClassOf returns: 亲人 is 0, 朋友 1 and 其他 2.
std::vector<RecordPage::ClassEntry> Entries() {
  return {{"idbirthday_family", "・亲人"},
          {"idbirthday_friend", "・朋友"},
          {"idbirthday_other", "・其他"}};
}

}  // namespace

PageBirthDay::PageBirthDay() : RecordPage(kIds, Entries()) {}

PageBirthDay::~PageBirthDay() {
  if (records_) records_->RemoveBirthObserver(this);
}

void PageBirthDay::Attach(NoteMgr& records, const Clock& clock) {
  // A second call is ignored, so the observer is added only once, and the destructor removes that
  // one.
  if (records_) return;
  records_ = &records;
  clock_ = &clock;
  records.AddBirthObserver(this);
  BuildClassList();
  SelectClass(0);
}

int PageBirthDay::ClassOf(const BirthdayData& birthday) {
  // For example, a category of 3 or -2 gives -1, so Counts skips it and FillClass never lists it.
  return birthday.category >= 0 && birthday.category < kClasses ? birthday.category : -1;
}

UINoteItem* PageBirthDay::NewClassEntry() const { return new UIBirthdayItem(); }

// --- Rows ----------------------------------------------------------------------------------

const char* PageBirthDay::RowDocument() const { return UIBirthDayListItem::kDocument; }

void PageBirthDay::FillRecordRow(UIRecordListItem* row, void* record) {
  if (auto* shown = dynamic_cast<UIBirthDayListItem*>(row))
    shown->Fill(*static_cast<BirthdayData*>(record));
}

void PageBirthDay::FillClass(int index) {
  if (!records_) return;
  // Rows get pointers into the records manager's own list, in the manager's order.
  for (const auto& birthday : records_->Birthdays()) {
    if (ClassOf(*birthday) == index) AppendRecord(birthday.get());
  }
}

void PageBirthDay::FillSearch(const std::string& text) {
  if (!records_) return;
  for (const auto& birthday : records_->Birthdays()) {
    // This is a plain byte substring match on the name, so it is case-sensitive, and an empty text
    // matches every birthday.
    if (birthday->name.find(text) != std::string::npos) AppendRecord(birthday.get());
  }
}

std::vector<int> PageBirthDay::Counts() const {
  // The size comes from the page's entries, and the bounds check below keeps any index outside
  // them from being counted.
  std::vector<int> counts(EntryCount(), 0);
  if (!records_) return counts;
  for (const auto& birthday : records_->Birthdays()) {
    const int index = ClassOf(*birthday);
    if (index >= 0 && index < EntryCount()) ++counts[index];
  }
  return counts;
}

bool PageBirthDay::OnBirthdayChanged(const BirthdayData* birthday, RecordChange change) {
  if (!birthday) return true;
  const bool belongs = ClassOf(*birthday) == SelectedClass();
  // A deleted birthday, or a modified one that left the shown class, loses its row. An added
  // birthday, or a modified one that moved into the shown class, gets a row unless it already has
  // one.
  if (change == RecordChange::Deleted || (change == RecordChange::Modified && !belongs)) {
    RemoveRecord(birthday);
  } else if (belongs && !Listed(birthday)) {
    AppendRecord(const_cast<BirthdayData*>(birthday));
  }
  ListChanged();  // a modified record's row in view is filled anew with the others
  return true;
}

void PageBirthDay::OnBirthdaysAdded(const std::vector<const BirthdayData*>&) {
  // Selecting the already selected class again refills it from the records manager's current list.
  SelectClass(SelectedClass());
}

// Deleted ones are out of the records' list already: the list is made again once.
void PageBirthDay::OnBirthdaysChanged(const std::vector<const BirthdayData*>&, RecordChange) {
  SelectClass(SelectedClass());
}

// --- Buttons -------------------------------------------------------------------------------

BirthdayData* PageBirthDay::BirthdayOfRow(const UIControl* control) const {
  // Walks up from the clicked button to its row and stops at the page. The row's identity is
  // looked up again, so a birthday that is gone yields null.
  for (; control && control != this; control = control->Parent()) {
    if (const auto* row = dynamic_cast<const UIRecordListItem*>(control))
      return records_ ? records_->FindBirthday(row->Guid()) : nullptr;
  }
  return nullptr;
}

bool PageBirthDay::OnPageEvent(const UIEvent& event) {
  // Only clicks are handled, and none before Attach. False leaves the event unhandled here.
  if (event.name != "click" || !records_) return false;
  const std::string& id = event.id;
  if (id == "idAddBirthday") {
    OpenEditor(nullptr);
  } else if (id == "idbirthday_it_modify") {
    OpenEditor(BirthdayOfRow(event.sender));
  } else if (id == "idbirthday_it_delete") {
    Delete(BirthdayOfRow(event.sender));
  } else {
    return false;
  }
  return true;
}

void PageBirthDay::OpenEditor(const BirthdayData* birthday) {
  UIWindowImp* window = Window();
  // Nothing opens while the page has no window, or before Attach has supplied a clock.
  if (window && clock_) EditBirthdayDlg::Run(window, *records_, *clock_, birthday);
}

void PageBirthDay::Delete(const BirthdayData* birthday) {
  if (!birthday) return;
  const std::string guid = birthday->guid;  // the box runs a nested loop
  // Keeps the page held across the message box's nested loop.
  UIRefHold<UIControl> self(this);
  // Button 2 is 删除; any other answer returns without deleting.
  if (MsgBoxWarn(Window(), "确定要删除这条记录吗？", "取消|删除") != 2) return;
  if (!records_->FindBirthday(guid)) return;  // gone meanwhile
  // A refused delete is reported through the deferred variant, after the question box's loop has
  // ended.
  if (!records_->DeleteBirthday(guid))
    TellRecordFailureLater(Window(), *records_, RecordAction::kDelete);
}

}  // namespace vr
