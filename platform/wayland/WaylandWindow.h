#pragma once
#include <wayland-client.h>

#include <chrono>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/CairoPtr.h"
#include "platform/NativeWindow.h"
#include "platform/WindowEvent.h"
#include "platform/wayland/WaylandShmBuffer.h"

struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zwlr_layer_surface_v1;

namespace vr {

class WaylandWindowSystem;

// One window on a Wayland compositor. Its wl_surface and role exist while it
// is shown: a layer surface on the bottom layer for the desktop widget (the
// margins from the output's top-left corner are its place) and for tool
// windows (the top layer for those kept above), an xdg_popup for
// menus and tool tips that have an owner, an xdg_toplevel otherwise. A role
// cannot change on a surface, so a change of kind makes the surface anew.
// Frames are copied from the back buffer into a free shared-memory buffer
// when the compositor is ready for one (frame callbacks while frames come
// quickly), and only what was presented is committed: an idle window
// commits nothing.
class WaylandWindow final : public NativeWindow {
 public:
  WaylandWindow(WaylandWindowSystem& system, uint64_t id, const WindowParams& params,
                WindowHandler& handler);
  ~WaylandWindow() override;

  // --- NativeWindow ---
  uint64_t Id() const override { return id_; }
  bool HasAlpha() const override { return true; }
  void SetIcons(const std::vector<IconImage>&) override {}  // desktop files name the icon
  WinRect Bounds() const override { return bounds_; }
  void SetBounds(const WinRect& bounds) override;
  void Show(bool activate) override;
  void Hide() override;
  bool IsVisible() const override { return visible_; }
  void SetTitle(const std::string& utf8) override;
  void SetLayer(WindowLayer layer) override;
  void BringToFront() override {}  // only the compositor raises windows
  [[nodiscard]] bool BeginMoveDrag(WinPoint screenPos, MouseButton button) override;
  void SetDesktopWidget(bool on) override;
  void SetBlurBehind(bool) override {}
  void TakeKeyboardFocus() override {}  // only the compositor gives focus
  bool HasKeyboardFocus() const override { return focused_; }
  void SetCapture() override { capture_ = true; }
  void ReleaseCapture() override { capture_ = false; }
  bool HasCapture() const override { return capture_; }
  void SetCursor(PointerShape shape) override;
  void SetTextInputRect(const WinRect& caret) override;
  cairo_surface_t* BackBuffer() override;
  void Present(const WinRect& rect) override;
  void SetOpaqueBackdrop(uint32_t) override {}  // the compositor blends

  // --- Seen by the window system ---
  WindowHandler& Handler() { return handler_; }
  PointerShape Cursor() const { return cursor_; }
  const WinRect& TextInputRect() const { return textInputRect_; }
  void SetFocused(bool focused) { focused_ = focused; }
  bool IsLayerSurface() const { return layerSurface_ != nullptr; }
  xdg_surface* XdgSurface() const { return xdgSurface_; }
  // Where the compositor has the surface's top-left corner, in our pixels:
  // what its pointer coordinates are relative to. While the widget is moved
  // by its margins this trails Bounds() until the compositor has taken the
  // new margins; adding the pointer's surface coordinates to Bounds() instead
  // would count each step of a drag twice.
  WinPoint PointerOrigin() const;
  zwlr_layer_surface_v1* LayerSurface() const { return layerSurface_; }

 private:
  void Map();
  void Unmap();
  void MapLayerSurface();
  void MapPopup(WaylandWindow& owner);
  void MapToplevel();
  void PlaceLayerSurface();
  void Configured();
  // Sends the back buffer when the compositor is ready for a frame.
  void CommitIfReady();
  void Commit();
  // Commits the surface; when its margins changed, asks the compositor to
  // say when it has taken them (a sync after the commit).
  void CommitSurface();
  static void OnPlaced(void* data, wl_callback* callback, uint32_t);
  WaylandShmBuffer* FreeBuffer(int width, int height);
  void Queue(WindowEventType type);
  // Compositor units of `pixels` of ours, rounded up.
  int Units(int pixels) const;

  static void OnFrameDone(void* data, wl_callback* callback, uint32_t time);

  WaylandWindowSystem& system_;
  WindowHandler& handler_;
  uint64_t id_;
  WinRect bounds_;
  WindowKind kind_;
  WindowLayer layer_;
  uint64_t owner_;
  bool acceptsFocus_;
  std::string title_;
  std::string appId_;
  bool desktopWidget_ = false;
  bool visible_ = false;
  bool focused_ = false;
  bool capture_ = false;
  PointerShape cursor_ = PointerShape::kArrow;
  WinRect textInputRect_;

  wl_surface* surface_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  xdg_popup* popup_ = nullptr;
  zwlr_layer_surface_v1* layerSurface_ = nullptr;
  wl_callback* frame_ = nullptr;
  bool configured_ = false;
  bool shownReported_ = false;
  bool dirty_ = false;  // the back buffer holds a frame not sent yet
  WinRect damage_;
  std::chrono::steady_clock::time_point lastCommit_{};

  // The layer surface's place as the margins last set it, and as the
  // compositor last confirmed it; syncs in flight carry the places not yet
  // confirmed, oldest first.
  WinPoint placed_;
  WinPoint confirmed_;
  bool placeChanged_ = false;
  struct PlaceSync {
    WaylandWindow* window;
    wl_callback* callback;
    WinPoint at;
  };
  std::list<PlaceSync> placeSyncs_;

  CairoSurfacePtr back_;
  std::vector<std::unique_ptr<WaylandShmBuffer>> buffers_;
};

}  // namespace vr
