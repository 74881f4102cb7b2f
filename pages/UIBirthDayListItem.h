#pragma once
#include <string>

#include "pages/UIRecordListItem.h"

namespace vr {

class BirthdayData;

// One row of the birthdays list (xml\birthdaylistitem.xml): the bell when
// the birthday has a reminder, the name and the birth date, which the modify
// and delete buttons replace under the pointer.
class UIBirthDayListItem : public UIRecordListItem {
 public:
  static constexpr const char* kDocument = "xml\\birthdaylistitem.xml";

  UIBirthDayListItem();

  // Shows `birthday` (kept by pointer on the row and its buttons).
  void Fill(BirthdayData& birthday);
  // The stored birth date as the row shows it ("1990-05-12"): the year of
  // birth, not of the next birthday.
  static std::string DateText(const BirthdayData& birthday);

  // --- UIControl ---
  const char* ClassName() const override { return "UIBirthDayListItem"; }
  void Relayout() override;

 protected:
  ~UIBirthDayListItem() override = default;

 private:
  bool bell_ = false;
};

}  // namespace vr
