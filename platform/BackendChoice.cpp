/*
 * Picks the desktop backend from the forced override and from whether a Wayland display is named.
 */
#include "platform/BackendChoice.h"

#include <cstdio>
#include <cstring>

namespace vr {

DesktopBackend ChooseDesktopBackend(const char* forced, const char* waylandDisplay) {
  if (forced && std::strcmp(forced, "x11") == 0) return DesktopBackend::kX11;
  if (forced && std::strcmp(forced, "wayland") == 0) return DesktopBackend::kWayland;
  // An empty override is ignored silently. Any other unknown value is reported, and the automatic
  // choice below still applies.
  if (forced && *forced)
    std::fprintf(stderr, "veskorili: VESKORILI_BACKEND=%s is neither x11 nor wayland\n", forced);
  if (waylandDisplay && *waylandDisplay) return DesktopBackend::kWaylandElseX11;
  return DesktopBackend::kX11;
}

}  // namespace vr
