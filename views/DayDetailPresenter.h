#pragma once

namespace vr {

// Shows the day-detail pop-up for a clicked day of the month grid. The owner
// installs it; without one a click only selects the day.
class DayDetailPresenter {
 public:
  virtual ~DayDetailPresenter() = default;
  virtual void ShowDay(int year, int month, int day) = 0;
  // Whether the detail is showing (then it follows the keyboard's selection).
  virtual bool IsDayShown() const { return false; }
  virtual void HideDay() {}
};

}  // namespace vr
