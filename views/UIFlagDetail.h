#pragma once
#include "ui/controls/UILabel.h"

namespace vr {

// A cell's day-flag marks: a strip of squares as wide as the control, stacked
// from the top with 1-pixel gaps, overtime (flag 2, red) first, then leave
// (flag 1, green), then clock-in (flag 3, blue). Absent flags leave no space.
class UIFlagDetail : public UILabel {
 public:
  UIFlagDetail();

  void SetFlags(bool leave, bool overtime, bool clockIn);
  bool HasFlag(int flag) const;  // 1, 2 or 3

  const char* ClassName() const override { return "UIFlagDetail"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~UIFlagDetail() override = default;

 private:
  bool overtime_ = false;  // flag 2
  bool leave_ = false;     // flag 1
  bool clockIn_ = false;   // flag 3
};

}  // namespace vr
