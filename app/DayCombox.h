#pragma once
#include "ui/controls/UILabel.h"

namespace vr {

// The year and month shown by the calendar, as "2026年12月". The drop-down
// that picks another month hangs off this control.
class DayCombox : public UILabel {
 public:
  DayCombox();
  const char* ClassName() const override { return "DayCombox"; }

  void SetYearMonth(int year, int month);
  int Year() const { return year_; }
  int Month() const { return month_; }

 private:
  int year_ = 0;
  int month_ = 0;
};

}  // namespace vr
