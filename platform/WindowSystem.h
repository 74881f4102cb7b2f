#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DisplayScale.h"
#include "platform/NativeWindow.h"
#include "platform/TrayIconWindow.h"
#include "platform/WindowEvent.h"
#include "platform/WindowLoop.h"

namespace vr {

// The native window system of the process: window creation, the screen's
// monitors, system metrics and the UI thread's loop. One per process, created
// and used on the UI thread; it must outlive its windows.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Null when the window cannot be created. `handler` must outlive the window.
  virtual std::unique_ptr<NativeWindow> CreateWindow(const WindowParams& params,
                                                     WindowHandler& handler) = 0;
  virtual WindowLoop& Loop() = 0;

  // --- Screen ---
  // Never empty; the primary monitor first.
  virtual std::vector<MonitorInfo> Monitors() = 0;
  virtual WinPoint PointerPosition() = 0;  // screen coordinates
  // True while a compositing manager runs, so per-pixel alpha shows on
  // screen. Changes are reported to every window as kCompositorChanged.
  virtual bool HasCompositor() const = 0;
  // Layout pixels to device pixels: windows, monitors and pointer positions
  // are in layout pixels. The backends themselves work in device pixels
  // (100 %); ScaledWindowSystem applies another scale.
  virtual DisplayScale Scale() const { return DisplayScale(); }
  // The density the desktop asks for (Xft.dpi of the X resources), if any.
  virtual std::optional<double> DesktopDpi() { return std::nullopt; }

  // --- System metrics ---
  // Half a blink period: the caret is shown this long, then hidden as long.
  virtual std::chrono::milliseconds CaretBlinkTime() const = 0;
  virtual std::chrono::milliseconds DoubleClickTime() const = 0;

  // --- Desktop ---
  // An icon window for the system tray showing `icons` (the best size for
  // the tray's slot is drawn); null where the window system has no such
  // tray. Not docked yet: see TrayIconWindow::Dock.
  virtual std::unique_ptr<TrayIconWindow> CreateTrayIcon(const std::vector<IconImage>& icons,
                                                         TrayIconWindow::Handlers handlers) {
    (void)icons;
    (void)handlers;
    return nullptr;
  }
};

enum class WindowSystemKind {
  kX11,       // the X server named by $DISPLAY
  kHeadless,  // memory windows on a virtual 1280 x 800 screen
  kAuto,      // X11 when a server answers, headless otherwise
  kWayland,   // the compositor named by $WAYLAND_DISPLAY, if it offers a layer shell
  // The desktop the user runs: $VESKORILI_BACKEND=x11|wayland picks one;
  // otherwise Wayland when $WAYLAND_DISPLAY names a compositor with a layer
  // shell, X11 (XWayland under GNOME) when it does not.
  kDesktop,
};

// Null when the X server cannot be reached (kX11), no compositor with a
// layer shell answers (kWayland), or neither does (kDesktop).
[[nodiscard]] std::unique_ptr<WindowSystem> OpenWindowSystem(WindowSystemKind kind);

}  // namespace vr
