/*
 * Draws pack images with cairo: one stretched source rectangle, or pieces of it laid out as
 * three-slices or a nine-grid so the ends keep their size while the middle stretches. Every piece
 * goes through DrawImagePart, which clips the source to the image, may swap in a denser rendering
 * when the device magnifies, snaps the destination to device pixels and paints with padded edges.
 * SetProp stores the image, rectangles and type, and Draw picks the layout from the type.
 */
#include "ui/render/UIRenderImg.h"

#include <algorithm>
#include <cmath>

#include "platform/CairoPtr.h"
#include "ui/core/UIAttr.h"
#include "ui/core/UIControl.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/resources/UIResLoader.h"

namespace vr {

namespace {

// Device pixels per picture pixel when `src` is drawn over `dst` on `cr`.
double Magnification(cairo_t* cr, const UIRect& src, const UIRect& dst) {
  // The device length of one user unit along x; hypot keeps it correct under rotation. Example: a
  // 2x device transform with dst twice src's width gives 2 * 2 = 4.
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return std::hypot(dx, dy) * dst.Width() / src.Width();
}

}  // namespace

void DrawImagePart(cairo_t* cr, cairo_surface_t* image, const UIRect& srcAsked, const UIRect& dst) {
  // A sub-surface outside the image would put the context into an error
  // state, so the source is kept inside the image.
  const UIRect bounds{0, 0, cairo_image_surface_get_width(image),
                      cairo_image_surface_get_height(image)};
  // Example: asking for columns 90..110 of a 100-pixel-wide image leaves 90..100.
  UIRect src = UIRect::Intersect(srcAsked, bounds);
  if (src.IsEmpty() || dst.IsEmpty()) return;
  // Magnified on the device (a high-density screen), the picture's larger
  // rendering is drawn instead where there is one: crisp at 200 %, scaled
  // down smoothly in between.
  if (Magnification(cr, src, dst) > 1.01) {
    SkinBitmap* owner = SkinBitmap::WithDenserSource(image);
    if (cairo_surface_t* denser = owner ? owner->DenserSurface() : nullptr) {
      const int from = cairo_image_surface_get_width(image);
      const int to = cairo_image_surface_get_width(denser);
      image = denser;
      // The source is scaled by the width ratio of the two surfaces. Example: 100 to 200 pixels
      // wide maps left 10 to 20 and right 30 to 60; top and bottom use the same ratio.
      src = UIRect{src.left * to / from, src.top * to / from, src.right * to / from,
                   src.bottom * to / from};
    }
  }
  cairo_save(cr);
  cairo_new_path(cr);
  // On whole device pixels, so a picture stays sharp at fractional scales.
  double x = dst.left, y = dst.top, w = dst.Width(), h = dst.Height();
  SnapRectToDevice(cr, &x, &y, &w, &h);
  // Snapping can shrink a tiny destination to nothing; then only the saved state is restored.
  if (w <= 0 || h <= 0) {
    cairo_restore(cr);
    return;
  }
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // After translate and scale one user unit is one source pixel, so painting the sub-surface at
  // the origin fills exactly the snapped rectangle.
  cairo_scale(cr, w / src.Width(), h / src.Height());
  // Pad so stretched slices do not blend with transparent pixels past the
  // slice's edge inside the image.
  CairoSurfacePtr part(
      cairo_surface_create_for_rectangle(image, src.left, src.top, src.Width(), src.Height()));
  CairoPatternPtr padded(cairo_pattern_create_for_surface(part.get()));
  cairo_pattern_set_extend(padded.get(), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(padded.get(), CAIRO_FILTER_GOOD);
  cairo_set_source(cr, padded.get());
  cairo_paint(cr);
  cairo_restore(cr);
}

void UIRenderImg::SetProp(const std::string& key, const std::string& value) {
  if (key == "file") {
    UIResLoader* loader = GetResLoader();
    // Without a loader the image becomes null and Draw then does nothing.
    image_ = loader ? loader->GetImage(value) : nullptr;
  } else if (key == "dst") {
    ParseXYWH(value, &dst_);
  } else if (key == "src") {
    ParseXYWH(value, &src_);
  } else if (key == "type") {
    type_ = ParseAttrInt(value);
  }
}

namespace {

UIRect XYWH(int x, int y, int w, int h) { return UIRect::FromXYWH(x, y, w, h); }

void ThreeSliceH(cairo_t* cr, cairo_surface_t* img, const UIRect& s, const UIRect& d) {
  // Narrower than the source, the slices would overlap, so the whole source is squeezed instead.
  if (d.Width() < s.Width()) {
    DrawImagePart(cr, img, s, d);
    return;
  }
  // Example: a 30-wide source onto 100 gives ends of 10 at both sides and source columns 10..20
  // stretched over the middle 80.
  const int m = s.Width() / 3;
  DrawImagePart(cr, img, XYWH(s.left, s.top, m, s.Height()), XYWH(d.left, d.top, m, d.Height()));
  DrawImagePart(cr, img, XYWH(s.right - m, s.top, m, s.Height()),
                XYWH(d.right - m, d.top, m, d.Height()));
  DrawImagePart(cr, img, XYWH(s.left + m, s.top, m, s.Height()),
                XYWH(d.left + m, d.top, d.Width() - 2 * m, d.Height()));
}

void ThreeSliceV(cairo_t* cr, cairo_surface_t* img, const UIRect& s, const UIRect& d) {
  if (d.Height() < s.Height()) {
    DrawImagePart(cr, img, s, d);
    return;
  }
  const int m = s.Height() / 3;
  DrawImagePart(cr, img, XYWH(s.left, s.top, s.Width(), m), XYWH(d.left, d.top, d.Width(), m));
  DrawImagePart(cr, img, XYWH(s.left, s.bottom - m, s.Width(), m),
                XYWH(d.left, d.bottom - m, d.Width(), m));
  DrawImagePart(cr, img, XYWH(s.left, s.top + m, s.Width(), m),
                XYWH(d.left, d.top + m, d.Width(), d.Height() - 2 * m));
}

void NineGrid(cairo_t* cr, cairo_surface_t* img, int iw, int ih, const UIRect& d) {
  // Corner size is a third of the smaller side: a 30x24 image gives 8-pixel corners, top and
  // bottom edges of 14 by 8 and side edges of 8 by 8.
  const int e = std::min(iw, ih) / 3;
  const int w = d.Width();
  const int h = d.Height();
  const int x = d.left;
  const int y = d.top;
  // Corners at their size.
  DrawImagePart(cr, img, XYWH(0, 0, e, e), XYWH(x, y, e, e));
  DrawImagePart(cr, img, XYWH(iw - e, 0, e, e), XYWH(x + w - e, y, e, e));
  DrawImagePart(cr, img, XYWH(0, ih - e, e, e), XYWH(x, y + h - e, e, e));
  DrawImagePart(cr, img, XYWH(iw - e, ih - e, e, e), XYWH(x + w - e, y + h - e, e, e));
  // Edges stretched along their side.
  DrawImagePart(cr, img, XYWH(e, 0, iw - 2 * e, e), XYWH(x + e, y, w - 2 * e, e));
  DrawImagePart(cr, img, XYWH(e, ih - e, iw - 2 * e, e), XYWH(x + e, y + h - e, w - 2 * e, e));
  DrawImagePart(cr, img, XYWH(0, e, e, ih - 2 * e), XYWH(x, y + e, e, h - 2 * e));
  DrawImagePart(cr, img, XYWH(iw - e, e, e, ih - 2 * e), XYWH(x + w - e, y + e, e, h - 2 * e));
  // Interior: the single centre pixel stretched.
  DrawImagePart(cr, img, XYWH(iw / 2, ih / 2, 1, 1), XYWH(x + e, y + e, w - 2 * e, h - 2 * e));
}

void ThreeSliceWhole(cairo_t* cr, cairo_surface_t* img, int iw, int ih, const UIRect& d) {
  // f is a third of the narrower of destination and image width, so the ends shrink with a narrow
  // destination.
  const int f = std::min(d.Width(), iw) / 3;
  DrawImagePart(cr, img, XYWH(0, 0, f, ih), XYWH(d.left, d.top, f, d.Height()));
  DrawImagePart(cr, img, XYWH(iw - f, 0, f, ih), XYWH(d.right - f, d.top, f, d.Height()));
  DrawImagePart(cr, img, XYWH(f, 0, f, ih), XYWH(d.left + f, d.top, d.Width() - 2 * f, d.Height()));
}

}  // namespace

void UIRenderImg::Draw(UIControl* control, UIGraphics& g) {
  if (!image_ || !image_->Ok()) return;
  cairo_surface_t* img = image_->Surface();
  const int iw = image_->Width();
  const int ih = image_->Height();
  const UIRect d = dst_.IsEmpty() ? UIRect{0, 0, control->Width(), control->Height()} : dst_;
  const UIRect s = src_.IsEmpty() ? UIRect{0, 0, iw, ih} : src_;
  cairo_t* cr = g.Cairo();
  // Types other than 1 to 4 draw the plain stretch.
  switch (type_) {
    case 1:
      ThreeSliceH(cr, img, s, d);
      break;
    case 2:
      ThreeSliceV(cr, img, s, d);
      break;
    case 3:
      NineGrid(cr, img, iw, ih, d);
      break;
    case 4:
      ThreeSliceWhole(cr, img, iw, ih, d);
      break;
    default:
      DrawImagePart(cr, img, s, d);
      break;
  }
}

}  // namespace vr
