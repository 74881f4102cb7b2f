#pragma once
#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdint>

#include "platform/CairoPtr.h"
#include "platform/WindowTypes.h"

namespace vr {

// The desktop picture: the root window's background pixmap, which wallpaper
// setters publish in _XROOTPMAP_ID (older ones in ESETROOT_PMAP_ID). Without
// a compositing manager it is all that shows under a translucent window.
//
// Copies `area` (screen coordinates) of `pixmap` into a new opaque ARGB32
// image surface of the area's size. Parts of the
// area beyond the pixmap come out in `rgb` (0xRRGGBB). Null when the pixmap
// is gone or has a depth other than the screen's.
CairoSurfacePtr CaptureDesktopPicture(Display* display, Pixmap pixmap, const WinRect& area,
                                      uint32_t rgb);

}  // namespace vr
