/*
 * Implements the X11 system-tray icon: a window created at construction, registered with the
 * window system so TakeEvent sees events first, and offered to the tray through Dock. Docking is
 * only a request; docked_ becomes true when the tray reparents the window. It turns false again
 * when the window returns to the root, the tray's window is destroyed or a new tray announces
 * itself through MANAGER, and trayChanged then lets the owner call Dock again. Paint draws the
 * best-fitting icon, centred and scaled over the tray's background, on each final Expose and every
 * ConfigureNotify.
 */
#include "platform/linux/X11TrayIcon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdlib>
#include <string>

#include "platform/linux/X11ErrorTrap.h"
#include "platform/linux/X11WindowSystem.h"

namespace vr {
namespace {

// Opcode of the dock request inside a _NET_SYSTEM_TRAY_OPCODE message.
constexpr long kRequestDock = 0;  // SYSTEM_TRAY_REQUEST_DOCK
constexpr long kXembedMapped = 1;
constexpr int kDefaultSize = 24;
// Largest gap, in server milliseconds, between two left presses that still counts as a double
// click.
constexpr Time kDoubleClickMs = 500;

// The icon closest to `size` pixels, preferring a larger one.
const IconImage* BestIcon(const std::vector<IconImage>& icons, int size) {
  const IconImage* best = nullptr;
  for (const IconImage& icon : icons) {
    if (!best) {
      best = &icon;
      continue;
    }
    const bool fits = icon.width >= size, bestFits = best->width >= size;
    // A fitting icon beats a non-fitting one; among fitting ones the smaller wins, among the rest
    // the larger: for size 24 and widths 16, 32 and 48 the 32 wins. An empty list gives null.
    if (fits != bestFits ? fits : (fits ? icon.width < best->width : icon.width > best->width))
      best = &icon;
  }
  return best;
}

}  // namespace

X11TrayIcon::X11TrayIcon(X11WindowSystem& system, std::vector<IconImage> icons, Handlers handlers)
    : system_(system),
      display_(system.GetDisplay()),
      icons_(std::move(icons)),
      handlers_(std::move(handlers)) {
  // One selection per screen, for example _NET_SYSTEM_TRAY_S0 on screen 0.
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display_));
  selection_ = XInternAtom(display_, selection.c_str(), False);
  opcode_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
  manager_ = XInternAtom(display_, "MANAGER", False);
  xembedInfo_ = XInternAtom(display_, "_XEMBED_INFO", False);

  XSetWindowAttributes attrs{};
  // The tray's own background shows through where the icon is transparent.
  attrs.background_pixmap = ParentRelative;
  attrs.event_mask = ButtonPressMask | ButtonReleaseMask | ExposureMask | StructureNotifyMask;
  window_ =
      XCreateWindow(display_, system.Root(), 0, 0, kDefaultSize, kDefaultSize, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attrs);
  XStoreName(display_, window_, "Vesko日历");
  // Not the widget's own class: whoever looks for the widget by its class
  // must not find the icon.
  XClassHint hint{const_cast<char*>("veskorili-tray"), const_cast<char*>("VeskoRiLi")};
  XSetClassHint(display_, window_, &hint);
  // Trays size their slot from the minimum size (GTK ones fall back to 1 x 1).
  XSizeHints* size = XAllocSizeHints();
  size->flags = PMinSize | PBaseSize;
  size->min_width = size->base_width = kDefaultSize;
  size->min_height = size->base_height = kDefaultSize;
  XSetWMNormalHints(display_, window_, size);
  XFree(size);
  // XEmbed version 0; the embedder maps the window.
  const long info[2] = {0, kXembedMapped};
  XChangeProperty(display_, window_, xembedInfo_, xembedInfo_, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  // A tray that starts later sends MANAGER to the root window.
  XWindowAttributes root{};
  XGetWindowAttributes(display_, system.Root(), &root);
  // XSelectInput replaces this client's mask on the root, so the current mask is read first and
  // kept.
  XSelectInput(display_, system.Root(), root.your_event_mask | StructureNotifyMask);
  // From here on the window system routes events to TakeEvent.
  system_.SetTrayIcon(this);
}

X11TrayIcon::~X11TrayIcon() {
  // Unregistered first, so no event reaches the icon while it is torn down.
  system_.SetTrayIcon(nullptr);
  if (tray_) {
    X11ErrorTrap trap(display_);  // the tray may be gone already
    XSelectInput(display_, tray_, NoEventMask);
    (void)trap.Failed();
  }
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

bool X11TrayIcon::Dock() {
  if (noTray_) return false;
  const Window owner = XGetSelectionOwner(display_, selection_);
  if (owner == None) {
    noTray_ = true;
    return false;
  }
  // Already in this tray; a different owner means a different tray, which needs a new request.
  if (docked_ && owner == tray_) return true;
  // Cleared until the tray's reparent confirms the embedding.
  docked_ = false;
  X11ErrorTrap trap(display_);
  // Told when the tray goes away.
  XSelectInput(display_, owner, StructureNotifyMask);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = owner;
  ev.xclient.message_type = opcode_;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = CurrentTime;
  ev.xclient.data.l[1] = kRequestDock;
  ev.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(display_, owner, False, NoEventMask, &ev);
  if (trap.Failed()) return false;  // the owner went away meanwhile
  // Remembered only after a request that went through; true means the request was sent, not that
  // the icon is docked.
  tray_ = owner;
  return true;
}

void X11TrayIcon::Undocked() {
  docked_ = false;
  tray_ = 0;
  if (handlers_.trayChanged) handlers_.trayChanged();
}

bool X11TrayIcon::TakeEvent(const XEvent& ev) {
  // In a MANAGER message the second long is the selection the new owner took.
  if (ev.type == ClientMessage && ev.xclient.window == system_.Root() &&
      ev.xclient.message_type == manager_ &&
      static_cast<Atom>(ev.xclient.data.l[1]) == selection_) {
    // A tray (re)started: the owner of the icon docks again.
    docked_ = false;
    noTray_ = false;
    if (handlers_.trayChanged) handlers_.trayChanged();
    return true;
  }
  // Dock selected StructureNotify on the tray window, which is what delivers this DestroyNotify.
  if (tray_ && ev.type == DestroyNotify && ev.xdestroywindow.window == tray_) {
    Undocked();
    return true;
  }
  if (ev.xany.window != window_) return false;
  switch (ev.type) {
    case ReparentNotify:
      if (ev.xreparent.parent == system_.Root()) {
        // Given back: the tray is shutting down.
        if (docked_) Undocked();
      } else {
        docked_ = true;
      }
      break;
    case Expose:
      if (ev.xexpose.count == 0) Paint();
      break;
    case ConfigureNotify:
      Paint();
      break;
    case ButtonPress:
      if (ev.xbutton.button == Button1) {
        // A second press resets the stamp so a third one starts a new pair: presses at 1000, 1400
        // and 1700 give one double click.
        const bool second = lastLeftPress_ && ev.xbutton.time - lastLeftPress_ <= kDoubleClickMs;
        lastLeftPress_ = second ? 0 : ev.xbutton.time;
        if (second && handlers_.leftDoubleClick) handlers_.leftDoubleClick();
      }
      break;
    case ButtonRelease:
      // The release's screen coordinates go to the handler.
      if (ev.xbutton.button == Button3 && handlers_.rightClick)
        handlers_.rightClick(WinPoint{ev.xbutton.x_root, ev.xbutton.y_root});
      break;
    default:
      break;
  }
  return true;
}

void X11TrayIcon::Paint() {
  XWindowAttributes attrs{};
  // Nothing is drawn while the window is unmapped or hidden.
  if (!XGetWindowAttributes(display_, window_, &attrs) || attrs.map_state != IsViewable) return;
  XClearWindow(display_, window_);  // the tray's background
  // The icon is fitted to the window's shorter side.
  const int size = std::min(attrs.width, attrs.height);
  const IconImage* icon = BestIcon(icons_, size);
  if (!icon || size <= 0) return;
  // Straight alpha in, premultiplied for cairo.
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon->width, icon->height);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < icon->height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < icon->width; ++x) {
      const uint32_t p = icon->pixels[static_cast<size_t>(y) * icon->width + x];
      const uint32_t a = p >> 24;
      auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
      // Rounded premultiply: a = 128 and c = 255 give (32640 + 127) / 255 = 128.
      row[x] = a << 24 | mul((p >> 16) & 0xFF) << 16 | mul((p >> 8) & 0xFF) << 8 | mul(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_surface_t* target =
      cairo_xlib_surface_create(display_, window_, attrs.visual, attrs.width, attrs.height);
  cairo_t* cr = cairo_create(target);
  // Scale from the icon's width: size 24 and a 32-pixel icon give 0.75.
  const double scale = static_cast<double>(size) / icon->width;
  // Centres the square: in a 30 x 24 window it shifts 3 pixels right.
  cairo_translate(cr, (attrs.width - size) / 2.0, (attrs.height - size) / 2.0);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  cairo_surface_destroy(image);
  // Flushed so the drawing reaches the server without waiting for the event loop.
  XFlush(display_);
}

}  // namespace vr
