// Built only by the layering test, which expects this file NOT to compile: a
// ui source that reaches for X11 must stop at the poison header the build puts
// on vr_ui's include path (cmake/VrLayers.cmake).
#include "ui/core/UIControl.h"

#include <X11/Xlib.h>

namespace vr {

Display* ProbeDisplay() { return XOpenDisplay(nullptr); }

}  // namespace vr
