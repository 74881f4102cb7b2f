/*
 * Paints a control tree recursively: each control draws itself first, then its children each in
 * their own clip and offset.
 */
#include "ui/host/PaintTree.h"

#include "ui/core/UIControl.h"
#include "ui/render/UIGraphics.h"

namespace vr {

void PaintTree(UIControl* control, UIGraphics& g) {
  if (!control->IsVisibleSelf()) return;
  control->Paint(g);
  for (UIControl* child : control->Children()) {
    if (!child->IsVisibleSelf()) continue;
    const UIRect& rc = child->Rect();
    if (UIRect::Intersect(g.ClipBounds(), rc).IsEmpty()) continue;
    // Saved and restored per child so one child's clip and translation never reach its next
    // sibling.
    g.Save();
    g.IntersectClip(rc);
    g.Translate(rc.left, rc.top);
    child->ClipRegion(g);
    PaintTree(child, g);
    g.Restore();
  }
}

}  // namespace vr
