/*
 * Cuts the fully transparent pixels of a window's four corner squares out of its X bounding shape
 * through the Shape extension. Update reads the presented ARGB32 back buffer only when the size
 * changed or the presented rectangle reached a corner. It collects the transparent pixels as
 * one-row runs and sends a new shape only when the runs differ from cut_. Apply and Clear keep
 * cut_, width_ and height_ in step with what the server holds, and nothing is sent when the
 * extension is missing.
 */
#include "platform/linux/X11CornerShape.h"

#include <X11/extensions/shape.h>

#include <algorithm>

namespace vr {

namespace {

// Element-wise comparison; vectors of different lengths are unequal.
bool SameRects(const std::vector<XRectangle>& a, const std::vector<XRectangle>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const XRectangle& x, const XRectangle& y) {
                      return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
                    });
}

// The corner squares of a width x height window (they overlap in a small one).
std::vector<WinRect> Corners(int width, int height) {
  // Clamped so a window smaller than kCornerSize stays in bounds: a 10 x 40 window gets 10 x 16
  // squares, the left and right ones coinciding.
  const int w = std::min(X11CornerShape::kCornerSize, width);
  const int h = std::min(X11CornerShape::kCornerSize, height);
  return {WinRect::FromXYWH(0, 0, w, h), WinRect::FromXYWH(width - w, 0, w, h),
          WinRect::FromXYWH(0, height - h, w, h), WinRect::FromXYWH(width - w, height - h, w, h)};
}

}  // namespace

X11CornerShape::X11CornerShape(Display* display, Window window)
    : display_(display), window_(window) {
  int eventBase = 0, errorBase = 0;
  // Without the extension every later Update and Clear returns at once.
  available_ = XShapeQueryExtension(display_, &eventBase, &errorBase);
}

void X11CornerShape::Update(cairo_surface_t* back, const WinRect& rect) {
  if (!available_ || !back) return;
  const int width = cairo_image_surface_get_width(back);
  const int height = cairo_image_surface_get_height(back);
  // A new size always reshapes, since the old shape no longer matches the window.
  const bool resized = width != width_ || height != height_;
  if (!resized) {
    const auto corners = Corners(width, height);
    const bool touched = std::any_of(corners.begin(), corners.end(), [&](const WinRect& c) {
      return !WinRect::Intersect(c, rect).IsEmpty();
    });
    if (!touched) return;  // the clock's second, a hovered cell: nothing to do
  }
  std::vector<XRectangle> cut = TransparentCorners(back);
  // The same runs as last applied mean the server already holds this shape.
  if (!resized && SameRects(cut, cut_)) return;
  Apply(width, height, cut);
}

void X11CornerShape::Clear() {
  // Nothing was ever applied, or Clear already ran, so there is nothing to reset.
  if (!available_ || (cut_.empty() && width_ == 0)) return;
  XShapeCombineMask(display_, window_, ShapeBounding, 0, 0, None, ShapeSet);
  cut_.clear();
  width_ = height_ = 0;
}

std::vector<XRectangle> X11CornerShape::TransparentCorners(cairo_surface_t* back) {
  const int width = cairo_image_surface_get_width(back);
  const int height = cairo_image_surface_get_height(back);
  const int stride = cairo_image_surface_get_stride(back);
  const unsigned char* data = cairo_image_surface_get_data(back);
  std::vector<XRectangle> cut;
  if (!data) return cut;
  for (const WinRect& c : Corners(width, height)) {
    for (int y = c.top; y < c.bottom; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      int x = c.left;
      while (x < c.right) {
        // The top byte of a native-endian ARGB32 pixel is alpha; only alpha 0 is cut.
        if (row[x] >> 24) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < c.right && !(row[x] >> 24)) ++x;
        // One rectangle per run of transparent pixels in a row; overlapping corners may yield the
        // same run twice, which subtracts to the same shape.
        cut.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y),
                                 static_cast<unsigned short>(x - start), 1});
      }
    }
  }
  return cut;
}

void X11CornerShape::Apply(int width, int height, const std::vector<XRectangle>& cut) {
  if (cut.empty()) {
    // No transparent corner pixels: None removes the shape and the window is its plain rectangle
    // again.
    XShapeCombineMask(display_, window_, ShapeBounding, 0, 0, None, ShapeSet);
  } else {
    XRectangle whole{0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
    // Set the whole window first, then subtract the runs, so runs that became opaque since the
    // last shape are restored.
    XShapeCombineRectangles(display_, window_, ShapeBounding, 0, 0, &whole, 1, ShapeSet, Unsorted);
    XShapeCombineRectangles(display_, window_, ShapeBounding, 0, 0,
                            const_cast<XRectangle*>(cut.data()), static_cast<int>(cut.size()),
                            ShapeSubtract, Unsorted);
  }
  // Stored even when the cut is empty, so the next Update can still tell a resize.
  cut_ = cut;
  width_ = width;
  height_ = height;
}

}  // namespace vr
