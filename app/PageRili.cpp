/*
 * After the base layout, stretches the first child over the whole area.
 */
#include "app/PageRili.h"

namespace vr {

void UIRiliArea::Relayout() {
  UIControl::Relayout();
  if (UIControl* grid = GetRelative(kFirstChild)) grid->SetPos(0, 0, Width(), Height());
}

}  // namespace vr
