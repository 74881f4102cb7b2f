/*
 * Places a control's children left to right from the client's left edge, stepping x by each
 * child's width, with x held as a long long.
 */
#include "ui/core/UIHLayout.h"

#include "ui/core/LayoutShare.h"
#include "ui/core/UIControl.h"

namespace vr {

void UIHLayout::Arrange(UIControl* control) {
  UIRefHold<UILayout> self(this);  // a child's handler may replace the layout
  if (!Enter()) return;
  UIRect r;
  control->ClientRect(&r);
  const LayoutLine line = CollectLine(control, true);
  const int share = AdjShare(r.Width(), line.fixedSum, line.adjCount);
  long long x = r.left;
  for (UIControl* child : line.children) {
    if (child->FlagsB() & UIControl::kFlagAdj) {
      // Adj children get the common share as width and the full client height.
      child->SetPos(ClampToInt(x), r.top, share, r.Height());
      x += share;
    } else {
      UISize desired;
      child->GetDesiredSize(&desired);
      // Others keep both desired dimensions, so they are not stretched to the row height.
      child->SetPos(ClampToInt(x), r.top, desired.cx, desired.cy);
      x += desired.cx;
    }
  }
  Leave();
}

}  // namespace vr
