#pragma once
#include <string>
#include <vector>

#include "pages/RecordPage.h"
#include "records/NoteMgrDel.h"

namespace vr {

class Clock;
class NoteMgr;

// The birthdays page (xml\pagebirthday.xml): the birthdays by class (亲人,
// 朋友, 其他), a search over their names, and the rows' modify and delete
// buttons. It follows every change of the records manager.
class PageBirthDay : public RecordPage, public BirthMgrDel {
 public:
  static constexpr int kClasses = 3;

  PageBirthDay();

  // Starts observing `records`, builds the class list and selects 亲人.
  // Both must outlive the page.
  void Attach(NoteMgr& records, const Clock& clock);
  // The page's class of a birthday: its `class` when within 0..2, else -1
  // (in no class, found only by a search).
  static int ClassOf(const BirthdayData& birthday);

  // --- BirthMgrDel ---
  bool OnBirthdayChanged(const BirthdayData* birthday, RecordChange change) override;
  // The shown class filled anew once, not a row search per birthday.
  void OnBirthdaysAdded(const std::vector<const BirthdayData*>& birthdays) override;
  void OnBirthdaysChanged(const std::vector<const BirthdayData*>& birthdays,
                          RecordChange change) override;

  // --- UIControl ---
  const char* ClassName() const override { return "PageBirthDay"; }

 protected:
  ~PageBirthDay() override;

  // --- RecordPage ---
  UINoteItem* NewClassEntry() const override;
  void FillClass(int index) override;
  void FillSearch(const std::string& text) override;
  std::vector<int> Counts() const override;
  bool OnPageEvent(const UIEvent& event) override;
  const char* RowDocument() const override;
  void FillRecordRow(UIRecordListItem* row, void* record) override;

 private:
  BirthdayData* BirthdayOfRow(const UIControl* control) const;
  void OpenEditor(const BirthdayData* birthday);
  void Delete(const BirthdayData* birthday);

  NoteMgr* records_ = nullptr;
  const Clock* clock_ = nullptr;
};

}  // namespace vr
