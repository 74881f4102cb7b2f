#include "platform/linux/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/BackdropBlend.h"
#include "platform/linux/X11DesktopPicture.h"
#include "platform/linux/X11WindowSystem.h"

namespace vr {
namespace {

// _NET_WM_STATE client message actions and _NET_WM_MOVERESIZE's "move".
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
constexpr long kMoveResizeMove = 8;
constexpr long kSourceApplication = 1;
constexpr long kAllDesktops = 0xFFFFFFFF;

// The Motif hints record: flags, functions, decorations, input mode, status.
// Flag 2 says "decorations are given"; decorations 0 means none.
constexpr long kMotifDecorationsFlag = 2;

}  // namespace

X11Window::X11Window(X11WindowSystem& system, Window xid, Visual* visual, int depth, bool alpha,
                     const WindowParams& params, WindowHandler& handler)
    : system_(system),
      display_(system.GetDisplay()),
      handler_(handler),
      xid_(xid),
      alpha_(alpha),
      wantsAlpha_(params.perPixelAlpha),
      bounds_(params.bounds),
      requested_(params.bounds),
      reported_(params.bounds),
      layer_(params.layer),
      params_(params),
      acceptsFocus_(params.acceptsFocus),
      buffer_(system.GetDisplay(), visual, depth, system.ShmUsable()),
      blended_(system.GetDisplay(), visual, depth, system.ShmUsable()),
      corners_(system.GetDisplay(), xid) {
  // Not kept: they point into the caller's memory.
  params_.title = params_.resourceName = params_.resourceClass = nullptr;
  const X11Atoms& a = system.Atoms();
  // A GC made on the window itself: a 32-bit window cannot use the root's.
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = XGCPtr(XCreateGC(display_, xid_, GCGraphicsExposures, &values), XGCDeleter{display_});

  const WindowParams defaults;
  XClassHint hint{
      const_cast<char*>(params.resourceName ? params.resourceName : defaults.resourceName),
      const_cast<char*>(params.resourceClass ? params.resourceClass : defaults.resourceClass)};
  XSetClassHint(display_, xid_, &hint);
  Atom protocols[] = {a.wmDeleteWindow, a.netWmPing};
  XSetWMProtocols(display_, xid_, protocols, 2);
  long pid = getpid();
  XChangeProperty(display_, xid_, a.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  long motif[5] = {kMotifDecorationsFlag, 0, 0, 0, 0};
  XChangeProperty(display_, xid_, a.motifWmHints, a.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(motif), 5);
  Atom type = a.netWmWindowTypeNormal;
  switch (params.kind) {
    case WindowKind::kNormal:
      type = a.netWmWindowTypeNormal;
      break;
    case WindowKind::kDialog:
      type = a.netWmWindowTypeDialog;
      break;
    case WindowKind::kUtility:
      type = a.netWmWindowTypeUtility;
      break;
    case WindowKind::kPopupMenu:
      type = a.netWmWindowTypePopupMenu;
      break;
    case WindowKind::kTooltip:
      type = a.netWmWindowTypeTooltip;
      break;
    case WindowKind::kSplash:
      type = a.netWmWindowTypeSplash;
      break;
  }
  XChangeProperty(display_, xid_, a.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  if (params.owner) XSetTransientForHint(display_, xid_, static_cast<Window>(params.owner));

  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = params.acceptsFocus ? True : False;
  wmHints.initial_state = NormalState;
  XSetWMHints(display_, xid_, &wmHints);
  // Our own position counts: without USPosition window managers place it.
  XSizeHints size{};
  size.flags = USPosition | PPosition | USSize | PSize;
  size.x = bounds_.left;
  size.y = bounds_.top;
  size.width = bounds_.Width();
  size.height = bounds_.Height();
  XSetWMNormalHints(display_, xid_, &size);
  SetTitle(params.title ? params.title : "");
  WriteInitialState();

  CreateInputContext();
}

// Typed text, including what an input method composes, comes through it.
void X11Window::CreateInputContext() {
  // A menu types no text: its letter keys choose items. Without a context
  // the input method never sees its keys, so a Chinese input method that is
  // switched on cannot turn them into a composition.
  if (params_.kind == WindowKind::kPopupMenu || params_.kind == WindowKind::kTooltip) return;
  XIM im = system_.OpenedInputMethod();
  if (!im) return;
  if (system_.InputStyle() == (XIMPreeditPosition | XIMStatusNothing)) {
    // A context made again (the server came back) starts at the known caret.
    XPoint spot{static_cast<short>(std::clamp(textInputRect_.left, -32768, 32767)),
                static_cast<short>(std::clamp(textInputRect_.bottom, -32768, 32767))};
    XFreePtr<void> preedit(XVaCreateNestedList(0, XNSpotLocation, &spot, XNFontSet,
                                               system_.PreeditFontSet(), nullptr));
    ic_.reset(XCreateIC(im, XNInputStyle, XIMPreeditPosition | XIMStatusNothing, XNClientWindow,
                        xid_, XNFocusWindow, xid_, XNPreeditAttributes, preedit.get(), nullptr));
    overTheSpot_ = ic_ != nullptr;
  }
  if (!ic_)
    ic_.reset(XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                        xid_, XNFocusWindow, xid_, nullptr));
}

void X11Window::InputMethodOpened() {
  if (ic_) return;
  CreateInputContext();
  if (ic_ && focused_) XSetICFocus(ic_.get());
}

void X11Window::InputMethodClosed() {
  (void)ic_.release();  // already freed by Xlib
  overTheSpot_ = false;
}

void X11Window::SetTextInputRect(const WinRect& caret) {
  if (caret == textInputRect_) return;
  textInputRect_ = caret;
  if (!overTheSpot_ || caret.IsEmpty()) return;
  // The spot is where the pre-edit's baseline starts: the caret's foot.
  XPoint spot{static_cast<short>(std::clamp(caret.left, -32768, 32767)),
              static_cast<short>(std::clamp(caret.bottom, -32768, 32767))};
  XFreePtr<void> preedit(XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr));
  XSetICValues(ic_.get(), XNPreeditAttributes, preedit.get(), nullptr);
  XFlush(display_);
}

X11Window::~X11Window() {
  if (system_.CaptureWindow() == xid_) XUngrabPointer(display_, CurrentTime);
  system_.Forget(xid_);
  // The input context and the GC belong to the window: they go before it.
  ic_.reset();
  gc_.reset();
  XDestroyWindow(display_, xid_);
  XFlush(display_);
}

void X11Window::WriteInitialState() {
  const X11Atoms& a = system_.Atoms();
  std::vector<Atom> states;
  if (layer_ == WindowLayer::kAbove) states.push_back(a.netWmStateAbove);
  if (layer_ == WindowLayer::kBelow) states.push_back(a.netWmStateBelow);
  if (params_.skipTaskbar) states.push_back(a.netWmStateSkipTaskbar);
  if (params_.skipPager) states.push_back(a.netWmStateSkipPager);
  if (params_.sticky) states.push_back(a.netWmStateSticky);
  XChangeProperty(display_, xid_, a.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
  // On every workspace: the workspace number "all" as well as the state.
  if (params_.sticky) {
    long all = kAllDesktops;
    XChangeProperty(display_, xid_, a.netWmDesktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&all), 1);
  }
}

// Before mapping the window manager reads the property; afterwards it only
// listens to requests sent to the root window.
void X11Window::ChangeState(bool add, unsigned long state1, unsigned long state2) {
  if (!mapped_) {
    WriteInitialState();
    return;
  }
  system_.SendRootMessage(xid_, system_.Atoms().netWmState, add ? kStateAdd : kStateRemove,
                          static_cast<long>(state1), static_cast<long>(state2), kSourceApplication);
}

void X11Window::SetBounds(const WinRect& b) {
  if (b == bounds_ && b == requested_) return;
  bounds_ = b;
  requested_ = b;
  XMoveResizeWindow(display_, xid_, b.left, b.top, static_cast<unsigned>(std::max(1, b.Width())),
                    static_cast<unsigned>(std::max(1, b.Height())));
  XFlush(display_);
}

void X11Window::Show(bool activate) {
  if (activate && acceptsFocus_) focusOnMap_ = true;
  // Shown but not mapped: something else unmapped it (another client, a
  // window manager's iconify); map it again.
  if (visible_ && mapped_) {
    if (activate) BringToFront();
    return;
  }
  visible_ = true;
  XMapRaised(display_, xid_);
  // Some window managers place a window anew when it maps; ask again.
  XMoveWindow(display_, xid_, bounds_.left, bounds_.top);
  XFlush(display_);
}

void X11Window::Hide() {
  if (!visible_) return;
  visible_ = false;
  focusOnMap_ = false;
  if (system_.CaptureWindow() == xid_) system_.DropCapture(*this);
  XWithdrawWindow(display_, xid_, DefaultScreen(display_));
  XFlush(display_);
}

void X11Window::SetTitle(const std::string& utf8) {
  const X11Atoms& a = system_.Atoms();
  XChangeProperty(display_, xid_, a.netWmName, a.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
  // WM_NAME, for window managers without EWMH, is Latin-1 or compound text
  // as ICCCM asks, never raw UTF-8.
  char* list[] = {const_cast<char*>(utf8.c_str())};
  XTextProperty text{};
  if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &text) >= Success) {
    XFreePtr<unsigned char> value(text.value);
    XSetWMName(display_, xid_, &text);
  }
}

void X11Window::SetIcons(const std::vector<IconImage>& icons) {
  // _NET_WM_ICON: width, height and the pixels of each size in turn. Xlib
  // takes 32-bit property data as longs.
  std::vector<long> data;
  for (const IconImage& icon : icons) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<size_t>(icon.width) * icon.height)
      continue;
    data.push_back(icon.width);
    data.push_back(icon.height);
    data.insert(data.end(), icon.pixels.begin(), icon.pixels.end());
  }
  Atom property = system_.Atoms().netWmIcon;
  if (data.empty())
    XDeleteProperty(display_, xid_, property);
  else
    XChangeProperty(display_, xid_, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
  XFlush(display_);
}

void X11Window::SetLayer(WindowLayer layer) {
  if (layer == layer_) return;
  const X11Atoms& a = system_.Atoms();
  WindowLayer old = layer_;
  layer_ = layer;
  if (!mapped_) {
    WriteInitialState();
    return;
  }
  if (old != WindowLayer::kNormal)
    ChangeState(false, old == WindowLayer::kAbove ? a.netWmStateAbove : a.netWmStateBelow, 0);
  if (layer != WindowLayer::kNormal)
    ChangeState(true, layer == WindowLayer::kAbove ? a.netWmStateAbove : a.netWmStateBelow, 0);
  if (layer == WindowLayer::kAbove && !system_.WindowManagerRunning()) XRaiseWindow(display_, xid_);
  XFlush(display_);
}

void X11Window::BringToFront() {
  XRaiseWindow(display_, xid_);
  if (system_.WindowManagerRunning())
    system_.SendRootMessage(xid_, system_.Atoms().netActiveWindow, kSourceApplication, CurrentTime,
                            0);
  else if (mapped_ && acceptsFocus_)
    XSetInputFocus(display_, xid_, RevertToParent, CurrentTime);
  XFlush(display_);
}

bool X11Window::BeginMoveDrag(WinPoint p, MouseButton button) {
  // Managers do not move desktop windows: the caller moves it itself.
  if (desktopWidget_ || !system_.WmSupports(system_.Atoms().netWmMoveresize)) return false;
  int xButton = button == MouseButton::kRight ? 3 : button == MouseButton::kMiddle ? 2 : 1;
  // The window manager must be able to grab the pointer itself.
  XUngrabPointer(display_, CurrentTime);
  system_.SendRootMessage(xid_, system_.Atoms().netWmMoveresize, p.x, p.y, kMoveResizeMove, xButton,
                          kSourceApplication);
  system_.WatchMoveEnd(*this);
  XFlush(display_);
  return true;
}

// A widget on the desktop is kept below the others, sticky and out of task
// bars and pagers. Its window type is the desktop's own: the managers tried
// (scripts/check-desktop-widget) keep such a window under every other one,
// on every workspace and through "show desktop", and neither constrain nor
// move it, so it may sit beyond a screen edge with one pixel on screen.
// openbox alone takes the mouse wheel over desktop windows for switching
// workspaces (its default bindings, context "Desktop"); there it is a
// splash-type window, which openbox treats the same way otherwise. (xfwm4
// keeps splash windows inside the screen, so that type cannot serve all.)
// The type is read when the window maps; the states are asked for too, for
// managers that honour only those.
Atom X11Window::DesktopWidgetType() {
  const X11Atoms& a = system_.Atoms();
  return system_.WindowManagerName() == "Openbox" ? a.netWmWindowTypeSplash
                                                  : a.netWmWindowTypeDesktop;
}

void X11Window::SetDesktopWidget(bool on) {
  desktopWidget_ = on;
  if (on) corners_.Clear();
  params_.skipTaskbar = params_.skipPager = params_.sticky = on;
  const WindowLayer layer = on ? WindowLayer::kBelow : WindowLayer::kNormal;
  if (!mapped_) {
    layer_ = layer;
    const X11Atoms& a = system_.Atoms();
    Atom type = on ? DesktopWidgetType() : a.netWmWindowTypeNormal;
    XChangeProperty(display_, xid_, a.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    WriteInitialState();
    return;
  }
  // Asked every time, not only on change: a restarted manager or desktop
  // may have forgotten.
  const X11Atoms& a = system_.Atoms();
  ChangeState(on, a.netWmStateSkipTaskbar, a.netWmStateSkipPager);
  ChangeState(on, a.netWmStateSticky, 0);
  if (on) system_.SendRootMessage(xid_, a.netWmDesktop, kAllDesktops, kSourceApplication);
  // SetLayer sends changes only: from the opposite layer it asks again.
  layer_ = layer == WindowLayer::kNormal ? WindowLayer::kBelow : WindowLayer::kNormal;
  SetLayer(layer);
  XFlush(display_);
}

void X11Window::SetBlurBehind(bool enable) {
  Atom region = system_.Atoms().kdeBlurBehindRegion;
  // An empty region asks for the whole window.
  if (enable)
    XChangeProperty(display_, xid_, region, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
  else
    XDeleteProperty(display_, xid_, region);
  XFlush(display_);
}

void X11Window::TakeKeyboardFocus() {
  if (!acceptsFocus_) return;
  if (!mapped_) {
    focusOnMap_ = true;
    return;
  }
  XSetInputFocus(display_, xid_, RevertToParent, CurrentTime);
  XFlush(display_);
}

void X11Window::SetCapture() { system_.TakeCapture(*this); }
void X11Window::ReleaseCapture() { system_.DropCapture(*this); }
bool X11Window::HasCapture() const { return system_.CaptureWindow() == xid_; }

void X11Window::SetCursor(PointerShape shape) {
  XDefineCursor(display_, xid_, system_.CursorFor(shape));
  XFlush(display_);
}

cairo_surface_t* X11Window::BackBuffer() {
  return buffer_.Surface(bounds_.Width(), bounds_.Height());
}

void X11Window::Present(const WinRect& rect) {
  cairo_surface_t* back = buffer_.Current();
  cairo_surface_t* out = nullptr;
  int width = 0, height = 0;
  if (back && BlendsItself()) {
    width = cairo_image_surface_get_width(back);
    height = cairo_image_surface_get_height(back);
    out = blended_.Surface(width, height);
  }
  // Without memory for blending, translucency shows dark rather than not at all.
  if (!out) {
    buffer_.Push(xid_, gc_.get(), rect);
    return;
  }
  WinRect r = WinRect::Intersect(rect, WinRect{0, 0, width, height});
  if (r.IsEmpty()) return;
  cairo_surface_flush(back);
  BlendOverBackdrop(out, back, DesktopUnder(width, height), backdrop_, r);
  blended_.Push(xid_, gc_.get(), r);
  // A desktop widget is blended over the desktop picture beneath it, so its
  // corners already show what is there, and they keep taking clicks (the
  // resize grip sits in one). Pop-ups sit over other windows.
  if (!desktopWidget_) corners_.Update(back, r);
}

bool X11Window::UsesShm() const { return BlendsItself() ? blended_.UsesShm() : buffer_.UsesShm(); }

bool X11Window::BlendsItself() const { return wantsAlpha_ && !(alpha_ && system_.HasCompositor()); }

bool X11Window::ShowsDesktopPicture() {
  return mapped_ && BlendsItself() && system_.DesktopPixmap() != 0;
}

bool X11Window::NoteCompositorChanged() {
  desktop_.reset();
  desktopTaken_ = false;
  if (!BlendsItself()) {
    blended_.Drop();
    corners_.Clear();
  }
  return mapped_ && wantsAlpha_;
}

WindowEvent X11Window::WholeExpose() const {
  WindowEvent e;
  e.type = WindowEventType::kExpose;
  e.rect = WinRect{0, 0, bounds_.Width(), bounds_.Height()};
  return e;
}

cairo_surface_t* X11Window::DesktopUnder(int width, int height) {
  Pixmap pixmap = system_.DesktopPixmap();
  if (!pixmap) {
    desktop_.reset();
    desktopTaken_ = false;
    return nullptr;
  }
  WinRect area = WinRect::FromXYWH(bounds_.left, bounds_.top, width, height);
  // A failed capture is remembered too: it would fail again until the
  // picture or the place changes.
  if (desktopTaken_ && area == desktopArea_ && desktopGeneration_ == system_.DesktopGeneration() &&
      desktopBackdrop_ == backdrop_)
    return desktop_.get();
  desktop_ = CaptureDesktopPicture(display_, pixmap, area, backdrop_);
  desktopTaken_ = true;
  desktopArea_ = area;
  desktopGeneration_ = system_.DesktopGeneration();
  desktopBackdrop_ = backdrop_;
  return desktop_.get();
}

bool X11Window::NoteGeometry(const WinRect& actual, WinRect* reportedBefore) {
  bounds_ = actual;
  if (actual == reported_) return false;
  *reportedBefore = reported_;
  reported_ = actual;
  return true;
}

void X11Window::NoteMapped(bool mapped) {
  mapped_ = mapped;
  if (mapped && focusOnMap_) {
    focusOnMap_ = false;
    XSetInputFocus(display_, xid_, RevertToParent, CurrentTime);
  }
  if (!mapped) focused_ = false;
}

bool X11Window::NoteFocus(bool focused) {
  if (focused == focused_) return false;
  focused_ = focused;
  if (ic_) {
    if (focused)
      XSetICFocus(ic_.get());
    else
      XUnsetICFocus(ic_.get());
  }
  return true;
}

bool X11Window::NoteExpose(const WinRect& rect, bool last, WinRect* all) {
  exposed_ = WinRect::Union(exposed_, rect);
  if (!last) return false;
  *all = exposed_;
  exposed_ = WinRect{};
  return true;
}

}  // namespace vr
