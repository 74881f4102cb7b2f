/*
 * Checks the interface names the registry announced against the four globals the widget needs and
 * returns the ones absent.
 */
#include "platform/wayland/WaylandGlobals.h"

#include <algorithm>

namespace vr {

std::vector<std::string> MissingWaylandGlobals(const std::vector<std::string>& offered) {
  static const char* const kNeeded[] = {"wl_compositor", "wl_shm", "xdg_wm_base",
                                        "zwlr_layer_shell_v1"};
  std::vector<std::string> missing;
  for (const char* name : kNeeded)
    if (std::find(offered.begin(), offered.end(), name) == offered.end()) missing.push_back(name);
  return missing;
}

}  // namespace vr
