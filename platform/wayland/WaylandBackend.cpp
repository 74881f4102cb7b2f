/*
 * Entry points that let backend selection open the Wayland window system and its clipboard without
 * seeing any Wayland type.
 */
#include "platform/wayland/WaylandBackend.h"

#include "platform/wayland/WaylandClipboard.h"
#include "platform/wayland/WaylandWindowSystem.h"

namespace vr {

std::unique_ptr<WindowSystem> OpenWaylandWindowSystem() { return WaylandWindowSystem::Open(); }

std::unique_ptr<Clipboard> OpenWaylandClipboard(WindowSystem& system) {
  // Any non-Wayland backend fails the cast and gets null.
  auto* wayland = dynamic_cast<WaylandWindowSystem*>(&system);
  return wayland ? WaylandClipboard::Create(*wayland) : nullptr;
}

}  // namespace vr
