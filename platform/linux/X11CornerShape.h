#pragma once
#include <X11/Xlib.h>
#include <cairo.h>

#include <vector>

#include "platform/WindowTypes.h"

namespace vr {

// Without a compositing manager nobody shows what lies beneath a window's
// transparent pixels: a dialog's rounded corners would show as squares of the
// colour it was blended over. This keeps the fully transparent pixels of the
// window's four corners out of its bounding shape, so the screen beneath shows
// there. Only the corners: a shape takes clicks away as well, and transparent
// areas inside a window must keep taking them.
class X11CornerShape {
 public:
  // How far each corner reaches, in pixels, along both edges.
  static constexpr int kCornerSize = 16;

  X11CornerShape(Display* display, Window window);

  // After `rect` of `back` (ARGB32, the window's size) was presented: shapes
  // the window anew when a corner it touched gained or lost transparent
  // pixels.
  void Update(cairo_surface_t* back, const WinRect& rect);
  // The plain rectangle again (a compositor now shows the transparency).
  void Clear();

 private:
  // The transparent corner pixels of `back`, as one row-run rectangle each.
  static std::vector<XRectangle> TransparentCorners(cairo_surface_t* back);
  void Apply(int width, int height, const std::vector<XRectangle>& cut);

  Display* display_;
  Window window_;
  bool available_ = false;
  int width_ = 0, height_ = 0;
  std::vector<XRectangle> cut_;  // what the shape leaves out now
};

}  // namespace vr
