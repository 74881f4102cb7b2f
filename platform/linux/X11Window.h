#pragma once
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/CairoPtr.h"
#include "platform/NativeWindow.h"
#include "platform/WindowEvent.h"
#include "platform/linux/X11BackBuffer.h"
#include "platform/linux/X11CornerShape.h"
#include "platform/linux/X11Ptr.h"

namespace vr {

class X11WindowSystem;

// A top-level X window without decorations. Its id is the X window id.
class X11Window final : public NativeWindow {
 public:
  X11Window(X11WindowSystem& system, Window xid, Visual* visual, int depth, bool alpha,
            const WindowParams& params, WindowHandler& handler);
  ~X11Window() override;

  // --- NativeWindow ---
  uint64_t Id() const override { return xid_; }
  bool HasAlpha() const override { return alpha_; }
  void SetIcons(const std::vector<IconImage>& icons) override;
  WinRect Bounds() const override { return bounds_; }
  void SetBounds(const WinRect& bounds) override;
  void Show(bool activate) override;
  void Hide() override;
  bool IsVisible() const override { return visible_; }
  void SetTitle(const std::string& utf8) override;
  void SetLayer(WindowLayer layer) override;
  void BringToFront() override;
  [[nodiscard]] bool BeginMoveDrag(WinPoint screenPos, MouseButton button) override;
  void SetDesktopWidget(bool on) override;
  void SetBlurBehind(bool enable) override;
  void TakeKeyboardFocus() override;
  bool HasKeyboardFocus() const override { return focused_; }
  void SetCapture() override;
  void ReleaseCapture() override;
  bool HasCapture() const override;
  void SetCursor(PointerShape shape) override;
  void SetTextInputRect(const WinRect& caret) override;
  cairo_surface_t* BackBuffer() override;
  void Present(const WinRect& rect) override;
  // Takes effect from the next Present; callers set it before showing.
  void SetOpaqueBackdrop(uint32_t rgb) override { backdrop_ = rgb & 0xFFFFFF; }

  // --- For the window system's event translation ---
  WindowHandler& Handler() { return handler_; }
  Window Xid() const { return xid_; }
  XIC InputContext() const { return ic_.get(); }
  // Whether the input method shows the pre-edit at the caret we report.
  bool PreeditAtCaret() const { return overTheSpot_; }
  WinRect TextInputRect() const { return textInputRect_; }
  bool AcceptsFocus() const { return acceptsFocus_; }
  bool IsMapped() const { return mapped_; }
  // Records what the server reports; returns the events it causes.
  bool NoteGeometry(const WinRect& actual, WinRect* reportedBefore);
  void NoteMapped(bool mapped);
  bool NoteFocus(bool focused);  // true when it changed
  // Collects exposed rectangles; true with the union once the batch ends.
  bool NoteExpose(const WinRect& rect, bool last, WinRect* all);
  // Whether what Present pushes (the back buffer, or the blended copy while
  // the window blends itself) sits in shared memory.
  bool UsesShm() const;
  // True when the window blends its translucent pixels itself: it wants per
  // pixel alpha, and either no compositing manager runs or the screen has no
  // ARGB visual.
  bool BlendsItself() const;
  // Whether the desktop picture shows through this window, so that moving
  // the window or changing the picture calls for a repaint.
  bool ShowsDesktopPicture();
  // Drops what the blending kept; true when the window must repaint.
  bool NoteCompositorChanged();
  // A kExpose of the whole client area.
  WindowEvent WholeExpose() const;
  // The system's input method opened after this window was made, or again
  // after its server came back.
  void InputMethodOpened();
  // The input method's server went away: Xlib has destroyed the context.
  void InputMethodClosed();

 private:
  void ChangeState(bool add, unsigned long state1, unsigned long state2);
  void WriteInitialState();
  // The window type that keeps a desktop widget in place under the running
  // window manager.
  Atom DesktopWidgetType();
  void CreateInputContext();
  // The desktop picture under the window at its current place, or null.
  cairo_surface_t* DesktopUnder(int width, int height);

  X11WindowSystem& system_;
  Display* display_;
  WindowHandler& handler_;
  Window xid_;
  XGCPtr gc_;
  XICPtr ic_;
  bool overTheSpot_ = false;
  WinRect textInputRect_;
  bool alpha_;
  bool wantsAlpha_;
  uint32_t backdrop_ = kDefaultOpaqueBackdrop;
  WinRect bounds_;  // as known: requested, then confirmed by the server
  // What was asked last: a report from before that request may set bounds_
  // back to the old geometry, which must not stop the same request again.
  WinRect requested_;
  WinRect reported_;  // as last told to the handler
  WindowLayer layer_;
  WindowParams params_;
  bool acceptsFocus_;
  bool visible_ = false;
  bool mapped_ = false;
  bool focused_ = false;
  bool focusOnMap_ = false;
  bool desktopWidget_ = false;
  WinRect exposed_;
  X11BackBuffer buffer_;
  // While the window blends itself: what is pushed instead of the back
  // buffer, and the desktop picture under the window with what it was taken
  // for (place and size, picture generation, backdrop for the parts beyond).
  X11BackBuffer blended_;
  CairoSurfacePtr desktop_;
  bool desktopTaken_ = false;
  WinRect desktopArea_;
  uint64_t desktopGeneration_ = 0;
  uint32_t desktopBackdrop_ = 0;
  // While the window blends itself: its transparent corners left out.
  X11CornerShape corners_;
};

}  // namespace vr
