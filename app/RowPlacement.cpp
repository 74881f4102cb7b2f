/*
 * Lays out a row's visible children from its right edge leftward, walking them last to first so
 * the last visible child ends flush right.
 */
#include "app/RowPlacement.h"

#include <vector>

#include "ui/core/UIControl.h"

namespace vr {

void PlaceRowRightAligned(UIControl* row, int gap) {
  const std::vector<UIControl*> children = row->Children();
  int right = row->Width();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    UIControl* child = *it;
    if (!child->IsVisibleSelf()) continue;
    const int w = child->Width(), h = child->Height();
    right -= w;
    child->SetPos(right, (row->Height() - h) / 2, w, h);
    right -= gap;
  }
}

}  // namespace vr
