/*
 * Parses fill, border and corner-radius attributes into per-variant colours and paints them with
 * cairo: a filled rectangle or rounded path, then an optional one-pixel outline in the variant's
 * border colour. SetProp fills the arrays that Draw later indexes with the control's current
 * variant.
 */
#include "ui/render/UIRenderColor.h"

#include "ui/core/UIAttr.h"
#include "ui/core/UIControl.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"

namespace vr {

namespace {

// Which variants a key sets: the generic key sets all four, the numbered and
// lettered aliases one each.
int KeyMask(const std::string& key, const char* base) {
  const std::string b(base);
  // The bare key gives 0xF, one bit per variant, so "clr" or "border" alone sets all four slots.
  if (key == b) return 0xF;
  if (key == b + "n") return 1 << UIRender::kNormal;
  if (key == b + "h" || key == b + "1") return 1 << UIRender::kHover;
  if (key == b + "p" || key == b + "2" || key == b + "d" || key == b + "3") {
    return 1 << UIRender::kPressed;
  }
  return 0;
}

}  // namespace

void UIRenderColor::SetProp(const std::string& key, const std::string& value) {
  if (key == "round") {
    round_ = ParseAttrInt(value);
    return;
  }
  // Example: key "clrh" gives mask 2, so only fill_[kHover] takes the colour; an unknown key gives
  // 0 in both lookups and changes nothing.
  if (int mask = KeyMask(key, "clr")) {
    const uint32_t c = ParseColor(value);
    for (int v = 0; v < 4; ++v) {
      if (mask & (1 << v)) fill_[v] = c;
    }
  } else if (int bmask = KeyMask(key, "border")) {
    const uint32_t c = ParseColor(value);
    for (int v = 0; v < 4; ++v) {
      if (bmask & (1 << v)) border_[v] = c;
    }
  }
}

void UIRenderColor::Draw(UIControl* control, UIGraphics& g) {
  const Variant v = VariantOf(*control);
  const int w = control->Width();
  const int h = control->Height();
  // A zero or negative size draws nothing and leaves the context untouched.
  if (w <= 0 || h <= 0) return;
  cairo_t* cr = g.Cairo();
  // Saved so that the line width, antialias mode and source set below do not leak to later
  // painting.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_set_line_width(cr, 1.0);
  if (round_ <= 0) {
    // Without antialiasing the square edges land on whole pixels with no blended fringe.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, 0, 0, w, h);
    SetSourceArgb(cr, fill_[v]);
    cairo_fill(cr);
    if (border_[v] != 0) {
      // Pixel centres: the outline covers columns 0 and w-1, rows 0 and h-1.
      cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
      SetSourceArgb(cr, border_[v]);
      cairo_stroke(cr);
    }
  } else {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    RoundRectPath(cr, 0, 0, w, h, round_);
    SetSourceArgb(cr, fill_[v]);
    cairo_fill(cr);
    if (border_[v] != 0) {
      RoundRectPath(cr, 0.5, 0.5, w - 1, h - 1, round_);
      SetSourceArgb(cr, border_[v]);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace vr
