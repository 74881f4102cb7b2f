/*
 * Paints a two-stop linear gradient over the control's whole box, running from the normal fill
 * colour to the hover fill colour. The mode property picks the direction. Every other property is
 * passed on to UIRenderColor.
 */
#include "ui/render/UIGradientColor.h"

#include "platform/CairoPtr.h"
#include "ui/core/UIAttr.h"
#include "ui/core/UIControl.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"

namespace vr {

void UIGradientColor::SetProp(const std::string& key, const std::string& value) {
  if (key == "mode") {
    // Any value other than 1, 2 or 3 falls to the default case and draws horizontally.
    mode_ = ParseAttrInt(value);
    return;
  }
  UIRenderColor::SetProp(key, value);
}

void UIGradientColor::Draw(UIControl* control, UIGraphics& g) {
  const int w = control->Width();
  const int h = control->Height();
  if (w <= 0 || h <= 0) return;
  // The default axis runs left to right along the top. Mode 3 instead starts at the top-right
  // corner and ends at the bottom-left.
  double x0 = 0, y0 = 0, x1 = w, y1 = 0;
  switch (mode_) {
    case 1:
      x1 = 0;
      y1 = h;
      break;
    case 2:
      x1 = w;
      y1 = h;
      break;
    case 3:
      x0 = w;
      y0 = 0;
      x1 = 0;
      y1 = h;
      break;
    default:
      break;
  }
  CairoPatternPtr owned(cairo_pattern_create_linear(x0, y0, x1, y1));
  cairo_pattern_t* pattern = owned.get();
  const uint32_t from = fill_[kNormal];
  const uint32_t to = fill_[kHover];
  // Turns ARGB into Cairo's 0..1 channels, so 0x80FF0000 becomes red at alpha 128/255 ≈ 0.502.
  auto stop = [pattern](double at, uint32_t c) {
    cairo_pattern_add_color_stop_rgba(pattern, at, ((c >> 16) & 0xFF) / 255.0,
                                      ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                      ((c >> 24) & 0xFF) / 255.0);
  };
  stop(0.0, from);
  stop(1.0, to);
  // Every corner of the box projects between the two ends of the axis in all four modes, so the
  // fill shows a single pass of the gradient.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_t* cr = g.Cairo();
  cairo_save(cr);
  // Clears any path left on the context, so that only this rectangle is filled.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace vr
