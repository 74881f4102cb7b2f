/*
 * Implements an in-memory window whose state changes become events queued on HeadlessWindowSystem
 * rather than delivered at once. Focus and capture live in the system's active_ and capture_
 * fields, which all its windows share. Painting goes into a back buffer. Present copies it into a
 * second surface that stands in for the screen, or blends it over the opaque backdrop when the
 * window wants per-pixel alpha but no compositor runs.
 */
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/BackdropBlend.h"
#include "platform/headless/HeadlessWindowSystem.h"

namespace vr {

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, uint64_t id,
                               const WindowParams& params, WindowHandler& handler)
    : system_(system),
      handler_(handler),
      id_(id),
      bounds_(params.bounds),
      perPixelAlpha_(params.perPixelAlpha),
      kind_(params.kind),
      layer_(params.layer),
      owner_(params.owner),
      acceptsFocus_(params.acceptsFocus),
      sticky_(params.sticky),
      skipTaskbar_(params.skipTaskbar),
      title_(params.title ? params.title : ""),
      resourceName_(params.resourceName ? params.resourceName : ""),
      resourceClass_(params.resourceClass ? params.resourceClass : "") {}

HeadlessWindow::~HeadlessWindow() { system_.Forget(id_); }

void HeadlessWindow::SetBounds(const WinRect& bounds) {
  WinRect old = bounds_;
  // Equal bounds queue nothing, so repeating SetBounds with the same rectangle stays silent.
  if (bounds == old) return;
  bounds_ = bounds;
  WindowEvent e;
  e.bounds = bounds;
  // A move and a resize together queue kMoved and then kResized, both with the new bounds. For
  // example, {0,0,100,100} to {10,0,120,100} gives both events, because left changes and width
  // goes from 100 to 110.
  if (bounds.left != old.left || bounds.top != old.top) {
    ++moveCount_;
    e.type = WindowEventType::kMoved;
    system_.Queue(id_, e);
  }
  if (bounds.Width() != old.Width() || bounds.Height() != old.Height()) {
    e.type = WindowEventType::kResized;
    system_.Queue(id_, e);
    // Only a visible window gets a kExpose, and it covers its whole new client area.
    if (visible_) {
      WindowEvent expose;
      expose.type = WindowEventType::kExpose;
      expose.rect = WinRect{0, 0, bounds.Width(), bounds.Height()};
      system_.Queue(id_, expose);
    }
  }
  system_.QueueHover();
}

void HeadlessWindow::Show(bool activate) {
  // Showing a window that is already visible queues nothing; only the activation below may still
  // happen.
  if (!visible_) {
    visible_ = true;
    system_.Raise(id_);
    WindowEvent e;
    e.type = WindowEventType::kShown;
    system_.Queue(id_, e);
    e.type = WindowEventType::kExpose;
    e.rect = WinRect{0, 0, bounds_.Width(), bounds_.Height()};
    system_.Queue(id_, e);
    system_.QueueHover();
  }
  // A window with acceptsFocus false is shown without being activated.
  if (activate && acceptsFocus_) system_.Activate(id_, /*deliverNow=*/false);
}

void HeadlessWindow::Hide() {
  if (!visible_) return;
  visible_ = false;
  // Hiding drops the capture if this window holds it, and passes 0 to Activate if this window was
  // active.
  if (system_.capture_ == id_) system_.DropCapture(id_);
  if (system_.active_ == id_) system_.Activate(0, /*deliverNow=*/false);
  WindowEvent e;
  e.type = WindowEventType::kHidden;
  system_.Queue(id_, e);
  system_.QueueHover();
}

void HeadlessWindow::SetDesktopWidget(bool on) {
  desktopWidget_ = on;
  layer_ = on ? WindowLayer::kBelow : WindowLayer::kNormal;
  // Turning widget mode off also clears sticky and skipTaskbar, even when WindowParams had set
  // them.
  sticky_ = skipTaskbar_ = on;
}

void HeadlessWindow::BringToFront() {
  system_.Raise(id_);
  if (visible_ && acceptsFocus_) system_.Activate(id_, /*deliverNow=*/false);
  system_.QueueHover();
}

void HeadlessWindow::TakeKeyboardFocus() {
  if (visible_) system_.Activate(id_, /*deliverNow=*/false);
}

// Keyboard focus here is the same as being the system's active window.
bool HeadlessWindow::HasKeyboardFocus() const { return system_.active_ == id_; }

void HeadlessWindow::SetCapture() { system_.TakeCapture(id_); }

void HeadlessWindow::ReleaseCapture() {
  // Releasing while another window holds the capture does nothing.
  if (system_.capture_ == id_) {
    system_.capture_ = 0;
    system_.QueueHover();
  }
}

bool HeadlessWindow::HasCapture() const { return system_.capture_ == id_; }

cairo_surface_t* HeadlessWindow::BackBuffer() {
  // Negative sizes clamp to 0. The buffer is reused while its size matches, so a resize takes
  // effect at the next call.
  int w = std::max(0, bounds_.Width()), h = std::max(0, bounds_.Height());
  if (back_ && cairo_image_surface_get_width(back_.get()) == w &&
      cairo_image_surface_get_height(back_.get()) == h)
    return back_.get();
  back_.reset();  // before its successor: never two full-size copies at once
  back_ = MakeArgbSurface(w, h);
  return back_.get();
}

void HeadlessWindow::Present(const WinRect& rect) {
  if (!back_) return;
  cairo_surface_t* back = back_.get();
  int w = cairo_image_surface_get_width(back), h = cairo_image_surface_get_height(back);
  // Clipped to the back buffer: presenting {-5,-5,10,10} on a 100x100 buffer uses {0,0,10,10}.
  WinRect r = WinRect::Intersect(rect, WinRect{0, 0, w, h});
  if (r.IsEmpty()) return;
  // The screen surface is recreated whenever the back buffer's size changes, which discards what
  // was presented before.
  if (!screen_ || cairo_image_surface_get_width(screen_.get()) != w ||
      cairo_image_surface_get_height(screen_.get()) != h) {
    screen_.reset();  // before its successor: never two full-size copies at once
    screen_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));  // starts transparent
  }
  cairo_surface_t* screen = screen_.get();
  // Flushing both surfaces before raw pixel access makes pending cairo drawing appear in the data.
  cairo_surface_flush(back);
  cairo_surface_flush(screen);
  // Counts only presents whose clipped rectangle is not empty.
  ++presentCount_;
  lastPresented_ = r;
  // Without a compositor, per-pixel alpha cannot show, so the pixels are composited over backdrop_
  // instead of copied.
  if (perPixelAlpha_ && !system_.HasCompositor()) {
    BlendOverBackdrop(screen, back, nullptr, backdrop_, r);
    return;
  }
  const unsigned char* src = cairo_image_surface_get_data(back);
  unsigned char* dst = cairo_image_surface_get_data(screen);
  if (!src || !dst) return;
  int srcStride = cairo_image_surface_get_stride(back),
      dstStride = cairo_image_surface_get_stride(screen);
  // Copies row by row because the two surfaces may have different strides; an ARGB32 pixel is 4
  // bytes.
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * dstStride + r.left * 4,
                src + static_cast<size_t>(y) * srcStride + r.left * 4,
                static_cast<size_t>(r.Width()) * 4);
  // Tells cairo that its pixel data changed outside its drawing calls.
  cairo_surface_mark_dirty(screen);
}

}  // namespace vr
