#pragma once
#include <array>

#include "ui/core/UIControl.h"

namespace vr {

class UILabel;

// The month grid's header: seven week-day names in the grid's columns,
// starting at the first day of the week in use.
class UIRiliHead : public UIControl {
 public:
  UIRiliHead();

  // Names column i after week day (i + firstDayOfWeek) mod 7, in English with
  // `engweek`; Saturday and Sunday red with `weekred`, else in the scheme's
  // header colour.
  void Refresh(int firstDayOfWeek, bool engweek, bool weekred, bool themeclr);
  int FirstDayOfWeek() const { return firstDayOfWeek_; }
  UILabel* Label(int column) const { return labels_[column]; }

  const char* ClassName() const override { return "UIRiliHead"; }
  void Relayout() override;

 protected:
  ~UIRiliHead() override = default;

 private:
  std::array<UILabel*, 7> labels_{};  // children, owned by the tree
  int firstDayOfWeek_ = 1;
};

}  // namespace vr
