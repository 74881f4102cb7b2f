#pragma once
#include <array>

#include "ui/controls/UIScrollVertView.h"

namespace vr {

class DayCombox;
class UIButton;

// The content of the year/month drop-down: the combo's years scrolling in a
// 55-pixel column at the left, and from x 56 a fixed column of twelve month
// buttons (ids "btnmount_1".."btnmount_12", texts "1月".."12月"), the
// combo's month selected. The year list's scroll bar takes the right edge;
// the month column ends where it begins.
class DayScrollView : public UIScrollVertView {
 public:
  static constexpr int kYearColumnX = 1;
  static constexpr int kYearColumnWidth = 55;
  static constexpr int kMonthColumnX = 56;
  static constexpr int kMonthCellWidth = 40;
  static constexpr int kMonthCellHeight = 28;

  explicit DayScrollView(DayCombox* combo);

  UIButton* MonthButton(int month) const { return months_[month - 1]; }  // 1..12
  UIControl* MonthColumn() const { return monthColumn_; }

  // --- UIScrollVertView ---
  const char* ClassName() const override { return "DayScrollView"; }
  // Lays out both columns and marks the combo's month.
  void UpdateScroll() override;

 protected:
  ~DayScrollView() override = default;

 private:
  DayCombox* combo_;  // owns the pop-up this view lives in
  UIControl* monthColumn_;
  std::array<UIButton*, 12> months_{};
};

}  // namespace vr
