#include "platform/BackdropBlend.h"

#include "platform/CairoPtr.h"

namespace vr {

void BlendOverBackdrop(cairo_surface_t* out, cairo_surface_t* back, cairo_surface_t* picture,
                       uint32_t rgb, const WinRect& rect) {
  // Two passes through pixman's fast paths (a copy, then OVER) cost less
  // than one hand-written blend per pixel.
  {
    CairoPtr owned(cairo_create(out));
    cairo_t* cr = owned.get();
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (picture)
      cairo_set_source_surface(cr, picture, 0, 0);
    else
      SetSourceOpaque(cr, rgb);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, back, 0, 0);
    cairo_paint(cr);
  }
  cairo_surface_flush(out);
}

void SetSourceOpaque(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

}  // namespace vr
