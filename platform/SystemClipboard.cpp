/*
 * Picks the first clipboard that opens, X11 before Wayland, and falls back to an in-memory
 * clipboard, so the result is never null.
 */
#include "platform/SystemClipboard.h"

#include "platform/MemoryClipboard.h"
#include "platform/linux/X11Backend.h"
#include "platform/wayland/WaylandBackend.h"

namespace vr {

std::unique_ptr<Clipboard> OpenSystemClipboard(WindowSystem& system) {
  if (std::unique_ptr<Clipboard> clipboard = OpenX11Clipboard(system)) return clipboard;
  if (std::unique_ptr<Clipboard> clipboard = OpenWaylandClipboard(system)) return clipboard;
  return std::make_unique<MemoryClipboard>();
}

}  // namespace vr
