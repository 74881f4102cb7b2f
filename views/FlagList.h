#pragma once
#include "ui/controls/UIScrollVertView.h"

namespace vr {

// The list of the day-flag dialog: a scrolling column of rows that draws
// the "nothing here" picture (img\note\icon_none.png, at its own size,
// centred) while it has no row.
class FlagList : public UIScrollVertView {
 public:
  static constexpr const char* kEmptyPicture = "img\\note\\icon_none.png";

  int RowCount() const { return static_cast<int>(Content()->Children().size()); }

  // --- UIScrollVertView ---
  const char* ClassName() const override { return "FlagList"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~FlagList() override = default;
};

}  // namespace vr
