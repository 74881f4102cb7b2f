#pragma once
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ClickTracker.h"
#include "platform/DispatchLoop.h"
#include "platform/WindowSystem.h"
#include "platform/wayland/WaylandKeyboard.h"

struct xdg_wm_base;
struct zwp_relative_pointer_manager_v1;
struct zwp_relative_pointer_v1;
struct zwp_text_input_manager_v3;
struct zwp_text_input_v3;
struct zwlr_layer_shell_v1;

namespace vr {

class WaylandWindow;

// A Wayland compositor as the process's window system. Windows are placed in
// a screen made of the outputs' logical rectangles; the desktop widget is a
// layer surface whose margins put it there, other windows are xdg-shell
// toplevels (the compositor places them) and pop-ups (placed relative to
// their owner). Events are queued while the display is read and handed to
// the windows one at a time by the loop, so a handler may destroy its window.
class WaylandWindowSystem final : public WindowSystem, private LoopEventSource {
 public:
  // Null when no compositor answers or it lacks what we need (wl_compositor,
  // wl_shm, xdg_wm_base, the layer shell).
  static std::unique_ptr<WaylandWindowSystem> Open();
  ~WaylandWindowSystem() override;

  // --- WindowSystem ---
  std::unique_ptr<NativeWindow> CreateWindow(const WindowParams& params,
                                             WindowHandler& handler) override;
  WindowLoop& Loop() override { return loop_; }
  std::vector<MonitorInfo> Monitors() override;
  WinPoint PointerPosition() override { return pointerScreen_; }
  bool HasCompositor() const override { return true; }  // every Wayland desktop composites
  // An output scale above 1 is the density the desktop asks for.
  std::optional<double> DesktopDpi() override;
  std::chrono::milliseconds CaretBlinkTime() const override {
    return std::chrono::milliseconds(530);
  }
  std::chrono::milliseconds DoubleClickTime() const override {
    return std::chrono::milliseconds(500);
  }

  // --- For the windows ---
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  wl_seat* Seat() const { return seat_; }
  wl_data_device_manager* DataDeviceManager() const { return dataDeviceManager_; }
  xdg_wm_base* WmBase() const { return wmBase_; }
  zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
  uint32_t LayerShellVersion() const { return layerShellVersion_; }
  // The serial of the latest button press or key, for grabs and moves.
  uint32_t InputSerial() const { return inputSerial_; }
  // Our device pixels per compositor (logical) unit: the largest output
  // scale at start. Buffers are drawn at that density (set_buffer_scale), and
  // places and sizes are divided by it on their way to the compositor.
  int BufferScale() const { return bufferScale_; }
  // The output whose rectangle holds `p` (the first one else; null when none
  // was announced) and that rectangle.
  std::pair<wl_output*, WinRect> OutputAt(WinPoint p) const;
  void Queue(uint64_t window, const WindowEvent& event);
  void Register(WaylandWindow* window, wl_surface* surface);
  void Unregister(wl_surface* surface);
  void Forget(WaylandWindow* window);
  WaylandWindow* Find(uint64_t id) const;
  void CursorChanged(WaylandWindow* window);
  // The caret of `window`'s focused text control (our pixels, relative to
  // the window; empty when none): the input method is on while the window
  // that has the text input's focus has a caret, and shows its candidates
  // there.
  void TextInputRectChanged(WaylandWindow* window);
  void Flush() { wl_display_flush(display_); }
  wl_display* Display() const { return display_; }

 private:
  struct Output {
    wl_output* output = nullptr;
    uint32_t name = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;  // of the current mode, in device pixels
    int scale = 1;
    // The output in our device pixels.
    WinRect Area(int bufferScale) const {
      return WinRect::FromXYWH(x * bufferScale, y * bufferScale, width / scale * bufferScale,
                               height / scale * bufferScale);
    }
  };

  explicit WaylandWindowSystem(wl_display* display);
  bool Bind();

  // --- LoopEventSource ---
  int Fd() const override { return wl_display_get_fd(display_); }
  bool HasPending() override;
  void ReadInput() override;
  bool DispatchOne() override;
  void BeforeWait() override { wl_display_flush(display_); }

  // --- Listeners ---
  static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* iface,
                       uint32_t version);
  static void OnGlobalRemove(void* data, wl_registry* registry, uint32_t name);
  static void OnSeatCapabilities(void* data, wl_seat* seat, uint32_t caps);
  void PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void PointerLeave(wl_surface* surface);
  void PointerMotion(wl_fixed_t x, wl_fixed_t y);
  void PointerButton(uint32_t serial, uint32_t button, uint32_t state);
  void PointerAxis(uint32_t axis, wl_fixed_t value);
  void PointerMovedBy(wl_fixed_t dx, wl_fixed_t dy);
  void KeyboardEnter(uint32_t serial, wl_surface* surface);
  void KeyboardLeave();
  void KeyboardKey(uint32_t serial, uint32_t key, uint32_t state);
  void StartRepeat(uint32_t key);
  void StopRepeat();
  void ApplyCursor();
  void BindTextInput();
  void ApplyTextInput();
  void TextInputDone();
  WaylandWindow* WindowOf(wl_surface* surface) const;
  WindowEvent PointerEvent(WindowEventType type) const;

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  std::vector<std::string> offered_;  // interface names the registry announced
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  zwp_relative_pointer_manager_v1* relativeManager_ = nullptr;
  wl_data_device_manager* dataDeviceManager_ = nullptr;
  zwp_relative_pointer_v1* relativePointer_ = nullptr;
  zwp_text_input_manager_v3* textInputManager_ = nullptr;
  zwp_text_input_v3* textInput_ = nullptr;
  WaylandWindow* textInputWindow_ = nullptr;  // has the text input's focus
  bool textInputOn_ = false;
  WinRect textInputSent_;
  std::string textInputCommit_;  // committed text, applied on done
  xdg_wm_base* wmBase_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  uint32_t layerShellVersion_ = 0;
  std::vector<std::unique_ptr<Output>> outputs_;
  int bufferScale_ = 1;

  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  uint32_t pointerSerial_ = 0;

  std::map<wl_surface*, WaylandWindow*> surfaces_;
  std::map<uint64_t, WaylandWindow*> windows_;
  uint64_t nextId_ = 1;
  std::deque<std::pair<uint64_t, WindowEvent>> queue_;

  WaylandWindow* pointerWindow_ = nullptr;
  WinPoint pointerLocal_;
  WinPoint pointerScreen_;
  uint32_t buttons_ = 0;  // winmod bits of the held buttons
  // While a button holds the pointer on a layer surface, compositors differ
  // in what its surface coordinates are relative to once the surface moves
  // (sway: its place at the press; others: its place now). The pointer's
  // own motion since the press says where it is on every one of them.
  bool heldOnLayer_ = false;
  WinPoint pressScreen_;
  double movedX_ = 0, movedY_ = 0;  // our pixels since the press
  double wheelRest_ = 0;
  double hwheelRest_ = 0;
  ClickTracker clicks_;
  WaylandWindow* keyboardWindow_ = nullptr;
  WaylandKeyboard keys_;
  int repeatRate_ = 25;    // per second; 0 turns repeat off
  int repeatDelay_ = 600;  // milliseconds
  uint32_t repeatKey_ = 0;
  EventLoop::TimerId repeatTimer_ = 0;
  uint32_t inputSerial_ = 0;

  SteadyLoopTime time_;
  DispatchLoop loop_;
};

}  // namespace vr
