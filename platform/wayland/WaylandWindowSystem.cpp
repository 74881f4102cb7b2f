/*
 * The Wayland half of the window system: it connects to the compositor, binds the globals it needs
 * and turns seat, pointer, keyboard and text-input events into WindowEvents queued under window
 * ids. Protocol callbacks only queue. DispatchOne lets libwayland dispatch pending protocol
 * events, then hands one queued event to the handler of the window found by id, so an event for a
 * window forgotten in between is dropped. Windows are found by id in windows_ (from CreateWindow
 * until Forget) and by wl_surface in surfaces_ (between Register and Unregister). Pointer,
 * keyboard and text-input focus are held as raw window pointers, which Unregister and Forget
 * clear, and compositor coordinates are scaled by bufferScale_, the densest output scale seen at
 * Bind.
 */
#include "platform/wayland/WaylandWindowSystem.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Utf8.h"
#include "platform/wayland/WaylandGlobals.h"
#include "platform/wayland/WaylandWindow.h"
#include "relative-pointer-unstable-v1-client.h"
#include "text-input-unstable-v3-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace vr {
namespace {

// Surface units of one wheel notch: what libinput reports for a click of
// the wheel, and what wlroots and KWin send.
constexpr double kUnitsPerNotch = 10.0;
// The wheel delta of one notch in our events: a notch of 10 surface units becomes 10 * 120 / 10 =
// 120 in PointerAxis.
constexpr int kDeltaPerNotch = 120;

// Side and extra buttons map to kNone, which PointerButton drops, so they never change buttons_.
MouseButton ButtonOf(uint32_t code) {
  switch (code) {
    case BTN_LEFT:
      return MouseButton::kLeft;
    case BTN_RIGHT:
      return MouseButton::kRight;
    case BTN_MIDDLE:
      return MouseButton::kMiddle;
    default:
      return MouseButton::kNone;
  }
}

// An event with nothing but its type, for focus and display changes that carry no position.
WindowEvent EventOf(WindowEventType type) {
  WindowEvent e;
  e.type = type;
  return e;
}

// xdg_wm_base requires a pong for each ping, or the compositor may treat the client as
// unresponsive.
void OnWmPing(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {&OnWmPing};

}  // namespace

// Gives null when no compositor answers or Bind finds a global missing; on that path the
// unique_ptr's destructor releases what Bind had bound and disconnects.
std::unique_ptr<WaylandWindowSystem> WaylandWindowSystem::Open() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return nullptr;
  std::unique_ptr<WaylandWindowSystem> system(new WaylandWindowSystem(display));
  if (!system->Bind()) return nullptr;
  return system;
}

WaylandWindowSystem::WaylandWindowSystem(wl_display* display)
    : display_(display), clicks_(DoubleClickTime()), loop_(this, time_) {}

// Repeat stops first so no timer is left that refers to this; objects made from a global go before
// it, and the display disconnects last.
WaylandWindowSystem::~WaylandWindowSystem() {
  StopRepeat();
  if (cursorSurface_) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
  if (textInput_) zwp_text_input_v3_destroy(textInput_);
  if (textInputManager_) zwp_text_input_manager_v3_destroy(textInputManager_);
  if (relativePointer_) zwp_relative_pointer_v1_destroy(relativePointer_);
  if (relativeManager_) zwp_relative_pointer_manager_v1_destroy(relativeManager_);
  if (dataDeviceManager_) wl_data_device_manager_destroy(dataDeviceManager_);
  if (pointer_) wl_pointer_release(pointer_);
  if (keyboard_) wl_keyboard_release(keyboard_);
  if (seat_) wl_seat_destroy(seat_);
  for (auto& o : outputs_) wl_output_destroy(o->output);
  if (layerShell_) zwlr_layer_shell_v1_destroy(layerShell_);
  if (wmBase_) xdg_wm_base_destroy(wmBase_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

bool WaylandWindowSystem::Bind() {
  registry_ = wl_display_get_registry(display_);
  static const wl_registry_listener kListener = {&OnGlobal, &OnGlobalRemove};
  wl_registry_add_listener(registry_, &kListener, this);
  // The first round trip announces the globals, the second their first
  // events (output modes, seat capabilities, the keymap).
  if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) return false;
  // offered_ holds every interface name OnGlobal saw during the round trips.
  const std::vector<std::string> missing = MissingWaylandGlobals(offered_);
  if (!missing.empty()) {
    // Said once: the program goes on with the X11 path (XWayland), and
    // whoever wonders why finds the reason here.
    std::string names;
    // Joins the names with ", " and no leading separator, as in "a, b".
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    std::fprintf(stderr, "veskorili: the Wayland compositor lacks %s\n", names.c_str());
    return false;
  }
  // Outputs that change their scale later keep this density (sharp on the
  // densest, scaled down by the compositor elsewhere).
  for (const auto& o : outputs_) bufferScale_ = std::max(bufferScale_, o->scale);
  const char* themeName = std::getenv("XCURSOR_THEME");
  const char* sizeText = std::getenv("XCURSOR_SIZE");
  // A size that is unset, not a number or not positive falls back to 24; a null theme name lets
  // libwayland-cursor use its default theme.
  const int size = sizeText && std::atoi(sizeText) > 0 ? std::atoi(sizeText) : 24;
  // May stay null; ApplyCursor then does nothing.
  cursorTheme_ = wl_cursor_theme_load(themeName, size, shm_);
  // Needs seat_ and the text-input manager, both bound by the round trips above.
  BindTextInput();
  // One surface carries every cursor image ApplyCursor sets.
  cursorSurface_ = wl_compositor_create_surface(compositor_);
  return true;
}

void WaylandWindowSystem::OnGlobal(void* data, wl_registry* registry, uint32_t name,
                                   const char* iface, uint32_t version) {
  auto* self = static_cast<WaylandWindowSystem*>(data);
  self->offered_.emplace_back(iface);
  // Binds at the lower of the offered version and the highest one this code handles: a
  // wl_compositor offered at 6 is bound at 4.
  auto bind = [&](const wl_interface* i, uint32_t most) {
    return wl_registry_bind(registry, name, i, std::min(version, most));
  };
  if (std::strcmp(iface, wl_compositor_interface.name) == 0) {
    self->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(iface, wl_shm_interface.name) == 0) {
    self->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(iface, xdg_wm_base_interface.name) == 0) {
    self->wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
    xdg_wm_base_add_listener(self->wmBase_, &kWmBaseListener, self);
  } else if (std::strcmp(iface, zwlr_layer_shell_v1_interface.name) == 0) {
    // Kept so later requests can tell which layer-shell version was negotiated.
    self->layerShellVersion_ = std::min(version, 4u);
    self->layerShell_ = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
  } else if (std::strcmp(iface, zwp_text_input_manager_v3_interface.name) == 0) {
    self->textInputManager_ =
        static_cast<zwp_text_input_manager_v3*>(bind(&zwp_text_input_manager_v3_interface, 1));
  } else if (std::strcmp(iface, wl_data_device_manager_interface.name) == 0) {
    self->dataDeviceManager_ =
        static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
  } else if (std::strcmp(iface, zwp_relative_pointer_manager_v1_interface.name) == 0) {
    self->relativeManager_ = static_cast<zwp_relative_pointer_manager_v1*>(
        bind(&zwp_relative_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(iface, wl_seat_interface.name) == 0 && !self->seat_) {
    self->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    static const wl_seat_listener kSeat = {&OnSeatCapabilities,
                                           [](void*, wl_seat*, const char*) {}};
    wl_seat_add_listener(self->seat_, &kSeat, self);
  } else if (std::strcmp(iface, wl_output_interface.name) == 0) {
    auto out = std::make_unique<Output>();
    out->name = name;
    out->output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
    // Geometry gives the output's position, the current mode its size, and a scale of zero or less
    // counts as 1.
    static const wl_output_listener kOutput = {
        [](void* d, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
           const char*, int32_t) {
          auto* o = static_cast<Output*>(d);
          o->x = x;
          o->y = y;
        },
        [](void* d, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
          auto* o = static_cast<Output*>(d);
          if (flags & WL_OUTPUT_MODE_CURRENT) {
            o->width = w;
            o->height = h;
          }
        },
        [](void*, wl_output*) {},
        [](void* d, wl_output*, int32_t factor) {
          static_cast<Output*>(d)->scale = factor > 0 ? factor : 1;
        },
        [](void*, wl_output*, const char*) {},
        [](void*, wl_output*, const char*) {}};
    wl_output_add_listener(out->output, &kOutput, out.get());
    self->outputs_.push_back(std::move(out));
    // A new output changes the monitor list; during Bind windows_ is still empty, so nothing is
    // queued then.
    for (auto& [id, w] : self->windows_) self->Queue(id, EventOf(WindowEventType::kDisplayChanged));
  }
}

// Only outputs are handled; a removed global that is not an output is ignored.
void WaylandWindowSystem::OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
  auto* self = static_cast<WaylandWindowSystem*>(data);
  for (auto it = self->outputs_.begin(); it != self->outputs_.end(); ++it) {
    if ((*it)->name != name) continue;
    wl_output_destroy((*it)->output);
    // The loop returns right after the erase, so the erased iterator is never advanced.
    self->outputs_.erase(it);
    for (auto& [id, w] : self->windows_) self->Queue(id, EventOf(WindowEventType::kDisplayChanged));
    return;
  }
}

void WaylandWindowSystem::OnSeatCapabilities(void* data, wl_seat* seat, uint32_t caps) {
  auto* self = static_cast<WaylandWindowSystem*>(data);
  // Capabilities can arrive more than once; the pointer is made only if none exists yet.
  if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self->pointer_) {
    self->pointer_ = wl_seat_get_pointer(seat);
    static const wl_pointer_listener kPointer = {
        [](void* d, wl_pointer*, uint32_t serial, wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
          static_cast<WaylandWindowSystem*>(d)->PointerEnter(serial, s, x, y);
        },
        [](void* d, wl_pointer*, uint32_t, wl_surface* s) {
          static_cast<WaylandWindowSystem*>(d)->PointerLeave(s);
        },
        [](void* d, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
          static_cast<WaylandWindowSystem*>(d)->PointerMotion(x, y);
        },
        [](void* d, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
          static_cast<WaylandWindowSystem*>(d)->PointerButton(serial, button, state);
        },
        [](void* d, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
          static_cast<WaylandWindowSystem*>(d)->PointerAxis(axis, value);
        },
        [](void*, wl_pointer*) {},
        [](void*, wl_pointer*, uint32_t) {},
        [](void*, wl_pointer*, uint32_t, uint32_t) {},
        [](void*, wl_pointer*, uint32_t, int32_t) {},
        [](void*, wl_pointer*, uint32_t, int32_t) {}};
    wl_pointer_add_listener(self->pointer_, &kPointer, self);
    // Announced before the seat (sway, KWin): the relative pointer comes
    // with the pointer; otherwise drags use the confirmed place alone.
    if (self->relativeManager_) {
      self->relativePointer_ = zwp_relative_pointer_manager_v1_get_relative_pointer(
          self->relativeManager_, self->pointer_);
      static const zwp_relative_pointer_v1_listener kRelative = {
          [](void* d, zwp_relative_pointer_v1*, uint32_t, uint32_t, wl_fixed_t dx, wl_fixed_t dy,
             wl_fixed_t,
             wl_fixed_t) { static_cast<WaylandWindowSystem*>(d)->PointerMovedBy(dx, dy); }};
      zwp_relative_pointer_v1_add_listener(self->relativePointer_, &kRelative, self);
    }
  }
  // A device that went away (a virtual one, an unplugged mouse) takes its
  // capability along; a new one brings it back.
  if (!(caps & WL_SEAT_CAPABILITY_POINTER) && self->pointer_) {
    if (self->relativePointer_) zwp_relative_pointer_v1_destroy(self->relativePointer_);
    self->relativePointer_ = nullptr;
    // A drag held on a layer surface cannot go on without a pointer, and no release will come for
    // the held buttons.
    self->heldOnLayer_ = false;
    wl_pointer_release(self->pointer_);
    self->pointer_ = nullptr;
    self->pointerWindow_ = nullptr;
    self->buttons_ = 0;
  }
  if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && self->keyboard_) {
    // The focused window first gets its deactivate and focus-out events, and any repeat stops.
    self->KeyboardLeave();
    wl_keyboard_release(self->keyboard_);
    self->keyboard_ = nullptr;
  }
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !self->keyboard_) {
    self->keyboard_ = wl_seat_get_keyboard(seat);
    static const wl_keyboard_listener kKeyboard = {
        [](void* d, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
          auto* s = static_cast<WaylandWindowSystem*>(d);
          if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
            // The fd is closed on every path, including formats other than XKB and a failed mmap.
            void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
              // The text ends in a NUL within `size`.
              s->keys_.SetKeymap(static_cast<const char*>(map));
              munmap(map, size);
            }
          }
          close(fd);
        },
        [](void* d, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*) {
          static_cast<WaylandWindowSystem*>(d)->KeyboardEnter(serial, surface);
        },
        [](void* d, wl_keyboard*, uint32_t, wl_surface*) {
          static_cast<WaylandWindowSystem*>(d)->KeyboardLeave();
        },
        [](void* d, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
          static_cast<WaylandWindowSystem*>(d)->KeyboardKey(serial, key, state);
        },
        [](void* d, wl_keyboard*, uint32_t, uint32_t dep, uint32_t lat, uint32_t lock,
           uint32_t group) {
          // Modifier state is kept by keys_ and read back by PointerEvent and KeyEvents.
          static_cast<WaylandWindowSystem*>(d)->keys_.SetModifiers(dep, lat, lock, group);
        },
        [](void* d, wl_keyboard*, int32_t rate, int32_t delay) {
          auto* s = static_cast<WaylandWindowSystem*>(d);
          // Stored for StartRepeat: a rate of zero or less turns repeating off there.
          s->repeatRate_ = rate;
          s->repeatDelay_ = delay;
        }};
    wl_keyboard_add_listener(self->keyboard_, &kKeyboard, self);
  }
}

// --- Screen ------------------------------------------------------------------------

std::vector<MonitorInfo> WaylandWindowSystem::Monitors() {
  // Outputs whose current mode has not arrived yet are skipped; the first listed output is marked
  // true, and the same rectangle fills both areas.
  std::vector<MonitorInfo> monitors;
  for (const auto& o : outputs_) {
    if (o->width <= 0 || o->height <= 0) continue;
    const WinRect area = o->Area(bufferScale_);
    monitors.push_back({area, area, monitors.empty()});
  }
  if (monitors.empty()) {
    // Without any sized output a 1280 by 800 screen is reported so callers always get one monitor.
    const WinRect area = WinRect::FromXYWH(0, 0, 1280, 800);
    monitors.push_back({area, area, true});
  }
  return monitors;
}

// Returns the output containing p, else the first output, else null with a 1280 by 800 rectangle.
std::pair<wl_output*, WinRect> WaylandWindowSystem::OutputAt(WinPoint p) const {
  std::pair<wl_output*, WinRect> first{nullptr, WinRect::FromXYWH(0, 0, 1280, 800)};
  for (const auto& o : outputs_) {
    const WinRect area = o->Area(bufferScale_);
    if (area.Contains(p)) return {o->output, area};
    if (!first.first) first = {o->output, area};
  }
  return first;
}

std::optional<double> WaylandWindowSystem::DesktopDpi() {
  // Scale 2 gives 192; at scale 1 no value is returned.
  if (bufferScale_ <= 1) return std::nullopt;
  return 96.0 * bufferScale_;
}

// --- Windows -----------------------------------------------------------------------

std::unique_ptr<NativeWindow> WaylandWindowSystem::CreateWindow(const WindowParams& params,
                                                                WindowHandler& handler) {
  // Ids come from nextId_ and are not reused; windows_ holds a pointer the caller's unique_ptr
  // owns until Forget removes it.
  auto window = std::make_unique<WaylandWindow>(*this, nextId_++, params, handler);
  windows_[window->Id()] = window.get();
  return window;
}

// A surface already present is mapped to the new window.
void WaylandWindowSystem::Register(WaylandWindow* window, wl_surface* surface) {
  surfaces_[surface] = window;
}

// Focus pointers naming the window are cleared so later compositor events cannot reach it; an
// unknown surface changes nothing.
void WaylandWindowSystem::Unregister(wl_surface* surface) {
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end()) return;
  if (pointerWindow_ == it->second) pointerWindow_ = nullptr;
  if (keyboardWindow_ == it->second) {
    keyboardWindow_ = nullptr;
    StopRepeat();
  }
  if (textInputWindow_ == it->second) {
    textInputWindow_ = nullptr;
    textInputOn_ = false;
  }
  surfaces_.erase(it);
}

// Called for a window that goes away; events already queued under its id are dropped by
// DispatchOne because Find no longer finds it.
void WaylandWindowSystem::Forget(WaylandWindow* window) {
  windows_.erase(window->Id());
  if (textInputWindow_ == window) textInputWindow_ = nullptr;
  if (pointerWindow_ == window) pointerWindow_ = nullptr;
  if (keyboardWindow_ == window) {
    keyboardWindow_ = nullptr;
    StopRepeat();
  }
}

WaylandWindow* WaylandWindowSystem::Find(uint64_t id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second;
}

WaylandWindow* WaylandWindowSystem::WindowOf(wl_surface* surface) const {
  auto it = surfaces_.find(surface);
  return it == surfaces_.end() ? nullptr : it->second;
}

// Events are handed out by DispatchOne in the order queued.
void WaylandWindowSystem::Queue(uint64_t window, const WindowEvent& event) {
  queue_.emplace_back(window, event);
}

// --- Loop --------------------------------------------------------------------------

bool WaylandWindowSystem::HasPending() {
  if (!queue_.empty()) return true;
  // prepare_read fails exactly when events wait in the queue; it must be
  // answered by a read or a cancel, and this only looks.
  if (wl_display_prepare_read(display_) != 0) return true;
  wl_display_cancel_read(display_);
  return false;
}

void WaylandWindowSystem::ReadInput() {
  // When prepare fails the events are queued already and DispatchOne dispatches them.
  if (wl_display_prepare_read(display_) != 0) return;  // queued already: dispatched next
  if (wl_display_read_events(display_) != 0) {
    // The compositor went away: nothing more can be shown.
    std::fprintf(stderr, "veskorili: the Wayland connection was lost\n");
    loop_.Quit();
  }
}

bool WaylandWindowSystem::DispatchOne() {
  // Protocol events are dispatched only when no window event waits, and they may queue some; false
  // only when neither kind was there.
  if (queue_.empty() && wl_display_dispatch_pending(display_) <= 0 && queue_.empty()) return false;
  if (queue_.empty()) return true;  // protocol events only (configure, release)
  // The event is copied before the pop because the handler may queue more and change queue_.
  auto [id, event] = queue_.front();
  queue_.pop_front();
  if (WaylandWindow* w = Find(id)) w->Handler().OnWindowEvent(event);
  return true;
}

// --- Pointer -----------------------------------------------------------------------

WindowEvent WaylandWindowSystem::PointerEvent(WindowEventType type) const {
  WindowEvent e;
  e.type = type;
  e.pos = pointerLocal_;
  e.screenPos = pointerScreen_;
  // Held buttons are added to the keyboard modifiers as their ButtonBit values.
  e.mods = keys_.Mods() | buttons_;
  return e;
}

void WaylandWindowSystem::PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x,
                                       wl_fixed_t y) {
  // The enter serial is the one wl_pointer_set_cursor needs in ApplyCursor.
  pointerSerial_ = serial;
  heldOnLayer_ = false;
  pointerWindow_ = WindowOf(surface);
  // A surface that is not one of our windows leaves pointerWindow_ null, and motion, buttons and
  // axes are then ignored.
  if (!pointerWindow_) return;
  // Runs first so the enter event already carries the pointer's position.
  PointerMotion(x, y);
  Queue(pointerWindow_->Id(), PointerEvent(WindowEventType::kMouseEnter));
  ApplyCursor();
}

void WaylandWindowSystem::PointerLeave(wl_surface* surface) {
  WaylandWindow* w = WindowOf(surface);
  // A window with capture gets no leave, so a drag it holds goes on outside it.
  if (w && !w->HasCapture()) Queue(w->Id(), PointerEvent(WindowEventType::kMouseLeave));
  if (w == pointerWindow_) pointerWindow_ = nullptr;
  heldOnLayer_ = false;
}

void WaylandWindowSystem::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
  if (!pointerWindow_) return;
  // Surface units become our pixels and are truncated: at scale 2 a surface x of 10.5 becomes 21.
  pointerLocal_ = {static_cast<int>(wl_fixed_to_double(x) * bufferScale_),
                   static_cast<int>(wl_fixed_to_double(y) * bufferScale_)};
  const WinPoint origin = pointerWindow_->PointerOrigin();
  if (heldOnLayer_) {
    // The compositor sends the pointer's own motion first: where it went
    // since the press, kept within the outputs as the pointer is.
    WinPoint p{pressScreen_.x + static_cast<int>(std::lround(movedX_)),
               pressScreen_.y + static_cast<int>(std::lround(movedY_))};
    // The point is clamped to the output the press was on.
    const WinRect area = OutputAt(pressScreen_).second;
    p.x = std::clamp(p.x, area.left, area.right - 1);
    p.y = std::clamp(p.y, area.top, area.bottom - 1);
    pointerScreen_ = p;
    pointerLocal_ = {p.x - origin.x, p.y - origin.y};
  } else {
    // Adding to the origin rather than Bounds() keeps a layer surface's moving place from being
    // counted twice.
    pointerScreen_ = {origin.x + pointerLocal_.x, origin.y + pointerLocal_.y};
  }
  Queue(pointerWindow_->Id(), PointerEvent(WindowEventType::kMouseMove));
}

void WaylandWindowSystem::PointerMovedBy(wl_fixed_t dx, wl_fixed_t dy) {
  // Motion is summed only while a button is held on a layer surface; the accelerated deltas are
  // used and the unaccelerated pair is ignored.
  if (!heldOnLayer_) return;
  movedX_ += wl_fixed_to_double(dx) * bufferScale_;
  movedY_ += wl_fixed_to_double(dy) * bufferScale_;
}

void WaylandWindowSystem::PointerButton(uint32_t serial, uint32_t code, uint32_t state) {
  const MouseButton button = ButtonOf(code);
  if (!pointerWindow_ || button == MouseButton::kNone) return;
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  WindowEvent e = PointerEvent(down ? WindowEventType::kButtonDown : WindowEventType::kButtonUp);
  e.button = button;
  if (down) {
    // Only the first button pressed on a layer surface starts the hold, and only when relative
    // motion is available.
    if (!buttons_ && relativePointer_ && pointerWindow_->IsLayerSurface()) {
      heldOnLayer_ = true;
      pressScreen_ = pointerScreen_;
      movedX_ = movedY_ = 0;
    }
    // The serial of the latest press is kept in inputSerial_, which keyboard enter and key presses
    // also set.
    inputSerial_ = serial;
    buttons_ |= ButtonBit(button);
    // The press event's mods include its own button, and the release event's mods leave it out.
    e.mods |= ButtonBit(button);
    e.clicks = clicks_.OnPress(pointerWindow_->Id(), button, pointerScreen_,
                               std::chrono::steady_clock::now());
  } else {
    buttons_ &= ~ButtonBit(button);
    e.mods &= ~ButtonBit(button);
    // The hold ends when the last held button is released.
    if (!buttons_) heldOnLayer_ = false;
  }
  Queue(pointerWindow_->Id(), e);
}

void WaylandWindowSystem::PointerAxis(uint32_t axis, wl_fixed_t value) {
  if (!pointerWindow_) return;
  const bool vertical = axis == WL_POINTER_AXIS_VERTICAL_SCROLL;
  // Wayland counts down and right as positive; a wheel turned away from the
  // user (up) is a positive delta for us, right is positive for both.
  double& rest = vertical ? wheelRest_ : hwheelRest_;
  // Fractions add up: 0.05 units scroll gives -0.6, delta 0, kept in rest; a second 0.05 gives
  // -1.2, delta -1, and -0.2 stays for the next event.
  rest += (vertical ? -1.0 : 1.0) * wl_fixed_to_double(value) * kDeltaPerNotch / kUnitsPerNotch;
  const int delta = static_cast<int>(std::trunc(rest));
  if (delta == 0) return;
  rest -= delta;
  WindowEvent e = PointerEvent(vertical ? WindowEventType::kWheel : WindowEventType::kHWheel);
  e.wheelDelta = delta;
  Queue(pointerWindow_->Id(), e);
}

void WaylandWindowSystem::CursorChanged(WaylandWindow* window) {
  // Only the window under the pointer shows its shape.
  if (window == pointerWindow_) ApplyCursor();
}

void WaylandWindowSystem::ApplyCursor() {
  if (!pointer_ || !pointerWindow_ || !cursorTheme_ || !cursorSurface_) return;
  static const char* const kNames[] = {"left_ptr",
                                       "xterm",
                                       "watch",
                                       "crosshair",
                                       "hand2",
                                       "sb_h_double_arrow",
                                       "sb_v_double_arrow",
                                       "bottom_right_corner",
                                       "bottom_left_corner",
                                       "fleur",
                                       "crossed_circle"};
  // The PointerShape value indexes kNames; a value past its end or a name the theme lacks falls
  // back to left_ptr.
  const auto shape = static_cast<size_t>(pointerWindow_->Cursor());
  wl_cursor* cursor =
      shape < std::size(kNames) ? wl_cursor_theme_get_cursor(cursorTheme_, kNames[shape]) : nullptr;
  if (!cursor) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
  if (!cursor || cursor->image_count == 0) return;
  // Only the first image is shown, so animated cursors stay still.
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  wl_pointer_set_cursor(pointer_, pointerSerial_, cursorSurface_,
                        static_cast<int32_t>(image->hotspot_x),
                        static_cast<int32_t>(image->hotspot_y));
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage(cursorSurface_, 0, 0, static_cast<int32_t>(image->width),
                    static_cast<int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
}

// --- Keyboard ----------------------------------------------------------------------

void WaylandWindowSystem::KeyboardEnter(uint32_t serial, wl_surface* surface) {
  inputSerial_ = serial;
  keyboardWindow_ = WindowOf(surface);
  // A surface that is not one of our windows gets no focus events.
  if (!keyboardWindow_) return;
  keyboardWindow_->SetFocused(true);
  // Activate is queued before focus-in, and KeyboardLeave queues the reverse pair.
  Queue(keyboardWindow_->Id(), EventOf(WindowEventType::kActivate));
  Queue(keyboardWindow_->Id(), EventOf(WindowEventType::kFocusIn));
}

void WaylandWindowSystem::KeyboardLeave() {
  // Repeat stops even when no window has focus.
  StopRepeat();
  if (!keyboardWindow_) return;
  keyboardWindow_->SetFocused(false);
  Queue(keyboardWindow_->Id(), EventOf(WindowEventType::kDeactivate));
  Queue(keyboardWindow_->Id(), EventOf(WindowEventType::kFocusOut));
  keyboardWindow_ = nullptr;
}

void WaylandWindowSystem::KeyboardKey(uint32_t serial, uint32_t key, uint32_t state) {
  if (!keyboardWindow_) return;
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  if (down) inputSerial_ = serial;
  // The third argument is true only for the repeats from the timer.
  for (const WindowEvent& e : keys_.KeyEvents(key, down, false)) Queue(keyboardWindow_->Id(), e);
  // A repeating key replaces any earlier repeat, since StartRepeat stops it first; releasing
  // another key leaves the repeat running.
  if (down && keys_.KeyRepeats(key))
    StartRepeat(key);
  else if (!down && key == repeatKey_)
    StopRepeat();
}

// The compositor leaves repeating to the client: after the delay, the held
// key is pressed again at the rate the compositor gave.
void WaylandWindowSystem::StartRepeat(uint32_t key) {
  // A rate of 25 and a delay of 600 give a first repeat after 600 ms, then one every 40 ms.
  StopRepeat();
  if (repeatRate_ <= 0) return;
  repeatKey_ = key;
  repeatTimer_ = loop_.AddTimer(std::chrono::milliseconds(repeatDelay_), [this] {
    // The delay timer is killed from inside its own callback and replaced by the periodic one, so
    // repeatTimer_ always names the timer StopRepeat must end.
    loop_.KillTimer(repeatTimer_);
    repeatTimer_ = loop_.AddTimer(std::chrono::milliseconds(1000 / repeatRate_), [this] {
      // Focus lost while the timer runs ends the repeat.
      if (!keyboardWindow_) return StopRepeat();
      for (const WindowEvent& e : keys_.KeyEvents(repeatKey_, true, true))
        Queue(keyboardWindow_->Id(), e);
    });
  });
}

void WaylandWindowSystem::StopRepeat() {
  if (repeatTimer_) loop_.KillTimer(repeatTimer_);
  // Zero means no timer is running.
  repeatTimer_ = 0;
  repeatKey_ = 0;
}

}  // namespace vr

namespace vr {

// --- Input methods -----------------------------------------------------------------

void WaylandWindowSystem::BindTextInput() {
  // One text input is made for the bound seat; without a manager or a seat no input method is
  // used.
  if (!textInputManager_ || !seat_) return;
  textInput_ = zwp_text_input_manager_v3_get_text_input(textInputManager_, seat_);
  static const zwp_text_input_v3_listener kTextInput = {
      [](void* d, zwp_text_input_v3*, wl_surface* surface) {
        auto* self = static_cast<WaylandWindowSystem*>(d);
        self->textInputWindow_ = self->WindowOf(surface);
        // After an enter the input is off until enabled again, so ApplyTextInput sends a fresh
        // enable when the window has a caret.
        self->textInputOn_ = false;
        self->ApplyTextInput();
      },
      [](void* d, zwp_text_input_v3*, wl_surface*) {
        // Left: the compositor ignores us until the next enter.
        auto* self = static_cast<WaylandWindowSystem*>(d);
        self->textInputWindow_ = nullptr;
        self->textInputOn_ = false;
      },
      // The pre-edit is not drawn: the committed text is what is typed.
      [](void*, zwp_text_input_v3*, const char*, int32_t, int32_t) {},
      [](void* d, zwp_text_input_v3*, const char* text) {
        // A commit string is held until done; a null one clears it.
        static_cast<WaylandWindowSystem*>(d)->textInputCommit_ = text ? text : "";
      },
      [](void*, zwp_text_input_v3*, uint32_t, uint32_t) {},
      [](void* d, zwp_text_input_v3*, uint32_t) {
        static_cast<WaylandWindowSystem*>(d)->TextInputDone();
      }};
  zwp_text_input_v3_add_listener(textInput_, &kTextInput, this);
}

void WaylandWindowSystem::TextInputRectChanged(WaylandWindow* window) {
  // A caret change matters only for the window the input method has entered.
  if (window == textInputWindow_) ApplyTextInput();
}

void WaylandWindowSystem::ApplyTextInput() {
  if (!textInput_ || !textInputWindow_) return;
  const WinRect caret = textInputWindow_->TextInputRect();
  const bool want = !caret.IsEmpty();
  // A caret is wanted only when not empty; an unchanged state sends nothing: off and still off, or
  // on with the same caret as last sent.
  if (!want && !textInputOn_) return;
  if (want && textInputOn_ && caret == textInputSent_) return;
  if (!want) {
    zwp_text_input_v3_disable(textInput_);
  } else {
    // An enable starts the input method afresh (and states everything
    // again); a caret that only moved just says where it went.
    if (!textInputOn_) {
      zwp_text_input_v3_enable(textInput_);
      zwp_text_input_v3_set_content_type(textInput_, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                         ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
    }
    const int s = bufferScale_;
    // Our pixels become surface units: at scale 2 a caret at (100, 40), 4 by 20 is sent as (50,
    // 20), 2 by 10; a 1-pixel-wide caret would be 0 wide, so it is raised to 1.
    zwp_text_input_v3_set_cursor_rectangle(textInput_, caret.left / s, caret.top / s,
                                           std::max(1, caret.Width() / s),
                                           std::max(1, caret.Height() / s));
  }
  // Every change is committed and flushed, so it reaches the compositor without waiting for the
  // loop to flush.
  zwp_text_input_v3_commit(textInput_);
  textInputOn_ = want;
  textInputSent_ = want ? caret : WinRect{};
  wl_display_flush(display_);
}

void WaylandWindowSystem::TextInputDone() {
  std::string text;
  // The swap also clears the pending text, so a done without a new commit types nothing.
  text.swap(textInputCommit_);
  if (text.empty() || !textInputWindow_) return;
  // Typed as the keyboard types: one character event each (what the input
  // method sent is another program's text: broken bytes become U+FFFD).
  for (const char32_t c : DecodeUtf8Lossy(text)) {
    WindowEvent e;
    e.type = WindowEventType::kChar;
    e.codePoint = c;
    AppendUtf8(c, &e.text);
    Queue(textInputWindow_->Id(), e);
  }
}

}  // namespace vr
