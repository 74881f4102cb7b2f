#pragma once

namespace vr {

// Which backend the desktop widget starts on.
enum class DesktopBackend {
  kX11,             // the X server at $DISPLAY (XWayland under a Wayland compositor)
  kWayland,         // the compositor at $WAYLAND_DISPLAY, nothing else
  kWaylandElseX11,  // the compositor if it offers what a widget needs, X11 otherwise
};

// `forced` is $VESKORILI_BACKEND ("x11" or "wayland" pick one; anything else
// is ignored), `waylandDisplay` is $WAYLAND_DISPLAY: a Wayland session is
// tried first, since there a native client is placed and stacked as a
// desktop widget should be; whether the compositor can host one (the layer
// shell) is only known once connected, so the choice may still fall to X11.
DesktopBackend ChooseDesktopBackend(const char* forced, const char* waylandDisplay);

}  // namespace vr
