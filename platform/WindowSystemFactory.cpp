/*
 * Maps a WindowSystemKind to a backend. Headless and Wayland are opened directly. kDesktop follows
 * ChooseDesktopBackend's reading of two environment variables. kX11 and kAuto both try the X
 * server, and only kAuto falls back to headless.
 */
#include <cstdlib>

#include "platform/BackendChoice.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/linux/X11Backend.h"
#include "platform/wayland/WaylandBackend.h"

namespace vr {
namespace {

std::unique_ptr<WindowSystem> OpenDesktop() {
  switch (ChooseDesktopBackend(std::getenv("VESKORILI_BACKEND"), std::getenv("WAYLAND_DISPLAY"))) {
    case DesktopBackend::kX11:
      return OpenX11WindowSystem();
    case DesktopBackend::kWayland:
      return OpenWaylandWindowSystem();
    // Neither variable forces a backend, so Wayland is tried first below.
    case DesktopBackend::kWaylandElseX11:
      break;
  }
  // Null when the compositor lacks the layer shell (GNOME): XWayland then.
  if (std::unique_ptr<WindowSystem> wayland = OpenWaylandWindowSystem()) return wayland;
  return OpenX11WindowSystem();
}

}  // namespace

std::unique_ptr<WindowSystem> OpenWindowSystem(WindowSystemKind kind) {
  switch (kind) {
    case WindowSystemKind::kHeadless:
      return std::make_unique<HeadlessWindowSystem>();
    case WindowSystemKind::kWayland:
      return OpenWaylandWindowSystem();
    case WindowSystemKind::kDesktop:
      return OpenDesktop();
    case WindowSystemKind::kX11:
    case WindowSystemKind::kAuto:
      break;
  }
  std::unique_ptr<WindowSystem> x11 = OpenX11WindowSystem();
  // A null result for kX11 is returned as it is; only kAuto replaces a failed X11 open with the
  // headless system.
  if (x11 || kind == WindowSystemKind::kX11) return x11;
  return std::make_unique<HeadlessWindowSystem>();
}

}  // namespace vr
