/*
 * Implements the clip operations of UIGraphics and the path helpers that line shapes up with
 * device pixels. SnapRectToDevice is the shared step: it maps a rectangle's corners to device
 * space, rounds each edge there and maps them back. IntersectClip, AddDeviceLine and
 * AddDeviceFrame all go through it. The line and frame helpers only add rectangles to the current
 * path, and the caller fills it.
 */
#include "ui/render/UIGraphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vr {

UIRect UIGraphics::ClipBounds() const {
  double x1, y1, x2, y2;
  // Extents come back in user space. Floor and ceil round them outwards, so 10.5..20.25 becomes
  // 10..21.
  cairo_clip_extents(cr_.get(), &x1, &y1, &x2, &y2);
  return UIRect{static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
                static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2))};
}

void UIGraphics::IntersectClip(const UIRect& r) {
  // Negative sizes are clamped to 0, so an inverted rectangle narrows the clip to nothing.
  double x = r.left, y = r.top, w = r.Width() < 0 ? 0 : r.Width(),
         h = r.Height() < 0 ? 0 : r.Height();
  SnapRectToDevice(cr_.get(), &x, &y, &w, &h);
  // Without a new path, a leftover path would be clipped together with the rectangle.
  cairo_new_path(cr_.get());
  cairo_rectangle(cr_.get(), x, y, w, h);
  cairo_clip(cr_.get());
}

void UIGraphics::ClipRoundRect(int w, int h, int radius) {
  cairo_new_path(cr_.get());
  RoundRectPath(cr_.get(), 0, 0, w, h, radius);
  cairo_clip(cr_.get());
}

namespace {
// Rounds to the nearest edge with halves going down: 2.5 gives 2 and 2.6 gives 3.
double SnapEdge(double device) { return std::ceil(device - 0.5); }
}  // namespace

void SnapRectToDevice(cairo_t* cr, double* x, double* y, double* w, double* h) {
  double x1 = *x, y1 = *y, x2 = *x + *w, y2 = *y + *h;
  cairo_user_to_device(cr, &x1, &y1);
  cairo_user_to_device(cr, &x2, &y2);
  x1 = SnapEdge(x1);
  y1 = SnapEdge(y1);
  x2 = SnapEdge(x2);
  y2 = SnapEdge(y2);
  cairo_device_to_user(cr, &x1, &y1);
  cairo_device_to_user(cr, &x2, &y2);
  *x = x1;
  *y = y1;
  *w = x2 - x1;
  *h = y2 - y1;
}

void AddDeviceLine(cairo_t* cr, double x, double y, double w, double h) {
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  // The length of a unit x step in device space is the scale. The thickness is then divided by it
  // to give user units: at 150 %, one device pixel is 1/1.5 ≈ 0.667 user units.
  const double scale = std::hypot(dx, dy);
  // Whole device pixels, at least one: 1 at 100 % to 175 %, 2 at 200 %.
  const double thick = std::max(1.0, std::ceil(scale - 0.5)) / scale;
  SnapRectToDevice(cr, &x, &y, &w, &h);
  // The short side becomes the device-pixel thickness, and the long side keeps its snapped length.
  // When both sides are equal, the width is the one replaced.
  if (w <= h) w = thick;
  if (h < w) h = thick;
  cairo_rectangle(cr, x, y, w, h);
}

void AddDeviceFrame(cairo_t* cr, double x, double y, double w, double h) {
  double dx = 1, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  const double scale = std::hypot(dx, dy);
  const double thick = std::max(1.0, std::ceil(scale - 0.5)) / scale;
  SnapRectToDevice(cr, &x, &y, &w, &h);
  cairo_rectangle(cr, x, y, w, thick);
  cairo_rectangle(cr, x, y + h - thick, w, thick);
  // The side bars start below the top band and are h - 2 * thick tall, so the four rectangles do
  // not overlap at the corners.
  cairo_rectangle(cr, x, y + thick, thick, h - 2 * thick);
  cairo_rectangle(cr, x + w - thick, y + thick, thick, h - 2 * thick);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  constexpr double kPi = std::numbers::pi;
  // Starting a new sub-path drops the current point. Without it, the first arc would be joined by
  // a line to wherever the path last ended.
  cairo_new_sub_path(cr);
  // Angles grow clockwise in Cairo's y-down space, as in the arc definitions.
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_line_to(cr, x + w - r, y);
  cairo_arc(cr, x + w - r, y + r, r, 1.5 * kPi, 2 * kPi);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, 0.5 * kPi);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, 0.5 * kPi, kPi);
  cairo_close_path(cr);
}

}  // namespace vr
