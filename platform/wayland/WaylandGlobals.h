#pragma once
#include <string>
#include <vector>

namespace vr {

// What a compositor must offer for the widget to live there as a native
// client: surfaces, shared memory, windows (xdg-shell) and, for the desktop
// widget itself, the layer shell. Without the layer shell (GNOME's Mutter)
// the X11 path under XWayland serves better, so the program picks it.
// `offered` are the interface names the registry announced; the answer
// names those missing, in the order above (empty when all are there).
std::vector<std::string> MissingWaylandGlobals(const std::vector<std::string>& offered);

}  // namespace vr
