#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/linux/X11Backend.h"

namespace vr {

std::unique_ptr<WindowSystem> OpenWindowSystem(WindowSystemKind kind) {
  if (kind == WindowSystemKind::kHeadless) return std::make_unique<HeadlessWindowSystem>();
  std::unique_ptr<WindowSystem> x11 = OpenX11WindowSystem();
  if (x11 || kind == WindowSystemKind::kX11) return x11;
  return std::make_unique<HeadlessWindowSystem>();
}

}  // namespace vr
