#include "platform/wayland/WaylandBackend.h"

#include "platform/wayland/WaylandWindowSystem.h"

namespace vr {

std::unique_ptr<WindowSystem> OpenWaylandWindowSystem() { return WaylandWindowSystem::Open(); }

}  // namespace vr
