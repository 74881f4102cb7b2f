/*
 * Places a focused control's focus ring in window coordinates and strokes it as a 2-pixel ring
 * plus, when there is room, a 1-pixel halo inside it, in the framework look's colours.
 */
#include "ui/host/FocusMark.h"

#include "ui/core/UIControl.h"
#include "ui/render/FrameworkLook.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"

namespace vr {

UIRect FocusMarkBounds(const UIControl& control) {
  UIRect window;
  control.WindowRect(&window);
  // The control's FocusMarkRect is clipped to its own 0,0,width,height and then shifted by its
  // window rectangle's top-left corner.
  const UIRect mark =
      UIRect::Intersect(control.FocusMarkRect(), UIRect{0, 0, control.Width(), control.Height()});
  return mark.Offset(window.left, window.top);
}

void PaintFocusMark(UIGraphics& g, const UIControl& control) {
  const UIRect r = FocusMarkBounds(control);
  if (r.Width() < 4 || r.Height() < 4) return;
  const FrameworkLook::Focus& look = Look().focus;
  cairo_t* cr = g.Cairo();
  g.Save();
  cairo_set_line_width(cr, 2);
  // Inset by 1 so the 2-pixel line lies wholly inside r.
  RoundRectPath(cr, r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, look.radius);
  SetSourceArgb(cr, look.ring);
  cairo_stroke(cr);
  // The halo needs more room: it sits 2.5 pixels in, on pixel centres for a 1-pixel line, with a
  // radius one less.
  if (r.Width() > 8 && r.Height() > 8) {
    cairo_set_line_width(cr, 1);
    RoundRectPath(cr, r.left + 2.5, r.top + 2.5, r.Width() - 5, r.Height() - 5, look.radius - 1);
    SetSourceArgb(cr, look.halo);
    cairo_stroke(cr);
  }
  g.Restore();
}

}  // namespace vr
