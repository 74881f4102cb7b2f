#pragma once
#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/ClickTracker.h"
#include "platform/DispatchLoop.h"
#include "platform/MonitorNames.h"
#include "platform/WindowSystem.h"
#include "platform/linux/X11Ptr.h"

namespace vr {

class X11TrayIcon;
class X11Window;

// Atoms the window layer uses, interned in one round trip.
struct X11Atoms {
  Atom wmProtocols, wmDeleteWindow, wmTransientFor, utf8String, motifWmHints, netWmName, netWmPid,
      netWmPing, netWmState, netWmStateAbove, netWmStateBelow, netWmStateSkipTaskbar,
      netWmStateSkipPager, netWmStateSticky, netWmWindowType, netWmWindowTypeNormal,
      netWmWindowTypeDialog, netWmWindowTypeUtility, netWmWindowTypePopupMenu,
      netWmWindowTypeTooltip, netWmWindowTypeSplash, netWorkarea, netCurrentDesktop,
      netActiveWindow, netSupported, netSupportingWmCheck, netWmMoveresize, kdeBlurBehindRegion,
      netWmIcon, xrootpmapId, esetrootPmapId, netWmDesktop, netWmWindowTypeDesktop, ximServers;
  Atom netWmCmScreen;  // _NET_WM_CM_S<screen>: owned by the screen's compositing manager
};

// The X11 window system: one display connection, used by the UI thread only.
class X11WindowSystem final : public WindowSystem, public MonitorNames, private LoopEventSource {
 public:
  // Null when the display cannot be opened (null name: $DISPLAY).
  static std::unique_ptr<X11WindowSystem> Open(const char* displayName);
  ~X11WindowSystem() override;

  // --- WindowSystem ---
  std::unique_ptr<NativeWindow> CreateWindow(const WindowParams& params,
                                             WindowHandler& handler) override;
  WindowLoop& Loop() override { return loop_; }
  const DispatchLoop& Dispatcher() const { return loop_; }
  std::vector<MonitorInfo> Monitors() override;
  // XRandR's monitors by name, in XRandR's order.
  std::vector<NamedMonitor> NamedMonitors() override;
  WinPoint PointerPosition() override;
  std::chrono::milliseconds CaretBlinkTime() const override {
    return std::chrono::milliseconds(530);
  }
  std::chrono::milliseconds DoubleClickTime() const override {
    return std::chrono::milliseconds(500);
  }
  bool HasCompositor() const override { return compositor_; }
  // Xft.dpi as the root window's RESOURCE_MANAGER holds it now (xrdb).
  std::optional<double> DesktopDpi() override;
  std::unique_ptr<TrayIconWindow> CreateTrayIcon(const std::vector<IconImage>& icons,
                                                 TrayIconWindow::Handlers handlers) override;

  // --- For windows ---
  Display* GetDisplay() const { return display_.get(); }
  Window Root() const { return root_; }
  const X11Atoms& Atoms() const { return atoms_; }
  bool ShmUsable() const { return shm_; }
  bool ArgbAvailable() const { return argbVisual_ != nullptr; }
  // The input method, opened on first ask or on the loop's first idle pass:
  // reading the compose tables takes milliseconds the first frame need not
  // wait for. Windows made before it get their contexts when it opens.
  // A method served by another program (ibus, fcitx) may go away and come
  // back: meanwhile this is null and keys type through the plain keymap;
  // when the server returns, the method is opened again and every window
  // gets a new context.
  XIM InputMethod();
  XIM OpenedInputMethod() const { return im_.get(); }
  // The input style new input contexts ask for: over-the-spot pre-edit
  // (XIMPreeditPosition) where the input method offers it, else none of ours.
  XIMStyle InputStyle() const { return imStyle_; }
  // The font set over-the-spot contexts need; null with any other style.
  XFontSet PreeditFontSet() const { return imFonts_.get(); }
  bool WmSupports(Atom feature);
  // The desktop picture's pixmap (see X11DesktopPicture.h), 0 when the root
  // has none; read once and again after the root's property changed.
  Pixmap DesktopPixmap();
  // Counts changes of the desktop picture, so windows know their copy of it
  // is stale.
  uint64_t DesktopGeneration() const { return desktopGeneration_; }
  bool WindowManagerRunning();
  // The running manager's name as it publishes it (_NET_WM_NAME of its
  // check window), empty without one.
  std::string WindowManagerName();
  // Sends a client message to the root window, as EWMH requests are sent.
  void SendRootMessage(Window window, Atom type, long d0, long d1 = 0, long d2 = 0, long d3 = 0,
                       long d4 = 0);
  Cursor CursorFor(PointerShape shape);
  uint64_t CaptureWindow() const { return capture_; }
  void TakeCapture(X11Window& window);
  void DropCapture(X11Window& window);
  void Forget(Window xid);
  // The window manager moves `window` for the user (BeginMoveDrag) and does
  // not say when it is done: the release of the button ends it, seen as a
  // raw XInput 2 event, which reaches us despite the manager's grab.
  void WatchMoveEnd(X11Window& window);
  // Events for X windows that are not this system's own (the clipboard's
  // window, a clipboard requestor's property changes) are offered here first;
  // the filter returns true when it took the event.
  using RawEventFilter = std::function<bool(XEvent&)>;
  void SetRawEventFilter(RawEventFilter filter) { rawFilter_ = std::move(filter); }
  // The tray icon window, offered its events (and the tray's) first; null
  // when it goes.
  void SetTrayIcon(X11TrayIcon* icon) { trayIcon_ = icon; }

 private:
  explicit X11WindowSystem(XDisplayPtr display);

  // --- LoopEventSource ---
  int Fd() const override { return ConnectionNumber(display_.get()); }
  // Xlib's queue only: reading the socket is ReadInput's, when poll says so.
  bool HasPending() override { return XEventsQueued(display_.get(), QueuedAlready) > 0; }
  void ReadInput() override { XEventsQueued(display_.get(), QueuedAfterReading); }
  bool DispatchOne() override;
  bool OnIdle() override {
    OpenInputMethodOnce();
    return false;
  }
  // XFlush also reads the socket, so an idle pass that asked nothing of the
  // server skips it.
  void BeforeWait() override {
    if (XNextRequest(display_.get()) == flushedBefore_) return;
    XFlush(display_.get());
    flushedBefore_ = XNextRequest(display_.get());
  }

  void OpenInputMethod();
  void OpenInputMethodOnce();
  // Opens the method when there is none (its server was gone or not yet
  // started); windows get contexts.
  void ReopenInputMethod();
  // Xlib's call when the server went away: Xlib has already closed the
  // method and destroyed its contexts. It runs inside Xlib's event
  // filtering, so it only drops our pointers and posts the rest.
  static void OnInputMethodDestroyed(XIM im, XPointer self, XPointer unused);
  void Translate(X11Window& window, XEvent& ev, std::vector<WindowEvent>& out);
  void TranslateButton(X11Window& window, const XButtonEvent& b, bool down,
                       std::vector<WindowEvent>& out);
  void TranslateKey(X11Window& window, XKeyEvent& k, bool down, std::vector<WindowEvent>& out);
  void TranslateConfigure(X11Window& window, const XConfigureEvent& c,
                          std::vector<WindowEvent>& out);
  void PostCaptureLost(uint64_t window);
  // Crossings are not seen while a pointer grab holds (ours, for a capture):
  // once it ends, the window the pointer was last known in hears that it
  // left, and the one it is in now that it came, as on Windows.
  void DeliverMissedCrossings();
  void PostCrossing(Window xid, WindowEventType type);
  // Our window the pointer is in now, 0 when none; a query of the server.
  Window WindowUnderPointer();
  // Root window happenings: the compositing manager's selection changed
  // hands, or the desktop picture changed. True when `ev` was one and taken.
  bool TakeRootEvent(const XEvent& ev);
  void SetCompositor(bool running);
  // Gives every live window the events `make` returns for it; a handler may
  // destroy windows meanwhile.
  void Broadcast(const std::function<std::vector<WindowEvent>(X11Window&)>& make);
  std::optional<WinRect> DesktopWorkArea();
  bool TakeInputExtensionEvent(XEvent& ev);
  void FinishMoveDrag();

  XDisplayPtr display_;  // closed last, by the destructor
  // The request number the last flush in BeforeWait reached.
  unsigned long flushedBefore_ = 0;
  int screen_;
  Window root_;
  X11Atoms atoms_{};
  Visual* argbVisual_ = nullptr;
  Colormap argbColormap_ = 0;
  bool shm_ = false;
  bool randr_ = false;
  int randrEventBase_ = -1;  // -1: monitor changes go unnoticed
  int xiOpcode_ = -1;        // -1: no XInput 2.2, a manager's move ends unnoticed
  Window moveDragWindow_ = 0;
  int moveEndTimer_ = 0;
  int xfixesEventBase_ = -1;  // -1: no XFixes, compositor changes go unnoticed
  bool compositor_ = false;
  std::optional<Pixmap> desktopPixmap_;  // unset: not read yet
  uint64_t desktopGeneration_ = 0;
  XIMPtr im_;
  bool imTried_ = false;
  bool imLocale_ = false;  // Xlib supports the character locale: a method may open
  XIMStyle imStyle_ = 0;
  XFontSetPtr imFonts_;
  std::map<PointerShape, Cursor> cursors_;
  std::map<Window, X11Window*> windows_;
  std::set<unsigned> keysDown_;  // keycodes, to tell auto-repeat
  uint64_t capture_ = 0;
  // Our window the pointer was last reported in (by crossings we passed on),
  // 0 when none.
  Window pointerIn_ = 0;
  ClickTracker clicks_{std::chrono::milliseconds(500)};
  SteadyLoopTime time_;
  RawEventFilter rawFilter_;
  X11TrayIcon* trayIcon_ = nullptr;
  DispatchLoop loop_{this, time_};
};

}  // namespace vr
