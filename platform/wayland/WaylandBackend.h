#pragma once
#include <memory>

#include "platform/Clipboard.h"
#include "platform/WindowSystem.h"

namespace vr {

// The Wayland backend as seen by the code that picks a backend: no Wayland
// type crosses this header.

// Null when no compositor answers at $WAYLAND_DISPLAY, or when it offers no
// layer shell (a desktop widget needs one: without it the X11 path under
// XWayland serves better).
std::unique_ptr<WindowSystem> OpenWaylandWindowSystem();

// The seat's clipboard when `system` is the Wayland backend (null for any
// other backend, or a compositor without a data device manager). `system`
// must outlive it.
std::unique_ptr<Clipboard> OpenWaylandClipboard(WindowSystem& system);

}  // namespace vr
