/*
 * Draws each keypad key as a circle just inside its smaller side, filled translucently in states 1
 * and 2, then its label on top. SetWhite only switches the ring colour and repaints.
 */
#include "pages/PassKey.h"

#include <algorithm>
#include <cmath>

#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"

namespace vr {

PassKey::PassKey() {
  SetFlagB(kFlagFocusable, false);
  SetAttribute("horz", "1");
  SetAttribute("vert", "1");
  SetAttribute("clr", "#ffffffff");
  SetAttribute("theme", "true");
}

void PassKey::SetWhite(bool white) {
  if (white_ == white) return;
  white_ = white;
  Invalidate(nullptr);
}

void PassKey::Paint(UIGraphics& g) {
  UIControl::Paint(g);  // NOLINT(bugprone-parent-virtual-call): the ring replaces the faces
  cairo_t* cr = g.Cairo();
  // For a 50 x 50 key the radius is 50 / 2 - 2 = 23, which keeps the 1-pixel stroke inside the
  // control.
  const double radius = std::min(Width(), Height()) / 2.0 - 2;
  if (radius > 0) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, Width() / 2.0, Height() / 2.0, radius, 0, 2 * M_PI);
    const int look = StateIndex();
    if (look == 1 || look == 2) {
      // Keeps the ring's RGB and puts kFillAlpha in the alpha byte; fill_preserve keeps the circle
      // path so the stroke below reuses it.
      SetSourceArgb(cr, (RingColor() & 0x00ffffffu) | (static_cast<uint32_t>(kFillAlpha) << 24));
      cairo_fill_preserve(cr);
    }
    SetSourceArgb(cr, RingColor());
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  PaintText(g);
}

}  // namespace vr
