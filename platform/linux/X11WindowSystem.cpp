#include "platform/linux/X11WindowSystem.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>

#include "base/Utf8.h"
#include "platform/MonitorLayout.h"
#include "platform/linux/X11ErrorTrap.h"
#include "platform/linux/X11KeyMap.h"
#include "platform/linux/X11TrayIcon.h"
#include "platform/linux/X11Window.h"

namespace vr {
namespace {

// Win32 wheel units: one notch is 120.
constexpr int kWheelNotch = 120;

uint32_t ModsFromState(unsigned state) {
  uint32_t m = 0;
  if (state & ShiftMask) m |= winmod::kShift;
  if (state & ControlMask) m |= winmod::kControl;
  if (state & Mod1Mask) m |= winmod::kAlt;
  if (state & Mod4Mask) m |= winmod::kSuper;
  if (state & Button1Mask) m |= winmod::kLButton;
  if (state & Button2Mask) m |= winmod::kMButton;
  if (state & Button3Mask) m |= winmod::kRButton;
  return m;
}

MouseButton ButtonOf(unsigned xButton) {
  switch (xButton) {
    case Button1:
      return MouseButton::kLeft;
    case Button2:
      return MouseButton::kMiddle;
    case Button3:
      return MouseButton::kRight;
    default:
      return MouseButton::kNone;
  }
}

void InternAtoms(Display* d, X11Atoms& a) {
  const char* names[] = {"WM_PROTOCOLS",
                         "WM_DELETE_WINDOW",
                         "WM_TRANSIENT_FOR",
                         "UTF8_STRING",
                         "_MOTIF_WM_HINTS",
                         "_NET_WM_NAME",
                         "_NET_WM_PID",
                         "_NET_WM_PING",
                         "_NET_WM_STATE",
                         "_NET_WM_STATE_ABOVE",
                         "_NET_WM_STATE_BELOW",
                         "_NET_WM_STATE_SKIP_TASKBAR",
                         "_NET_WM_STATE_SKIP_PAGER",
                         "_NET_WM_STATE_STICKY",
                         "_NET_WM_WINDOW_TYPE",
                         "_NET_WM_WINDOW_TYPE_NORMAL",
                         "_NET_WM_WINDOW_TYPE_DIALOG",
                         "_NET_WM_WINDOW_TYPE_UTILITY",
                         "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                         "_NET_WM_WINDOW_TYPE_TOOLTIP",
                         "_NET_WM_WINDOW_TYPE_SPLASH",
                         "_NET_WORKAREA",
                         "_NET_CURRENT_DESKTOP",
                         "_NET_ACTIVE_WINDOW",
                         "_NET_SUPPORTED",
                         "_NET_SUPPORTING_WM_CHECK",
                         "_NET_WM_MOVERESIZE",
                         "_KDE_NET_WM_BLUR_BEHIND_REGION",
                         "_NET_WM_ICON",
                         "_XROOTPMAP_ID",
                         "ESETROOT_PMAP_ID",
                         "_NET_WM_DESKTOP",
                         "_NET_WM_WINDOW_TYPE_DESKTOP",
                         "XIM_SERVERS"};
  Atom* slots[] = {&a.wmProtocols,
                   &a.wmDeleteWindow,
                   &a.wmTransientFor,
                   &a.utf8String,
                   &a.motifWmHints,
                   &a.netWmName,
                   &a.netWmPid,
                   &a.netWmPing,
                   &a.netWmState,
                   &a.netWmStateAbove,
                   &a.netWmStateBelow,
                   &a.netWmStateSkipTaskbar,
                   &a.netWmStateSkipPager,
                   &a.netWmStateSticky,
                   &a.netWmWindowType,
                   &a.netWmWindowTypeNormal,
                   &a.netWmWindowTypeDialog,
                   &a.netWmWindowTypeUtility,
                   &a.netWmWindowTypePopupMenu,
                   &a.netWmWindowTypeTooltip,
                   &a.netWmWindowTypeSplash,
                   &a.netWorkarea,
                   &a.netCurrentDesktop,
                   &a.netActiveWindow,
                   &a.netSupported,
                   &a.netSupportingWmCheck,
                   &a.netWmMoveresize,
                   &a.kdeBlurBehindRegion,
                   &a.netWmIcon,
                   &a.xrootpmapId,
                   &a.esetrootPmapId,
                   &a.netWmDesktop,
                   &a.netWmWindowTypeDesktop,
                   &a.ximServers};
  static_assert(std::size(names) == std::size(slots));
  constexpr int n = static_cast<int>(std::size(names));
  Atom atoms[n];
  XInternAtoms(d, const_cast<char**>(names), n, False, atoms);
  for (int i = 0; i < n; ++i) *slots[i] = atoms[i];
  const std::string cm = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
  a.netWmCmScreen = XInternAtom(d, cm.c_str(), False);
}

// Reads a 32-bit property as longs (Xlib's format-32 representation).
std::vector<long> ReadLongs(Display* d, Window w, Atom property, Atom type) {
  Atom actualType;
  int format;
  unsigned long count, after;
  unsigned char* returned = nullptr;
  std::vector<long> out;
  const int status = XGetWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &format,
                                        &count, &after, &returned);
  XFreePtr<unsigned char> data(returned);
  if (status == Success && data && format == 32) {
    const long* v = reinterpret_cast<const long*>(data.get());
    out.assign(v, v + count);
  }
  return out;
}

// Xlib hands input-method text over in the locale's encoding and converts
// it to UTF-8 from there: in the "C" locale Chinese commits arrive empty.
// Character handling (LC_CTYPE only; numbers and messages stay as they were)
// therefore moves to a UTF-8 locale: the environment's if it names one, else
// C.UTF-8.
void EnsureUtf8CharacterLocale() {
  auto isUtf8 = [](const char* name) {
    if (!name) return false;
    std::string n(name);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n.find("utf-8") != std::string::npos || n.find("utf8") != std::string::npos;
  };
  if (isUtf8(setlocale(LC_CTYPE, nullptr))) return;
  if (isUtf8(setlocale(LC_CTYPE, ""))) return;
  setlocale(LC_CTYPE, "C.UTF-8");  // where even that is missing, nothing changes
}

}  // namespace

std::unique_ptr<X11WindowSystem> X11WindowSystem::Open(const char* displayName) {
  XDisplayPtr display(XOpenDisplay(displayName));
  if (!display) return nullptr;
  return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(std::move(display)));
}

X11WindowSystem::X11WindowSystem(XDisplayPtr display)
    : display_(std::move(display)),
      screen_(DefaultScreen(display_.get())),
      root_(RootWindow(display_.get(), screen_)) {
  X11ErrorTrap::InstallQuietHandler();
  InternAtoms(display_.get(), atoms_);
  XVisualInfo info;
  if (XMatchVisualInfo(display_.get(), screen_, 32, TrueColor, &info)) {
    argbVisual_ = info.visual;
    argbColormap_ = XCreateColormap(display_.get(), root_, argbVisual_, AllocNone);
  }
  // Shared memory needs the server on this machine; the attach test in the
  // back buffer settles it per segment.
  int major, minor;
  Bool pixmaps;
  shm_ = XShmQueryVersion(display_.get(), &major, &minor, &pixmaps);
  int eventBase, errorBase;
  randr_ = XRRQueryExtension(display_.get(), &eventBase, &errorBase) &&
           XRRQueryVersion(display_.get(), &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 5));
  if (randr_) {
    // Monitors that come, go or change size are told to every window: the
    // screen's size, a monitor's mode or place, an output plugged in.
    randrEventBase_ = eventBase;
    XRRSelectInput(display_.get(), root_,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  }
  int xiEvent, xiError, xiMajor = 2, xiMinor = 2;
  if (XQueryExtension(display_.get(), "XInputExtension", &xiOpcode_, &xiEvent, &xiError) == False ||
      XIQueryVersion(display_.get(), &xiMajor, &xiMinor) != Success)
    xiOpcode_ = -1;
  // Without it a held key sends release/press pairs, indistinguishable from typing.
  Bool detectable;
  XkbSetDetectableAutoRepeat(display_.get(), True, &detectable);
  EnsureUtf8CharacterLocale();  // key text is read in it, with or without an input method
  XSelectInput(display_.get(), root_, PropertyChangeMask);
  // A compositing manager announces itself by owning _NET_WM_CM_Sn; XFixes
  // reports when that selection changes hands, also when its owner dies.
  int fixesError;
  if (XFixesQueryExtension(display_.get(), &xfixesEventBase_, &fixesError)) {
    XFixesSelectSelectionInput(display_.get(), root_, atoms_.netWmCmScreen,
                               XFixesSetSelectionOwnerNotifyMask |
                                   XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
  } else {
    xfixesEventBase_ = -1;
  }
  compositor_ = XGetSelectionOwner(display_.get(), atoms_.netWmCmScreen) != None;
}

X11WindowSystem::~X11WindowSystem() {
  // Everything made on the connection goes before it, in this order.
  for (auto& [shape, cursor] : cursors_) XFreeCursor(display_.get(), cursor);
  im_.reset();
  imFonts_.reset();
  if (argbColormap_) XFreeColormap(display_.get(), argbColormap_);
  display_.reset();
}

XIM X11WindowSystem::InputMethod() {
  OpenInputMethodOnce();
  return im_.get();
}

void X11WindowSystem::OpenInputMethodOnce() {
  if (imTried_) return;
  imTried_ = true;
  imLocale_ = XSupportsLocale();
  if (!imLocale_) return;
  XSetLocaleModifiers("");  // honours XMODIFIERS (@im=fcitx, @im=ibus)
  ReopenInputMethod();
}

void X11WindowSystem::ReopenInputMethod() {
  if (im_ || !imLocale_) return;
  // Without a method (a named server that is gone or not started yet) keys
  // type through the plain keymap until the root's XIM_SERVERS changes.
  OpenInputMethod();
  if (!im_) return;
  for (auto& [xid, window] : windows_) window->InputMethodOpened();
}

void X11WindowSystem::OnInputMethodDestroyed(XIM, XPointer self, XPointer) {
  auto* system = reinterpret_cast<X11WindowSystem*>(self);
  // Xlib frees the method and its contexts itself after this call: every
  // pointer to them is dropped here, never freed again, never used again.
  (void)system->im_.release();
  for (auto& [xid, window] : system->windows_) window->InputMethodClosed();
  // Refused only while the loop shuts down, when no window needs typing.
  (void)system->loop_.PostTask([system] { system->ReopenInputMethod(); });
}

void X11WindowSystem::OpenInputMethod() {
  im_.reset(XOpenIM(display_.get(), nullptr, nullptr, nullptr));
  if (!im_) return;
  // Without it a server that goes away leaves the method and its contexts
  // dangling: the next key looked up through them crashes in Xlib.
  XIMCallback destroyed{reinterpret_cast<XPointer>(this), &X11WindowSystem::OnInputMethodDestroyed};
  XSetIMValues(im_.get(), XNDestroyCallback, &destroyed, nullptr);
  imStyle_ = XIMPreeditNothing | XIMStatusNothing;
  imFonts_.reset();
  XIMStyles* returned = nullptr;
  const bool queried = XGetIMValues(im_.get(), XNQueryInputStyle, &returned, nullptr) == nullptr;
  XFreePtr<XIMStyles> styles(returned);
  if (!queried || !styles) return;
  constexpr XIMStyle kOverTheSpot = XIMPreeditPosition | XIMStatusNothing;
  bool overTheSpot = false;
  for (unsigned short i = 0; i < styles->count_styles; ++i)
    overTheSpot = overTheSpot || styles->supported_styles[i] == kOverTheSpot;
  if (!overTheSpot) return;
  // Xlib refuses an over-the-spot context without a font set; the input
  // method draws with its own fonts anyway, so any font set will do.
  char** missing = nullptr;
  int missingCount = 0;
  char* fallback = nullptr;  // belongs to the font set
  imFonts_ =
      XFontSetPtr(XCreateFontSet(display_.get(), "-*-*-medium-r-normal--*-120-*-*-*-*-*-*,fixed,*",
                                 &missing, &missingCount, &fallback),
                  XFontSetDeleter{display_.get()});
  XStringListPtr missingCharsets(missing);
  if (imFonts_) imStyle_ = kOverTheSpot;
}

std::unique_ptr<NativeWindow> X11WindowSystem::CreateWindow(const WindowParams& params,
                                                            WindowHandler& handler) {
  bool alpha = params.perPixelAlpha && argbVisual_;
  Visual* visual = alpha ? argbVisual_ : DefaultVisual(display_.get(), screen_);
  int depth = alpha ? 32 : DefaultDepth(display_.get(), screen_);
  // Our frames are 32 bits per pixel; other depths would need conversion.
  if (depth != 24 && depth != 32) return nullptr;
  XSetWindowAttributes attrs{};
  unsigned long mask =
      CWBackPixel | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity | CWOverrideRedirect;
  attrs.background_pixel = 0;
  attrs.border_pixel = 0;  // an ARGB window needs its own border pixel and colormap, else BadMatch
  attrs.colormap = alpha ? argbColormap_ : DefaultColormap(display_.get(), screen_);
  attrs.bit_gravity = NorthWestGravity;
  attrs.override_redirect =
      params.kind == WindowKind::kPopupMenu || params.kind == WindowKind::kTooltip;
  attrs.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                     LeaveWindowMask | FocusChangeMask | PropertyChangeMask;
  const WinRect& b = params.bounds;
  Window xid;
  {
    X11ErrorTrap trap(display_.get());
    xid = XCreateWindow(display_.get(), root_, b.left, b.top,
                        static_cast<unsigned>(std::max(1, b.Width())),
                        static_cast<unsigned>(std::max(1, b.Height())), 0, depth, InputOutput,
                        visual, mask, &attrs);
    if (trap.Failed()) return nullptr;
  }
  auto window = std::make_unique<X11Window>(*this, xid, visual, depth, alpha, params, handler);
  windows_[xid] = window.get();
  XFlush(display_.get());
  return window;
}

// --- Screen ---

std::optional<WinRect> X11WindowSystem::DesktopWorkArea() {
  std::vector<long> area = ReadLongs(display_.get(), root_, atoms_.netWorkarea, XA_CARDINAL);
  if (area.size() < 4) return std::nullopt;
  std::vector<long> current =
      ReadLongs(display_.get(), root_, atoms_.netCurrentDesktop, XA_CARDINAL);
  size_t desktop = current.empty() ? 0 : static_cast<size_t>(std::max(0L, current[0]));
  if ((desktop + 1) * 4 > area.size()) desktop = 0;
  const long* r = &area[desktop * 4];
  if (r[2] <= 0 || r[3] <= 0) return std::nullopt;
  return WinRect::FromXYWH(static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]),
                           static_cast<int>(r[3]));
}

std::vector<MonitorInfo> X11WindowSystem::Monitors() {
  std::vector<MonitorInfo> out;
  if (randr_) {
    int n = 0;
    XRRMonitorsPtr monitors(XRRGetMonitors(display_.get(), root_, True, &n));
    const XRRMonitorInfo* m = monitors.get();
    for (int i = 0; m && i < n; ++i)
      if (m[i].width > 0 && m[i].height > 0)
        out.push_back(
            {WinRect::FromXYWH(m[i].x, m[i].y, m[i].width, m[i].height), {}, m[i].primary != 0});
  }
  if (out.empty())
    out.push_back({WinRect{0, 0, DisplayWidth(display_.get(), screen_),
                           DisplayHeight(display_.get(), screen_)},
                   {},
                   true});
  std::optional<WinRect> work = DesktopWorkArea();
  for (MonitorInfo& mon : out) mon.workArea = work ? MonitorWorkArea(mon.area, *work) : mon.area;
  std::stable_partition(out.begin(), out.end(), [](const MonitorInfo& m) { return m.primary; });
  if (!out.front().primary) out.front().primary = true;
  return out;
}

std::vector<NamedMonitor> X11WindowSystem::NamedMonitors() {
  std::vector<NamedMonitor> out;
  if (!randr_) return out;
  int n = 0;
  XRRMonitorsPtr monitors(XRRGetMonitors(display_.get(), root_, True, &n));
  const XRRMonitorInfo* m = monitors.get();
  for (int i = 0; m && i < n; ++i) {
    NamedMonitor named{WinRect::FromXYWH(m[i].x, m[i].y, m[i].width, m[i].height), {}, i};
    // A monitor XRandR makes for an output carries the output's name.
    if (char* name = m[i].name != None ? XGetAtomName(display_.get(), m[i].name) : nullptr) {
      named.name = name;
      XFree(name);
    }
    out.push_back(std::move(named));
  }
  return out;
}

WinPoint X11WindowSystem::PointerPosition() {
  Window rootReturn, child;
  int rx = 0, ry = 0, wx, wy;
  unsigned mask;
  XQueryPointer(display_.get(), root_, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
  return WinPoint{rx, ry};
}

std::optional<double> X11WindowSystem::DesktopDpi() {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Read afresh each time: xrdb may have changed it since the connection opened.
  const int status = XGetWindowProperty(display_.get(), root_, XA_RESOURCE_MANAGER, 0, 1 << 20,
                                        False, XA_STRING, &type, &format, &count, &after, &data);
  std::optional<double> dpi;
  if (status == Success && data && format == 8)
    dpi = XftDpiFromResources(std::string(reinterpret_cast<const char*>(data), count));
  if (data) XFree(data);
  return dpi;
}

// --- Window manager ---

bool X11WindowSystem::WindowManagerRunning() {
  std::vector<long> check =
      ReadLongs(display_.get(), root_, atoms_.netSupportingWmCheck, XA_WINDOW);
  return !check.empty() && check[0] != 0;
}

std::string X11WindowSystem::WindowManagerName() {
  std::vector<long> check =
      ReadLongs(display_.get(), root_, atoms_.netSupportingWmCheck, XA_WINDOW);
  if (check.empty() || check[0] == 0) return {};
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* returned = nullptr;
  std::string name;
  // A check window that is gone (a manager that died) is an error to ignore.
  X11ErrorTrap trap(display_.get());
  if (XGetWindowProperty(display_.get(), static_cast<Window>(check[0]), atoms_.netWmName, 0, 256,
                         False, atoms_.utf8String, &type, &format, &count, &after,
                         &returned) == Success) {
    XFreePtr<unsigned char> data(returned);
    if (data && format == 8) name.assign(reinterpret_cast<const char*>(data.get()), count);
  }
  return name;
}

Pixmap X11WindowSystem::DesktopPixmap() {
  if (!desktopPixmap_) {
    desktopPixmap_ = 0;
    for (Atom property : {atoms_.xrootpmapId, atoms_.esetrootPmapId}) {
      std::vector<long> id = ReadLongs(display_.get(), root_, property, XA_PIXMAP);
      if (!id.empty() && id[0] != 0) {
        desktopPixmap_ = static_cast<Pixmap>(id[0]);
        break;
      }
    }
  }
  return *desktopPixmap_;
}

bool X11WindowSystem::WmSupports(Atom feature) {
  if (!WindowManagerRunning()) return false;
  for (long a : ReadLongs(display_.get(), root_, atoms_.netSupported, XA_ATOM))
    if (static_cast<Atom>(a) == feature) return true;
  return false;
}

void X11WindowSystem::SendRootMessage(Window window, Atom type, long d0, long d1, long d2, long d3,
                                      long d4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  long data[5] = {d0, d1, d2, d3, d4};
  for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(display_.get(), root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

Cursor X11WindowSystem::CursorFor(PointerShape shape) {
  auto it = cursors_.find(shape);
  if (it != cursors_.end()) return it->second;
  unsigned glyph = XC_left_ptr;
  switch (shape) {
    case PointerShape::kArrow:
      glyph = XC_left_ptr;
      break;
    case PointerShape::kIBeam:
      glyph = XC_xterm;
      break;
    case PointerShape::kWait:
      glyph = XC_watch;
      break;
    case PointerShape::kCross:
      glyph = XC_crosshair;
      break;
    case PointerShape::kHand:
      glyph = XC_hand2;
      break;
    case PointerShape::kSizeWE:
      glyph = XC_sb_h_double_arrow;
      break;
    case PointerShape::kSizeNS:
      glyph = XC_sb_v_double_arrow;
      break;
    case PointerShape::kSizeNWSE:
      glyph = XC_bottom_right_corner;
      break;
    case PointerShape::kSizeNESW:
      glyph = XC_bottom_left_corner;
      break;
    case PointerShape::kSizeAll:
      glyph = XC_fleur;
      break;
    case PointerShape::kNo:
      glyph = XC_X_cursor;
      break;
  }
  Cursor c = XCreateFontCursor(display_.get(), glyph);
  cursors_[shape] = c;
  return c;
}

// --- Capture ---

void X11WindowSystem::TakeCapture(X11Window& window) {
  if (capture_ == window.Id()) return;
  uint64_t old = capture_;
  capture_ = window.Id();
  // The capture holds for our own windows even if the grab fails (another
  // client grabbed first, or the window is not viewable yet).
  XGrabPointer(
      display_.get(), window.Xid(), False,
      ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
      GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XFlush(display_.get());
  if (old) PostCaptureLost(old);
}

void X11WindowSystem::DropCapture(X11Window& window) {
  if (capture_ != window.Id()) return;
  capture_ = 0;
  XUngrabPointer(display_.get(), CurrentTime);
  XFlush(display_.get());
  DeliverMissedCrossings();
}

Window X11WindowSystem::WindowUnderPointer() {
  // Down from the root through the manager's frames to the deepest window;
  // ours have no child windows.
  Window at = root_;
  for (int depth = 0; depth < 8; ++depth) {
    Window rootReturn, child = None;
    int rx, ry, wx, wy;
    unsigned mask;
    if (!XQueryPointer(display_.get(), at, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask) ||
        child == None)
      break;
    at = child;
  }
  return windows_.count(at) ? at : 0;
}

void X11WindowSystem::DeliverMissedCrossings() {
  const Window under = WindowUnderPointer();
  if (under == pointerIn_) return;
  const Window left = pointerIn_;
  pointerIn_ = under;
  if (left) PostCrossing(left, WindowEventType::kMouseLeave);
  if (under) PostCrossing(under, WindowEventType::kMouseEnter);
}

void X11WindowSystem::PostCrossing(Window xid, WindowEventType type) {
  // Posted: the capture ends inside a handler, which must not be re-entered.
  // Refused only while the loop shuts down, when no window wants the news.
  (void)loop_.PostTask([this, xid, type] {
    auto it = windows_.find(xid);
    if (it == windows_.end()) return;
    const WinPoint pointer = PointerPosition();
    const WinRect bounds = it->second->Bounds();
    WindowEvent e;
    e.type = type;
    e.screenPos = pointer;
    e.pos = {pointer.x - bounds.left, pointer.y - bounds.top};
    it->second->Handler().OnWindowEvent(e);
  });
}

void X11WindowSystem::PostCaptureLost(uint64_t id) {
  // Refused only while the loop shuts down, when no window wants the news.
  (void)loop_.PostTask([this, id] {
    auto it = windows_.find(static_cast<Window>(id));
    if (it == windows_.end()) return;
    WindowEvent e;
    e.type = WindowEventType::kCaptureLost;
    it->second->Handler().OnWindowEvent(e);
  });
}

void X11WindowSystem::Broadcast(const std::function<std::vector<WindowEvent>(X11Window&)>& make) {
  std::vector<Window> ids;
  for (const auto& [xid, window] : windows_) ids.push_back(xid);
  for (Window xid : ids) {
    auto it = windows_.find(xid);
    if (it == windows_.end()) continue;
    for (const WindowEvent& e : make(*it->second)) {
      it = windows_.find(xid);
      if (it == windows_.end()) break;
      it->second->Handler().OnWindowEvent(e);
    }
  }
}

void X11WindowSystem::SetCompositor(bool running) {
  if (running == compositor_) return;
  compositor_ = running;
  Broadcast([](X11Window& w) {
    std::vector<WindowEvent> out(1);
    out[0].type = WindowEventType::kCompositorChanged;
    // Translucent pixels switch between the server's blending and our own:
    // every one of them must be pushed again.
    if (w.NoteCompositorChanged()) out.push_back(w.WholeExpose());
    return out;
  });
}

bool X11WindowSystem::TakeRootEvent(const XEvent& ev) {
  if (xfixesEventBase_ >= 0 && ev.type == xfixesEventBase_ + XFixesSelectionNotify) {
    const auto& s = reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev);
    if (s.selection != atoms_.netWmCmScreen) return false;
    SetCompositor(s.subtype == XFixesSetSelectionOwnerNotify && s.owner != None);
    return true;
  }
  if (randrEventBase_ >= 0 && (ev.type == randrEventBase_ + RRScreenChangeNotify ||
                               ev.type == randrEventBase_ + RRNotify)) {
    XEvent copy = ev;
    XRRUpdateConfiguration(&copy);
    Broadcast([](X11Window&) {
      std::vector<WindowEvent> out(1);
      out[0].type = WindowEventType::kDisplayChanged;
      return out;
    });
    return true;
  }
  // An input method server announces itself (again) on the root. Xlib's
  // own watch for this (XRegisterIMInstantiateCallback) leaks the method it
  // opens to probe each announcement; this opens the one it keeps.
  if (ev.type == PropertyNotify && ev.xproperty.window == root_ &&
      ev.xproperty.atom == atoms_.ximServers && ev.xproperty.state == PropertyNewValue &&
      imTried_) {
    ReopenInputMethod();
    return false;  // not taken: others may watch the root's properties too
  }
  // The desktop's resources changed (xrdb): its Xft.dpi may say another
  // density, which counts as a change of the display.
  if (ev.type == PropertyNotify && ev.xproperty.window == root_ &&
      ev.xproperty.atom == XA_RESOURCE_MANAGER) {
    Broadcast([](X11Window&) {
      std::vector<WindowEvent> out(1);
      out[0].type = WindowEventType::kDisplayChanged;
      return out;
    });
    return false;  // not taken: others may watch the root's properties too
  }
  if (ev.type == PropertyNotify && ev.xproperty.window == root_ &&
      (ev.xproperty.atom == atoms_.xrootpmapId || ev.xproperty.atom == atoms_.esetrootPmapId)) {
    desktopPixmap_.reset();
    ++desktopGeneration_;
    // Also windows that showed no picture so far, or showed the one now gone.
    Broadcast([](X11Window& w) {
      std::vector<WindowEvent> out;
      if (w.IsMapped() && w.BlendsItself()) out.push_back(w.WholeExpose());
      return out;
    });
    // Not taken: others may watch the root's properties too.
  }
  return false;
}

void X11WindowSystem::Forget(Window xid) {
  windows_.erase(xid);
  if (pointerIn_ == xid) pointerIn_ = 0;
  if (capture_ == xid) capture_ = 0;
  if (moveDragWindow_ == xid) moveDragWindow_ = 0;
}

// --- The end of a window manager's move ---

namespace {

void SelectRawRelease(Display* d, Window root, bool on) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  if (on) XISetMask(bits, XI_RawButtonRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(d, root, &mask, 1);
}

// How long the manager gets to handle the motion that came before the
// release, once the release is seen.
constexpr std::chrono::milliseconds kMoveSettleTime{120};

}  // namespace

void X11WindowSystem::WatchMoveEnd(X11Window& window) {
  if (xiOpcode_ < 0) return;
  moveDragWindow_ = window.Xid();
  SelectRawRelease(display_.get(), root_, true);
  XFlush(display_.get());
}

bool X11WindowSystem::TakeInputExtensionEvent(XEvent& ev) {
  if (xiOpcode_ < 0 || ev.type != GenericEvent || ev.xcookie.extension != xiOpcode_) return false;
  if (!XGetEventData(display_.get(), &ev.xcookie)) return true;
  const bool release = ev.xcookie.evtype == XI_RawButtonRelease;
  XFreeEventData(display_.get(), &ev.xcookie);
  if (!release || !moveDragWindow_ || moveEndTimer_) return true;
  // Only while a move runs: nothing is watched when the pointer is idle.
  SelectRawRelease(display_.get(), root_, false);
  moveEndTimer_ = loop_.AddTimer(kMoveSettleTime, [this] {
    loop_.KillTimer(moveEndTimer_);
    moveEndTimer_ = 0;
    FinishMoveDrag();
  });
  return true;
}

void X11WindowSystem::FinishMoveDrag() {
  const Window xid = moveDragWindow_;
  moveDragWindow_ = 0;
  auto it = windows_.find(xid);
  if (it == windows_.end()) return;
  // Where the manager left it, asked of the server rather than awaited.
  Window child, rootReturn;
  int x = 0, y = 0, gx, gy;
  unsigned w = 0, h = 0, border, depth;
  if (!XGetGeometry(display_.get(), xid, &rootReturn, &gx, &gy, &w, &h, &border, &depth)) return;
  XTranslateCoordinates(display_.get(), xid, root_, 0, 0, &x, &y, &child);
  XConfigureEvent c{};
  c.send_event = True;  // root coordinates
  c.x = x;
  c.y = y;
  c.width = static_cast<int>(w);
  c.height = static_cast<int>(h);
  std::vector<WindowEvent> out;
  TranslateConfigure(*it->second, c, out);
  WindowEvent end;
  end.type = WindowEventType::kMoveSizeEnded;
  end.bounds = WinRect::FromXYWH(x, y, static_cast<int>(w), static_cast<int>(h));
  out.push_back(end);
  for (const WindowEvent& e : out) {
    auto live = windows_.find(xid);
    if (live == windows_.end()) break;
    live->second->Handler().OnWindowEvent(e);
  }
}

// --- Events ---

std::unique_ptr<TrayIconWindow> X11WindowSystem::CreateTrayIcon(const std::vector<IconImage>& icons,
                                                                TrayIconWindow::Handlers handlers) {
  return std::make_unique<X11TrayIcon>(*this, icons, std::move(handlers));
}

bool X11WindowSystem::DispatchOne() {
  if (!HasPending()) return false;
  XEvent ev;
  XNextEvent(display_.get(), &ev);
  if (XFilterEvent(&ev, None)) return true;  // the input method took it
  if (TakeRootEvent(ev)) return true;
  if (TakeInputExtensionEvent(ev)) return true;
  if (trayIcon_ && trayIcon_->TakeEvent(ev)) return true;
  if (rawFilter_ && rawFilter_(ev)) return true;
  if (ev.type == MotionNotify) {
    // Only the latest position of a run of motion events matters; motion
    // after another kind of event is kept, so order is preserved.
    XEvent next;
    while (XEventsQueued(display_.get(), QueuedAlready) > 0) {
      XPeekEvent(display_.get(), &next);
      if (next.type != MotionNotify || next.xmotion.window != ev.xmotion.window) break;
      XNextEvent(display_.get(), &ev);
    }
  }
  auto it = windows_.find(ev.xany.window);
  if (it == windows_.end()) return true;
  Window xid = it->first;
  std::vector<WindowEvent> out;
  Translate(*it->second, ev, out);
  // A handler may destroy the window: look it up again before each event.
  for (const WindowEvent& e : out) {
    auto w = windows_.find(xid);
    if (w == windows_.end()) break;
    w->second->Handler().OnWindowEvent(e);
  }
  return true;
}

void X11WindowSystem::Translate(X11Window& w, XEvent& ev, std::vector<WindowEvent>& out) {
  WindowEvent e;
  switch (ev.type) {
    case MotionNotify:
      e.type = WindowEventType::kMouseMove;
      e.pos = {ev.xmotion.x, ev.xmotion.y};
      e.screenPos = {ev.xmotion.x_root, ev.xmotion.y_root};
      e.mods = ModsFromState(ev.xmotion.state);
      out.push_back(e);
      break;
    case ButtonPress:
    case ButtonRelease:
      TranslateButton(w, ev.xbutton, ev.type == ButtonPress, out);
      break;
    case EnterNotify:
    case LeaveNotify: {
      const XCrossingEvent& c = ev.xcrossing;
      // Crossings caused by grabs, and while we hold the capture, are not
      // pointer movements the window should see (the end of our capture
      // delivers what was missed, DeliverMissedCrossings).
      if (c.mode == NotifyGrab || c.detail == NotifyInferior || capture_ == w.Id()) break;
      const bool enter = ev.type == EnterNotify;
      // Each crossing once: the end of a grab may have told it already.
      if (enter == (pointerIn_ == w.Xid())) break;
      pointerIn_ = enter ? w.Xid() : 0;
      e.type = enter ? WindowEventType::kMouseEnter : WindowEventType::kMouseLeave;
      e.pos = {c.x, c.y};
      e.screenPos = {c.x_root, c.y_root};
      e.mods = ModsFromState(c.state);
      out.push_back(e);
      break;
    }
    case FocusIn:
    case FocusOut: {
      const XFocusChangeEvent& f = ev.xfocus;
      if (f.mode == NotifyGrab || f.mode == NotifyUngrab || f.detail == NotifyPointer ||
          f.detail == NotifyInferior)
        break;
      bool in = ev.type == FocusIn;
      if (!w.NoteFocus(in)) break;
      e.type = in ? WindowEventType::kActivate : WindowEventType::kDeactivate;
      out.push_back(e);
      e.type = in ? WindowEventType::kFocusIn : WindowEventType::kFocusOut;
      out.push_back(e);
      break;
    }
    case KeyPress:
    case KeyRelease:
      TranslateKey(w, ev.xkey, ev.type == KeyPress, out);
      break;
    case ConfigureNotify:
      TranslateConfigure(w, ev.xconfigure, out);
      break;
    case Expose: {
      const XExposeEvent& x = ev.xexpose;
      WinRect all;
      if (w.NoteExpose(WinRect::FromXYWH(x.x, x.y, x.width, x.height), x.count == 0, &all)) {
        e.type = WindowEventType::kExpose;
        e.rect = all;
        out.push_back(e);
      }
      break;
    }
    case MapNotify:
      w.NoteMapped(true);
      e.type = WindowEventType::kShown;
      out.push_back(e);
      break;
    case UnmapNotify:
      w.NoteMapped(false);
      if (capture_ == w.Id()) {
        capture_ = 0;  // the server dropped the grab with the mapping
        e.type = WindowEventType::kCaptureLost;
        out.push_back(e);
      }
      e.type = WindowEventType::kHidden;
      out.push_back(e);
      break;
    case ClientMessage: {
      const XClientMessageEvent& m = ev.xclient;
      if (m.message_type != atoms_.wmProtocols) break;
      Atom protocol = static_cast<Atom>(m.data.l[0]);
      if (protocol == atoms_.wmDeleteWindow) {
        e.type = WindowEventType::kCloseRequest;
        out.push_back(e);
      } else if (protocol == atoms_.netWmPing) {
        XEvent reply = ev;
        reply.xclient.window = root_;
        XSendEvent(display_.get(), root_, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &reply);
      }
      break;
    }
    default:
      break;
  }
}

void X11WindowSystem::TranslateButton(X11Window& w, const XButtonEvent& b, bool down,
                                      std::vector<WindowEvent>& out) {
  WindowEvent e;
  e.pos = {b.x, b.y};
  e.screenPos = {b.x_root, b.y_root};
  e.mods = ModsFromState(b.state);
  if (b.button >= 4 && b.button <= 7) {
    if (!down) return;  // a wheel notch is a press and a release; one is enough
    e.type = b.button <= 5 ? WindowEventType::kWheel : WindowEventType::kHWheel;
    e.wheelDelta = (b.button == 4 || b.button == 7) ? kWheelNotch : -kWheelNotch;
    out.push_back(e);
    return;
  }
  e.button = ButtonOf(b.button);
  if (e.button == MouseButton::kNone) return;
  // The state lists the buttons held before this event; Win32 reports the
  // state after it.
  if (down) {
    e.mods |= ButtonBit(e.button);
    e.type = WindowEventType::kButtonDown;
    e.clicks = clicks_.OnPress(w.Id(), e.button, e.screenPos,
                               ClickTracker::TimePoint{} + std::chrono::milliseconds(b.time));
    // Click to focus, as on Windows; a window manager does the same anyway.
    if (w.AcceptsFocus() && !w.HasKeyboardFocus())
      XSetInputFocus(display_.get(), w.Xid(), RevertToParent, b.time);
  } else {
    e.mods &= ~ButtonBit(e.button);
    e.type = WindowEventType::kButtonUp;
  }
  out.push_back(e);
}

void X11WindowSystem::TranslateKey(X11Window& w, XKeyEvent& k, bool down,
                                   std::vector<WindowEvent>& out) {
  WindowEvent e;
  e.mods = ModsFromState(k.state);
  e.virtualKey = KeysymToVirtualKey(XLookupKeysym(&k, 0));
  if (!down) {
    keysDown_.erase(k.keycode);
    if (e.virtualKey) {
      e.type = WindowEventType::kKeyUp;
      out.push_back(e);
    }
    return;
  }
  // Keycode 0 marks text an input method committed: never a held key.
  e.repeat = k.keycode != 0 && !keysDown_.insert(k.keycode).second;
  if (e.virtualKey) {
    e.type = WindowEventType::kKeyDown;
    out.push_back(e);
  }
  std::string text;
  if (XIC ic = w.InputContext()) {
    char buf[64];
    KeySym sym;
    Status status;
    int n = Xutf8LookupString(ic, &k, buf, sizeof buf, &sym, &status);
    if (status == XBufferOverflow) {
      std::string big(static_cast<size_t>(n), '\0');
      n = Xutf8LookupString(ic, &k, big.data(), n, &sym, &status);
      text.assign(big.data(), static_cast<size_t>(std::max(0, n)));
    } else if (status == XLookupChars || status == XLookupBoth) {
      text.assign(buf, static_cast<size_t>(std::max(0, n)));
    }
  } else {
    char buf[32];
    int n = XLookupString(&k, buf, sizeof buf, nullptr, nullptr);
    for (int i = 0; i < n; ++i) AppendUtf8(static_cast<unsigned char>(buf[i]), &text);  // Latin-1
  }
  // Typed text is shown: the display policy (a malformed byte types U+FFFD).
  for (char32_t cp : DecodeUtf8Lossy(text)) {
    if (cp == 0x7F) continue;  // Delete types nothing on Windows
    WindowEvent c;
    c.type = WindowEventType::kChar;
    c.codePoint = cp;
    AppendUtf8(cp, &c.text);
    c.mods = e.mods;
    c.repeat = e.repeat;
    out.push_back(c);
  }
}

void X11WindowSystem::TranslateConfigure(X11Window& w, const XConfigureEvent& c,
                                         std::vector<WindowEvent>& out) {
  int x = c.x, y = c.y;
  // Real events from a reparenting window manager are relative to its frame;
  // synthetic ones (ICCCM) carry root coordinates.
  if (!c.send_event) {
    Window child;
    XTranslateCoordinates(display_.get(), w.Xid(), root_, 0, 0, &x, &y, &child);
  }
  WinRect actual = WinRect::FromXYWH(x, y, c.width, c.height);
  WinRect before;
  if (!w.NoteGeometry(actual, &before)) return;
  WindowEvent e;
  e.bounds = actual;
  if (actual.left != before.left || actual.top != before.top) {
    e.type = WindowEventType::kMoved;
    out.push_back(e);
  }
  if (actual.Width() != before.Width() || actual.Height() != before.Height()) {
    e.type = WindowEventType::kResized;
    out.push_back(e);
  }
  // The server keeps a moved window's pixels, but a window blending itself
  // over the desktop picture now stands over another part of it.
  if ((actual.left != before.left || actual.top != before.top) && w.ShowsDesktopPicture())
    out.push_back(w.WholeExpose());
}

}  // namespace vr
