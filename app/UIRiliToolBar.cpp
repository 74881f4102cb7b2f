/*
 * Lays the bar's children left to right, starting 14 pixels in, 10 apart and centred vertically,
 * and skips hidden ones. idUIReSizeCtrl always goes to the bottom-right corner, hidden or not, and
 * takes no slot in the row.
 */
#include "app/UIRiliToolBar.h"

#include <vector>

namespace vr {
namespace {

constexpr int kLeftMargin = 14;
constexpr int kGap = 10;

}  // namespace

void UIRiliToolBar::Relayout() {
  UIControl::Relayout();
  const std::vector<UIControl*> children = Children();
  int x = kLeftMargin;
  for (UIControl* child : children) {
    const int w = child->Width(), h = child->Height();
    if (child->Id() == "idUIReSizeCtrl") {
      child->SetPos(Width() - w, Height() - h, w, h);
      continue;
    }
    if (!child->IsVisibleSelf()) continue;
    child->SetPos(x, (Height() - h) / 2, w, h);
    x += w + kGap;
  }
}

}  // namespace vr
