#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/linux/X11Backend.h"
#include "platform/wayland/WaylandBackend.h"

namespace vr {
namespace {

std::unique_ptr<WindowSystem> OpenDesktop() {
  const char* forced = std::getenv("VESKORILI_BACKEND");
  if (forced && std::strcmp(forced, "x11") == 0) return OpenX11WindowSystem();
  if (forced && std::strcmp(forced, "wayland") == 0) return OpenWaylandWindowSystem();
  if (forced && *forced)
    std::fprintf(stderr, "veskorili: VESKORILI_BACKEND=%s is neither x11 nor wayland\n", forced);
  // Not chosen by itself yet: the Wayland backend has no clipboard and no
  // input method so far, which XWayland gives the X11 path.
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
  if (x11 || kind == WindowSystemKind::kX11) return x11;
  return std::make_unique<HeadlessWindowSystem>();
}

}  // namespace vr
