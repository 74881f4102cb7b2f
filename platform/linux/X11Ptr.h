#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <type_traits>

namespace vr {

// Sole owners for what Xlib hands out behind a pointer. Resources named by an
// XID (windows, colormaps, cursors) stay with the class they belong to, which
// frees them in its destructor in a stated order.

// Memory Xlib allocated for us: property data, style lists, nested lists.
struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};
template <typename T>
using XFreePtr = std::unique_ptr<T, XFreeDeleter>;

struct XDisplayDeleter {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using XDisplayPtr = std::unique_ptr<Display, XDisplayDeleter>;

// XDestroyImage frees the pixel memory too, unless `data` was cleared first
// (shared memory belongs to the segment, not to the image).
struct XImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
using XImagePtr = std::unique_ptr<XImage, XImageDeleter>;

// Objects freed through their display; the deleter remembers it.
struct XGCDeleter {
  Display* display = nullptr;
  void operator()(GC gc) const { XFreeGC(display, gc); }
};
using XGCPtr = std::unique_ptr<std::remove_pointer_t<GC>, XGCDeleter>;

struct XFontSetDeleter {
  Display* display = nullptr;
  void operator()(XFontSet fonts) const { XFreeFontSet(display, fonts); }
};
using XFontSetPtr = std::unique_ptr<std::remove_pointer_t<XFontSet>, XFontSetDeleter>;

struct XIMDeleter {
  void operator()(XIM im) const { XCloseIM(im); }
};
using XIMPtr = std::unique_ptr<std::remove_pointer_t<XIM>, XIMDeleter>;

struct XICDeleter {
  void operator()(XIC ic) const { XDestroyIC(ic); }
};
using XICPtr = std::unique_ptr<std::remove_pointer_t<XIC>, XICDeleter>;

struct XStringListDeleter {
  void operator()(char** list) const { XFreeStringList(list); }
};
using XStringListPtr = std::unique_ptr<char*, XStringListDeleter>;

struct XRRMonitorsDeleter {
  void operator()(XRRMonitorInfo* monitors) const { XRRFreeMonitors(monitors); }
};
using XRRMonitorsPtr = std::unique_ptr<XRRMonitorInfo, XRRMonitorsDeleter>;

}  // namespace vr
