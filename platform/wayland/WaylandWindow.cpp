#include "platform/wayland/WaylandWindow.h"

#include <linux/input-event-codes.h>

#include <cstring>

#include "platform/wayland/WaylandWindowSystem.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace vr {
namespace {

// More buffers than this means the compositor holds frames it never gives
// back; we then wait for a release instead of growing.
constexpr size_t kMaxBuffers = 3;
// A frame this soon after the previous one is paced by a frame callback.
constexpr std::chrono::milliseconds kPacedWithin(100);

}  // namespace

WaylandWindow::WaylandWindow(WaylandWindowSystem& system, uint64_t id, const WindowParams& params,
                             WindowHandler& handler)
    : system_(system),
      handler_(handler),
      id_(id),
      bounds_(params.bounds),
      kind_(params.kind),
      layer_(params.layer),
      owner_(params.owner),
      acceptsFocus_(params.acceptsFocus),
      title_(params.title ? params.title : ""),
      appId_(params.resourceName ? params.resourceName : "veskorili") {}

WaylandWindow::~WaylandWindow() {
  Unmap();
  system_.Forget(this);
  system_.Flush();
}

void WaylandWindow::Queue(WindowEventType type) {
  WindowEvent e;
  e.type = type;
  e.bounds = bounds_;
  system_.Queue(id_, e);
}

// --- Placement and visibility ------------------------------------------------------

void WaylandWindow::SetBounds(const WinRect& bounds) {
  const WinRect old = bounds_;
  if (bounds == old) return;
  bounds_ = bounds;
  const bool moved = bounds.left != old.left || bounds.top != old.top;
  const bool resized = bounds.Width() != old.Width() || bounds.Height() != old.Height();
  if (moved) Queue(WindowEventType::kMoved);
  if (resized) {
    Queue(WindowEventType::kResized);
    if (visible_) {
      WindowEvent expose;
      expose.type = WindowEventType::kExpose;
      expose.rect = WinRect{0, 0, bounds.Width(), bounds.Height()};
      system_.Queue(id_, expose);
    }
  }
  if (layerSurface_) {
    PlaceLayerSurface();
    // A pure move needs no new frame: the margins take effect on commit.
    if (!resized) CommitSurface();
  } else if (popup_ && moved) {
    // Pop-ups are placed when made; a move places them anew.
    Unmap();
    Map();
  }
}

void WaylandWindow::Show(bool) {
  if (visible_) return;
  visible_ = true;
  Map();
}

void WaylandWindow::Hide() {
  if (!visible_) return;
  visible_ = false;
  Unmap();
  Queue(WindowEventType::kHidden);
}

void WaylandWindow::SetTitle(const std::string& utf8) {
  title_ = utf8;
  if (toplevel_) xdg_toplevel_set_title(toplevel_, title_.c_str());
}

void WaylandWindow::SetLayer(WindowLayer layer) {
  // Kept for a later mapping only: the desktop widget stays on the bottom
  // layer (a raise to the front would only flicker it), a tool window on the
  // layer it was shown on, and the compositor alone stacks toplevels.
  layer_ = layer;
}

bool WaylandWindow::BeginMoveDrag(WinPoint, MouseButton) {
  // A layer surface is moved by its margins, which the caller changes while
  // the button is held.
  if (!toplevel_) return false;
  xdg_toplevel_move(toplevel_, system_.Seat(), system_.InputSerial());
  return true;
}

void WaylandWindow::SetDesktopWidget(bool on) {
  if (desktopWidget_ == on) return;
  desktopWidget_ = on;
  if (visible_) {
    Unmap();
    Map();
  }
}

void WaylandWindow::SetCursor(PointerShape shape) {
  if (cursor_ == shape) return;
  cursor_ = shape;
  system_.CursorChanged(this);
}

void WaylandWindow::SetTextInputRect(const WinRect& caret) {
  if (caret == textInputRect_) return;
  textInputRect_ = caret;
  system_.TextInputRectChanged(this);
}

// --- Surfaces and roles ------------------------------------------------------------

void WaylandWindow::Map() {
  surface_ = wl_compositor_create_surface(system_.Compositor());
  system_.Register(this, surface_);
  if (system_.BufferScale() > 1) wl_surface_set_buffer_scale(surface_, system_.BufferScale());
  WaylandWindow* owner = owner_ ? system_.Find(owner_) : nullptr;
  const bool popupKind = kind_ == WindowKind::kPopupMenu || kind_ == WindowKind::kTooltip;
  // Tool windows (the day's detail beside the widget, the reminder) must
  // stand where they are put, which only a layer surface can.
  if (desktopWidget_ || kind_ == WindowKind::kUtility) {
    MapLayerSurface();
  } else if (popupKind && owner && (owner->XdgSurface() || owner->LayerSurface())) {
    MapPopup(*owner);
  } else {
    MapToplevel();
  }
  if (kind_ == WindowKind::kTooltip) {
    // Tool tips never take the pointer: an empty input region.
    wl_region* none = wl_compositor_create_region(system_.Compositor());
    wl_surface_set_input_region(surface_, none);
    wl_region_destroy(none);
  }
  // The first commit carries no buffer; the compositor answers with a
  // configure, after which frames may be attached.
  wl_surface_commit(surface_);
  system_.Flush();
}

void WaylandWindow::MapLayerSurface() {
  const auto [output, area] = system_.OutputAt({bounds_.left, bounds_.top});
  layerSurface_ = zwlr_layer_shell_v1_get_layer_surface(
      system_.LayerShell(), surface_, output,
      !desktopWidget_ && layer_ == WindowLayer::kAbove ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                                       : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM,
      appId_.c_str());
  static const zwlr_layer_surface_v1_listener kListener = {
      [](void* d, zwlr_layer_surface_v1* s, uint32_t serial, uint32_t, uint32_t) {
        zwlr_layer_surface_v1_ack_configure(s, serial);
        static_cast<WaylandWindow*>(d)->Configured();
      },
      [](void* d, zwlr_layer_surface_v1*) {
        // The compositor will not show it any more (its output went away):
        // made anew on the next Show.
        auto* w = static_cast<WaylandWindow*>(d);
        w->Unmap();
        w->visible_ = false;
        w->Queue(WindowEventType::kHidden);
      }};
  zwlr_layer_surface_v1_add_listener(layerSurface_, &kListener, this);
  zwlr_layer_surface_v1_set_anchor(
      layerSurface_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  // No exclusive zone: windows may cover the widget, it pushes none aside.
  zwlr_layer_surface_v1_set_exclusive_zone(layerSurface_, 0);
  // Keyboard focus when clicked (notes, search), never taken by itself.
  if (acceptsFocus_ && system_.LayerShellVersion() >= 4)
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layerSurface_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
  PlaceLayerSurface();
}

void WaylandWindow::PlaceLayerSurface() {
  const auto [output, area] = system_.OutputAt({bounds_.left, bounds_.top});
  (void)output;
  const int s = system_.BufferScale();
  zwlr_layer_surface_v1_set_size(layerSurface_, static_cast<uint32_t>(Units(bounds_.Width())),
                                 static_cast<uint32_t>(Units(bounds_.Height())));
  const int top = (bounds_.top - area.top) / s, left = (bounds_.left - area.left) / s;
  zwlr_layer_surface_v1_set_margin(layerSurface_, top, 0, 0, left);
  const WinPoint at{area.left + left * s, area.top + top * s};
  if (!configured_ && !shownReported_) {
    confirmed_ = at;  // not on screen yet: nothing trails
    placeChanged_ = false;
  } else {
    placeChanged_ = placeChanged_ || at != placed_;
  }
  placed_ = at;
}

WinPoint WaylandWindow::PointerOrigin() const {
  if (layerSurface_) return confirmed_;
  return {bounds_.left, bounds_.top};
}

void WaylandWindow::CommitSurface() {
  wl_surface_commit(surface_);
  if (!layerSurface_ || !placeChanged_) return;
  placeChanged_ = false;
  // The compositor handles requests in order: once this sync is answered,
  // the commit before it was taken, and pointer events after it are
  // relative to the new place.
  placeSyncs_.push_back({this, wl_display_sync(system_.Display()), placed_});
  static const wl_callback_listener kPlaced = {&WaylandWindow::OnPlaced};
  wl_callback_add_listener(placeSyncs_.back().callback, &kPlaced, &placeSyncs_.back());
}

void WaylandWindow::OnPlaced(void* data, wl_callback* callback, uint32_t) {
  auto* sync = static_cast<PlaceSync*>(data);
  WaylandWindow* self = sync->window;
  wl_callback_destroy(callback);
  self->confirmed_ = sync->at;
  // Answered in the order asked: this is the oldest.
  self->placeSyncs_.pop_front();
}

void WaylandWindow::MapPopup(WaylandWindow& owner) {
  xdgSurface_ = xdg_wm_base_get_xdg_surface(system_.WmBase(), surface_);
  xdg_positioner* positioner = xdg_wm_base_create_positioner(system_.WmBase());
  xdg_positioner_set_size(positioner, std::max(1, Units(bounds_.Width())),
                          std::max(1, Units(bounds_.Height())));
  const WinRect ob = owner.Bounds();
  const int s = system_.BufferScale();
  xdg_positioner_set_anchor_rect(positioner, (bounds_.left - ob.left) / s,
                                 (bounds_.top - ob.top) / s, 1, 1);
  xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_constraint_adjustment(positioner,
                                           XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
  popup_ = xdg_surface_get_popup(xdgSurface_, owner.XdgSurface(), positioner);
  xdg_positioner_destroy(positioner);
  if (owner.LayerSurface()) zwlr_layer_surface_v1_get_popup(owner.LayerSurface(), popup_);
  static const xdg_surface_listener kSurface = {[](void* d, xdg_surface* s, uint32_t serial) {
    xdg_surface_ack_configure(s, serial);
    static_cast<WaylandWindow*>(d)->Configured();
  }};
  xdg_surface_add_listener(xdgSurface_, &kSurface, this);
  static const xdg_popup_listener kPopup = {
      [](void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {},
      [](void* d, xdg_popup*) {
        // Dismissed by the compositor (a click elsewhere): the menu closes
        // as when it loses the capture.
        static_cast<WaylandWindow*>(d)->Queue(WindowEventType::kCaptureLost);
        static_cast<WaylandWindow*>(d)->Queue(WindowEventType::kDeactivate);
      },
      [](void*, xdg_popup*, uint32_t) {}};
  xdg_popup_add_listener(popup_, &kPopup, this);
  if (kind_ == WindowKind::kPopupMenu && system_.InputSerial())
    xdg_popup_grab(popup_, system_.Seat(), system_.InputSerial());
}

void WaylandWindow::MapToplevel() {
  xdgSurface_ = xdg_wm_base_get_xdg_surface(system_.WmBase(), surface_);
  static const xdg_surface_listener kSurface = {[](void* d, xdg_surface* s, uint32_t serial) {
    xdg_surface_ack_configure(s, serial);
    static_cast<WaylandWindow*>(d)->Configured();
  }};
  xdg_surface_add_listener(xdgSurface_, &kSurface, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  static const xdg_toplevel_listener kToplevel = {
      [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
      [](void* d, xdg_toplevel*) {
        static_cast<WaylandWindow*>(d)->Queue(WindowEventType::kCloseRequest);
      },
      [](void*, xdg_toplevel*, int32_t, int32_t) {}, [](void*, xdg_toplevel*, wl_array*) {}};
  xdg_toplevel_add_listener(toplevel_, &kToplevel, this);
  xdg_toplevel_set_title(toplevel_, title_.c_str());
  xdg_toplevel_set_app_id(toplevel_, appId_.c_str());
  WaylandWindow* owner = owner_ ? system_.Find(owner_) : nullptr;
  if (owner && owner->toplevel_) xdg_toplevel_set_parent(toplevel_, owner->toplevel_);
  // Our windows draw their own frame at the size they chose: a fixed size
  // also tells tiling compositors to let them float.
  xdg_toplevel_set_min_size(toplevel_, Units(bounds_.Width()), Units(bounds_.Height()));
  xdg_toplevel_set_max_size(toplevel_, Units(bounds_.Width()), Units(bounds_.Height()));
}

void WaylandWindow::Unmap() {
  if (frame_) wl_callback_destroy(frame_);
  frame_ = nullptr;
  for (PlaceSync& sync : placeSyncs_) wl_callback_destroy(sync.callback);
  placeSyncs_.clear();
  placeChanged_ = false;
  if (popup_) xdg_popup_destroy(popup_);
  if (toplevel_) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
  if (layerSurface_) zwlr_layer_surface_v1_destroy(layerSurface_);
  popup_ = nullptr;
  toplevel_ = nullptr;
  xdgSurface_ = nullptr;
  layerSurface_ = nullptr;
  if (surface_) {
    system_.Unregister(surface_);
    wl_surface_destroy(surface_);
  }
  surface_ = nullptr;
  configured_ = false;
  shownReported_ = false;
  focused_ = false;
}

void WaylandWindow::Configured() {
  configured_ = true;
  if (!shownReported_) {
    shownReported_ = true;
    Queue(WindowEventType::kShown);
    WindowEvent expose;
    expose.type = WindowEventType::kExpose;
    expose.rect = WinRect{0, 0, bounds_.Width(), bounds_.Height()};
    system_.Queue(id_, expose);
  }
  CommitIfReady();
}

// --- Pixels ------------------------------------------------------------------------

int WaylandWindow::Units(int pixels) const {
  const int s = system_.BufferScale();
  return (pixels + s - 1) / s;
}

cairo_surface_t* WaylandWindow::BackBuffer() {
  // A buffer's size must be a whole number of compositor units.
  const int w = std::max(1, Units(bounds_.Width())) * system_.BufferScale();
  const int h = std::max(1, Units(bounds_.Height())) * system_.BufferScale();
  if (!back_ || cairo_image_surface_get_width(back_.get()) != w ||
      cairo_image_surface_get_height(back_.get()) != h)
    back_ = MakeArgbSurface(w, h);
  return back_.get();
}

void WaylandWindow::Present(const WinRect& rect) {
  if (!back_) return;
  damage_ = WinRect::Union(damage_, rect);
  dirty_ = true;
  CommitIfReady();
}

void WaylandWindow::CommitIfReady() {
  if (!surface_ || !configured_ || frame_ || !dirty_) return;
  Commit();
}

WaylandShmBuffer* WaylandWindow::FreeBuffer(int width, int height) {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (!(*it)->Busy() && ((*it)->Width() != width || (*it)->Height() != height))
      it = buffers_.erase(it);  // an old size
    else
      ++it;
  }
  for (auto& b : buffers_)
    if (!b->Busy()) return b.get();
  if (buffers_.size() >= kMaxBuffers) return nullptr;
  WaylandShmBuffer* made = WaylandShmBuffer::Create(system_.Shm(), width, height);
  if (made) buffers_.emplace_back(made);
  return made;
}

void WaylandWindow::Commit() {
  cairo_surface_flush(back_.get());
  const int w = cairo_image_surface_get_width(back_.get());
  const int h = cairo_image_surface_get_height(back_.get());
  WaylandShmBuffer* buffer = FreeBuffer(w, h);
  if (!buffer) return;  // every buffer is on screen: tried again on the next frame
  // The whole frame goes into the buffer (it may hold an older one); only
  // the damage is announced, so the compositor repaints only that.
  const int stride = cairo_image_surface_get_stride(back_.get());
  const uint8_t* src = cairo_image_surface_get_data(back_.get());
  for (int y = 0; y < h; ++y)
    std::memcpy(buffer->Pixels() + static_cast<size_t>(y) * static_cast<size_t>(buffer->Stride()),
                src + static_cast<size_t>(y) * static_cast<size_t>(stride),
                static_cast<size_t>(buffer->Stride()));
  buffer->MarkBusy();
  wl_surface_attach(surface_, buffer->Buffer(), 0, 0);
  const WinRect d = WinRect::Intersect(damage_, WinRect{0, 0, w, h});
  wl_surface_damage_buffer(surface_, d.left, d.top, d.Width(), d.Height());
  // Frames in quick succession (a drag, an animation) wait for the
  // compositor's frame callback; a lone frame (the clock's tick) asks for
  // none, so an idle widget is not woken a second time for each.
  const auto now = std::chrono::steady_clock::now();
  if (now - lastCommit_ < kPacedWithin) {
    frame_ = wl_surface_frame(surface_);
    static const wl_callback_listener kFrame = {&WaylandWindow::OnFrameDone};
    wl_callback_add_listener(frame_, &kFrame, this);
  }
  lastCommit_ = now;
  CommitSurface();
  damage_ = WinRect{};
  dirty_ = false;
}

void WaylandWindow::OnFrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* self = static_cast<WaylandWindow*>(data);
  wl_callback_destroy(callback);
  self->frame_ = nullptr;
  self->CommitIfReady();
}

}  // namespace vr
