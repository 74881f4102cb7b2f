/*
 * Supplies the arithmetic and child collection behind row and column layout: CollectLine gathers
 * the children to arrange with their summed desired extents, and AdjShare splits whatever space is
 * left among the adj children.
 */
#include "ui/core/LayoutShare.h"

#include "ui/core/UIControl.h"

#include <algorithm>
#include <climits>

namespace vr {

int AdjShare(int available, long long fixedSum, int adjCount) {
  // Example: 300 available, 100 fixed and 2 adj children give 100 each; an uneven split drops the
  // remainder, and no room left gives 0.
  if (adjCount <= 0 || available <= fixedSum) return 0;
  return static_cast<int>((available - fixedSum) / adjCount);
}

LayoutLine::LayoutLine(LayoutLine&& o) noexcept
    : children(std::move(o.children)), fixedSum(o.fixedSum), adjCount(o.adjCount) {
  // Leaves the source empty, so its destructor releases none of the moved children a second time.
  o.children.clear();
}

LayoutLine::~LayoutLine() {
  for (UIControl* child : children) child->Release();
}

int ClampToInt(long long v) { return ClampCoord(v); }

LayoutLine CollectLine(UIControl* control, bool horizontal) {
  LayoutLine line;
  for (UIControl* child : control->Children()) {
    if (!child->IsVisibleSelf() || (child->FlagsA() & UIControl::kFlagFloat)) continue;
    child->AddRef();
    line.children.push_back(child);
    UISize desired;
    child->GetDesiredSize(&desired);
    // An adj child reports a desired size of 0 by 0, so it adds nothing here and only counts in
    // adjCount.
    line.fixedSum += horizontal ? desired.cx : desired.cy;
    if (child->FlagsB() & UIControl::kFlagAdj) ++line.adjCount;
  }
  return line;
}

}  // namespace vr
