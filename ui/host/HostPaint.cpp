/*
 * Holds the start of a host paint, which clips and clears, and the painting of a tree from its
 * root.
 */
#include "ui/host/HostPaint.h"

#include "ui/core/UIControl.h"
#include "ui/host/PaintTree.h"
#include "ui/render/UIGraphics.h"

namespace vr {

void BeginHostPaint(UIGraphics& g, const UIRect& area) {
  g.IntersectClip(area);
  cairo_t* cr = g.Cairo();
  cairo_save(cr);
  // The CLEAR operator makes every pixel in the clip fully transparent; save and restore put the
  // operator back.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
}

void PaintWholeTree(UIControl* control, UIGraphics& g) {
  UIControl* top = control;
  while (top->Parent()) top = top->Parent();
  PaintTree(top, g);
}

}  // namespace vr
