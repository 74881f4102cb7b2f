/*
 * Opens the X11 window system and its clipboard behind backend-neutral interfaces, returning a
 * null clipboard for any non-X11 system.
 */
#include "platform/linux/X11Backend.h"

#include "platform/linux/X11Clipboard.h"
#include "platform/linux/X11WindowSystem.h"

namespace vr {

std::unique_ptr<WindowSystem> OpenX11WindowSystem() { return X11WindowSystem::Open(nullptr); }

std::unique_ptr<Clipboard> OpenX11Clipboard(WindowSystem& system) {
  // The cast fails for any other WindowSystem.
  auto* x11 = dynamic_cast<X11WindowSystem*>(&system);
  return x11 ? X11Clipboard::Create(*x11) : nullptr;
}

}  // namespace vr
