#pragma once
#include <memory>

#include "platform/Clipboard.h"
#include "platform/WindowSystem.h"

namespace vr {

// The X11 backend as seen by the code that picks a backend: no X11 type
// crosses this header, so that code builds where X11 headers are refused.

// Null when no X server answers at $DISPLAY.
std::unique_ptr<WindowSystem> OpenX11WindowSystem();
// The CLIPBOARD selection of `system`; null when `system` is not an X11
// window system or the clipboard's window cannot be made. `system` must
// outlive the clipboard.
std::unique_ptr<Clipboard> OpenX11Clipboard(WindowSystem& system);

}  // namespace vr
