#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <tuple>

#include "PixelSupport.h"
#include "WindowTestSupport.h"
#include "platform/linux/X11BackBuffer.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/X11WindowSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"

namespace vr {
namespace {

using T = WindowEventType;
using std::chrono::milliseconds;

// Upper bound for any wait on the server; a healthy run needs milliseconds.
constexpr milliseconds kWatchdog{10000};

class X11WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!test::XvfbServer::Available()) return;
    std::string error;
    server_ = test::XvfbServer::Start(&error).release();
    if (!server_) startError_ = new std::string(error);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    delete startError_;
    startError_ = nullptr;
  }

  void SetUp() override {
    if (!test::XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(server_, nullptr) << *startError_;
    sys_ = X11WindowSystem::Open(server_->DisplayName().c_str());
    ASSERT_NE(sys_, nullptr);
    probe_ = XOpenDisplay(server_->DisplayName().c_str());
    ASSERT_NE(probe_, nullptr);
  }
  void TearDown() override {
    if (!probe_) return;
    // The server outlives the test when the whole suite runs in one process.
    Window root = DefaultRootWindow(probe_);
    XDeleteProperty(probe_, root, XInternAtom(probe_, "_XROOTPMAP_ID", False));
    for (Pixmap p : pictures_) XFreePixmap(probe_, p);
    XSync(probe_, False);
    XCloseDisplay(probe_);
  }

  struct Property {
    Atom type = None;
    int format = 0;
    std::vector<long> longs;  // format 32
    std::string bytes;        // format 8
  };
  Property ReadProperty(Window w, const char* name) {
    Property p;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(probe_, w, XInternAtom(probe_, name, False), 0, 1 << 20, False,
                           AnyPropertyType, &p.type, &p.format, &count, &after, &data) != Success)
      return p;
    if (data && p.format == 32)
      p.longs.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data && p.format == 8) p.bytes.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return p;
  }

  // Publishes a desktop picture as wallpaper setters do: a screen-sized
  // pixmap of the root's depth in `rgb`, `part` of it in `partRgb`, its id
  // in _XROOTPMAP_ID.
  void PublishDesktopPicture(uint32_t rgb, WinRect part = {}, uint32_t partRgb = 0) {
    Window root = DefaultRootWindow(probe_);
    int screen = DefaultScreen(probe_);
    Pixmap pixmap = XCreatePixmap(probe_, root, 1280, 800, DefaultDepth(probe_, screen));
    pictures_.push_back(pixmap);
    GC gc = XCreateGC(probe_, pixmap, 0, nullptr);
    XSetForeground(probe_, gc, rgb);  // TrueColor 0xRRGGBB
    XFillRectangle(probe_, pixmap, gc, 0, 0, 1280, 800);
    XSetForeground(probe_, gc, partRgb);
    XFillRectangle(probe_, pixmap, gc, part.left, part.top, part.Width(), part.Height());
    XFreeGC(probe_, gc);
    long id = static_cast<long>(pixmap);
    XChangeProperty(probe_, root, XInternAtom(probe_, "_XROOTPMAP_ID", False), XA_PIXMAP, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&id), 1);
    XSync(probe_, False);
  }

  // A shown translucent window, exposed once.
  std::unique_ptr<NativeWindow> ShowTranslucent(RecordingHandler& h, WinRect bounds) {
    WindowParams p;
    p.bounds = bounds;
    auto w = sys_->CreateWindow(p, h);
    if (!w) return w;
    w->Show(false);
    if (!RunUntil(h, [&] { return Count(h, T::kExpose) > 0; })) return nullptr;
    return w;
  }

  // Paints the whole back buffer in premultiplied `pixel`, presents it and
  // returns what the server shows at (x, y) and what the back buffer holds.
  std::pair<uint32_t, uint32_t> PresentAndRead(NativeWindow& w, uint32_t pixel, int x, int y) {
    cairo_surface_t* back = w.BackBuffer();
    FillPremultiplied(back, pixel);
    w.Present(WinRect{0, 0, w.Bounds().Width(), w.Bounds().Height()});
    XSync(sys_->GetDisplay(), False);
    return {ServerPixel(static_cast<Window>(w.Id()), x, y), PixelAt(back, x, y)};
  }

  // Runs the window loop until `done` says so; false when the watchdog fired.
  bool RunUntil(RecordingHandler&, const std::function<bool()>& done) {
    return test::RunLoopUntil(sys_->Loop(), done, kWatchdog);
  }

  static size_t Count(const RecordingHandler& h, T type) { return h.OfType(type).size(); }

  // Pixel of a window as the server holds it, without alpha.
  uint32_t ServerPixel(Window w, int x, int y) {
    XImage* img = XGetImage(probe_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0xDEADBEEF;
    uint32_t p = static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
  }

  static void Fill(cairo_surface_t* s, double r, double g, double b) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, r, g, b, 1);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
  }

  static test::XvfbServer* server_;
  static std::string* startError_;
  std::unique_ptr<X11WindowSystem> sys_;
  Display* probe_ = nullptr;
  std::vector<Pixmap> pictures_;
};

test::XvfbServer* X11WindowTest::server_ = nullptr;
std::string* X11WindowTest::startError_ = nullptr;

TEST_F(X11WindowTest, ArgbWindow_MappedPushedAndClicked_ShowsColourAndGetsClick) {
  RecordingHandler h;
  WindowParams p;
  p.bounds = WinRect::FromXYWH(50, 60, 64, 48);
  p.title = "smoke";
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->HasAlpha());
  w->Show(true);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kShown) && Count(h, T::kExpose); }));

  cairo_surface_t* back = w->BackBuffer();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(back), 64);
  Fill(back, 0x20 / 255.0, 0x80 / 255.0, 0xC0 / 255.0);
  w->Present(WinRect{0, 0, 64, 48});
  XSync(sys_->GetDisplay(), False);
  Window xid = static_cast<Window>(w->Id());
  EXPECT_EQ(ServerPixel(xid, 0, 0), 0x2080C0u);
  EXPECT_EQ(ServerPixel(xid, 63, 47), 0x2080C0u);

  XTestFakeMotionEvent(probe_, DefaultScreen(probe_), 50 + 10, 60 + 20, CurrentTime);
  XTestFakeButtonEvent(probe_, 1, True, CurrentTime);
  XTestFakeButtonEvent(probe_, 1, False, CurrentTime);
  XFlush(probe_);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kButtonUp) > 0; }));
  auto downs = h.OfType(T::kButtonDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].pos, (WinPoint{10, 20}));
  EXPECT_EQ(downs[0].screenPos, (WinPoint{60, 80}));
  EXPECT_EQ(downs[0].button, MouseButton::kLeft);
  EXPECT_EQ(downs[0].clicks, 1);
  // Without a window manager the click gives the window the focus itself.
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kFocusIn) > 0; }));
  EXPECT_TRUE(w->HasKeyboardFocus());
}

TEST_F(X11WindowTest, KeyTyped_ArrivesAsVirtualKeyAndCharacter) {
  RecordingHandler h;
  WindowParams p;
  p.bounds = WinRect::FromXYWH(0, 0, 40, 40);
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  w->Show(true);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kFocusIn) > 0; }));
  KeyCode a = XKeysymToKeycode(probe_, XK_a);
  XTestFakeKeyEvent(probe_, a, True, CurrentTime);
  XTestFakeKeyEvent(probe_, a, False, CurrentTime);
  XFlush(probe_);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kKeyUp) > 0; }));
  ASSERT_EQ(Count(h, T::kKeyDown), 1u);
  EXPECT_EQ(h.OfType(T::kKeyDown)[0].virtualKey, 'A');
  ASSERT_EQ(Count(h, T::kChar), 1u);
  EXPECT_EQ(h.OfType(T::kChar)[0].codePoint, U'a');
}

// A pop-up takes the pointer, as a menu does, while the pointer is over its
// owner; the pointer leaves both and a click there ends the capture. The
// server told the owner of that crossing only as part of the grab, yet the
// owner must hear that the pointer left (a button under it keeps its hover
// face otherwise), and hears it once.
TEST_F(X11WindowTest, PopupCapturesPointerClickOutsideEndsIt_OwnerHearsThePointerLeftOnce) {
  RecordingHandler ownerEvents, popupEvents;
  WindowParams p;
  p.bounds = WinRect::FromXYWH(100, 100, 80, 60);
  auto owner = sys_->CreateWindow(p, ownerEvents);
  ASSERT_NE(owner, nullptr);
  owner->Show(true);
  p.bounds = WinRect::FromXYWH(100, 170, 80, 60);
  p.kind = WindowKind::kPopupMenu;
  auto popup = sys_->CreateWindow(p, popupEvents);
  ASSERT_NE(popup, nullptr);
  popup->Show(false);
  ASSERT_TRUE(RunUntil(popupEvents, [&] { return Count(popupEvents, T::kExpose) > 0; }));
  XTestFakeMotionEvent(probe_, DefaultScreen(probe_), 120, 120, CurrentTime);
  XFlush(probe_);
  ASSERT_TRUE(RunUntil(ownerEvents, [&] { return Count(ownerEvents, T::kMouseMove) > 0; }));

  popup->SetCapture();
  XTestFakeMotionEvent(probe_, DefaultScreen(probe_), 600, 500, CurrentTime);
  XTestFakeButtonEvent(probe_, 1, True, CurrentTime);
  XTestFakeButtonEvent(probe_, 1, False, CurrentTime);
  XFlush(probe_);
  ASSERT_TRUE(RunUntil(popupEvents, [&] { return Count(popupEvents, T::kButtonUp) > 0; }));
  EXPECT_EQ(Count(ownerEvents, T::kMouseLeave), 0u)
      << "crossings while the pop-up held the pointer";
  popup->ReleaseCapture();
  EXPECT_TRUE(RunUntil(ownerEvents, [&] { return Count(ownerEvents, T::kMouseLeave) > 0; }))
      << "the owner never heard that the pointer left";
  // Back over the owner and out again: one crossing each way.
  XTestFakeMotionEvent(probe_, DefaultScreen(probe_), 130, 130, CurrentTime);
  XTestFakeMotionEvent(probe_, DefaultScreen(probe_), 700, 500, CurrentTime);
  XFlush(probe_);
  ASSERT_TRUE(RunUntil(ownerEvents, [&] { return Count(ownerEvents, T::kMouseLeave) > 1; }));
  EXPECT_EQ(Count(ownerEvents, T::kMouseLeave), 2u);
}

TEST_F(X11WindowTest, PlainMemoryBuffer_PutImage_ShowsColour) {
  RecordingHandler h;
  WindowParams p;
  p.bounds = WinRect::FromXYWH(100, 100, 30, 20);
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  w->Show(false);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kExpose) > 0; }));
  Display* d = sys_->GetDisplay();
  XVisualInfo info;
  ASSERT_TRUE(XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &info));
  X11BackBuffer plain(d, info.visual, 32, /*tryShm=*/false);
  cairo_surface_t* s = plain.Surface(30, 20);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(plain.UsesShm());
  Fill(s, 1, 0, 0);
  GC gc = XCreateGC(d, static_cast<Window>(w->Id()), 0, nullptr);
  plain.Push(static_cast<Window>(w->Id()), gc, WinRect{0, 0, 30, 20});
  XFreeGC(d, gc);
  XSync(d, False);
  EXPECT_EQ(ServerPixel(static_cast<Window>(w->Id()), 29, 19), 0xFF0000u);
}

TEST_F(X11WindowTest, OpaqueFallbackWindow_CreatedWithDefaultVisual) {
  RecordingHandler h;
  WindowParams p;
  p.perPixelAlpha = false;
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->HasAlpha());
  w->Show(false);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kExpose) > 0; }));
  Fill(w->BackBuffer(), 0, 1, 0);
  w->Present(WinRect{0, 0, 100, 100});
  XSync(sys_->GetDisplay(), False);
  EXPECT_EQ(ServerPixel(static_cast<Window>(w->Id()), 50, 50), 0x00FF00u);
}

TEST_F(X11WindowTest, SetBounds_ServerConfirms_MovedAndResizedReported) {
  RecordingHandler h;
  WindowParams p;
  p.bounds = WinRect::FromXYWH(10, 10, 50, 50);
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  w->Show(false);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kShown) > 0; }));
  w->SetBounds(WinRect::FromXYWH(200, 150, 80, 70));
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kResized) > 0; }));
  EXPECT_EQ(h.OfType(T::kResized)[0].bounds, WinRect::FromXYWH(200, 150, 80, 70));
  EXPECT_EQ(Count(h, T::kMoved), 1u);
  EXPECT_EQ(cairo_image_surface_get_width(w->BackBuffer()), 80);
}

TEST_F(X11WindowTest, RootWorkAreaSet_MonitorsReportIt) {
  auto before = sys_->Monitors();
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].area, (WinRect{0, 0, 1280, 800}));
  EXPECT_EQ(before[0].workArea, before[0].area);
  // What a window manager with a 40-pixel bottom panel publishes.
  long area[4] = {0, 0, 1280, 760};
  Atom workarea = XInternAtom(probe_, "_NET_WORKAREA", False);
  Window root = DefaultRootWindow(probe_);
  XChangeProperty(probe_, root, workarea, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(area), 4);
  XSync(probe_, False);
  auto after = sys_->Monitors();
  XDeleteProperty(probe_, root, workarea);
  XSync(probe_, False);
  EXPECT_EQ(after[0].workArea, (WinRect{0, 0, 1280, 760}));
  EXPECT_TRUE(after[0].primary);
}

TEST_F(X11WindowTest, WorkerSendsTask_LoopWakesAndRunsIt) {
  RecordingHandler h;
  bool running = true;
  bool ran = false;
  std::thread worker([&] {
    sys_->Loop().SendTask([&] {
      ran = true;
      running = false;
    });
  });
  sys_->Loop().RunWhile(running);
  worker.join();
  EXPECT_TRUE(ran);
}

TEST_F(X11WindowTest, ChineseTitle_InNetWmNameAsUtf8AndInWmNameDecodable) {
  RecordingHandler h;
  WindowParams p;
  p.title = "Vesko日历";
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  XSync(sys_->GetDisplay(), False);
  Window xid = static_cast<Window>(w->Id());
  Property name = ReadProperty(xid, "_NET_WM_NAME");
  EXPECT_EQ(name.type, XInternAtom(probe_, "UTF8_STRING", False));
  EXPECT_EQ(name.bytes, "Vesko日历");
  // WM_NAME is not UTF-8 but an ICCCM text type; decoded it reads the same.
  XTextProperty text{};
  ASSERT_TRUE(XGetWMName(probe_, xid, &text));
  EXPECT_NE(text.encoding, XInternAtom(probe_, "UTF8_STRING", False));
  char** list = nullptr;
  int count = 0;
  ASSERT_EQ(Xutf8TextPropertyToTextList(probe_, &text, &list, &count), Success);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(list[0], "Vesko日历");
  XFreeStringList(list);
  XFree(text.value);
}

TEST_F(X11WindowTest, ClassPair_DefaultOrGiven_WrittenToWmClass) {
  struct Case {
    const char* name;
    const char* cls;
    const char* expectName;
    const char* expectClass;
  };
  for (const Case& c :
       {Case{nullptr, nullptr, "veskorili", "VeskoRiLi"},
        Case{"veskorili-note", "VeskoRiLiNote", "veskorili-note", "VeskoRiLiNote"}}) {
    RecordingHandler h;
    WindowParams p;
    if (c.name) p.resourceName = c.name;
    if (c.cls) p.resourceClass = c.cls;
    auto w = sys_->CreateWindow(p, h);
    ASSERT_NE(w, nullptr);
    XSync(sys_->GetDisplay(), False);
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(probe_, static_cast<Window>(w->Id()), &hint));
    EXPECT_STREQ(hint.res_name, c.expectName);
    EXPECT_STREQ(hint.res_class, c.expectClass);
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
}

TEST_F(X11WindowTest, SetIcons_TwoSizes_NetWmIconHoldsBothThenIsRemoved) {
  RecordingHandler h;
  auto w = sys_->CreateWindow(WindowParams{}, h);
  ASSERT_NE(w, nullptr);
  Window xid = static_cast<Window>(w->Id());
  std::vector<IconImage> icons{{2, 1, {0xFF102030, 0x80FFFFFF}},
                               {3, 3, {}},  // pixels missing: left out
                               {1, 2, {0x00000000, 0xFFFF0000}}};
  w->SetIcons(icons);
  XSync(sys_->GetDisplay(), False);
  Property icon = ReadProperty(xid, "_NET_WM_ICON");
  EXPECT_EQ(icon.type, XA_CARDINAL);
  EXPECT_EQ(icon.format, 32);
  std::vector<uint32_t> words;
  for (long v : icon.longs) words.push_back(static_cast<uint32_t>(v));
  EXPECT_EQ(words,
            (std::vector<uint32_t>{2, 1, 0xFF102030, 0x80FFFFFF, 1, 2, 0x00000000, 0xFFFF0000}));
  w->SetIcons({});
  XSync(sys_->GetDisplay(), False);
  EXPECT_EQ(ReadProperty(xid, "_NET_WM_ICON").type, static_cast<Atom>(None));
}

TEST_F(X11WindowTest, SetBlurBehind_OnThenOff_EmptyRegionWrittenThenDeleted) {
  RecordingHandler h;
  auto w = sys_->CreateWindow(WindowParams{}, h);
  ASSERT_NE(w, nullptr);
  Window xid = static_cast<Window>(w->Id());
  w->SetBlurBehind(true);
  XSync(sys_->GetDisplay(), False);
  // An empty region asks for blur behind the whole window.
  Property region = ReadProperty(xid, "_KDE_NET_WM_BLUR_BEHIND_REGION");
  EXPECT_EQ(region.type, XA_CARDINAL);
  EXPECT_EQ(region.format, 32);
  EXPECT_TRUE(region.longs.empty());
  w->SetBlurBehind(false);
  XSync(sys_->GetDisplay(), False);
  EXPECT_EQ(ReadProperty(xid, "_KDE_NET_WM_BLUR_BEHIND_REGION").type, static_cast<Atom>(None));
}

TEST_F(X11WindowTest, CompositorStartsAndStops_ReportedAndTranslucencySwitchesLive) {
  RecordingHandler h;
  auto w = ShowTranslucent(h, WinRect::FromXYWH(40, 40, 30, 20));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->HasAlpha());
  EXPECT_FALSE(sys_->HasCompositor());
  const uint32_t half = Premultiply(0x80FF0000);
  auto [seen, pushed] = PresentAndRead(*w, half, 3, 3);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(pushed, kDefaultOpaqueBackdrop))) << std::hex << seen;

  // A compositing manager starts: it owns the screen's selection.
  Window root = DefaultRootWindow(probe_);
  Atom cm = XInternAtom(probe_, "_NET_WM_CM_S0", False);
  Window owner = XCreateSimpleWindow(probe_, root, 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(probe_, cm, owner, CurrentTime);
  XFlush(probe_);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kCompositorChanged) == 1; }));
  ASSERT_TRUE(RunUntil(h, [&] { return h.events.back().type == T::kExpose; }));
  EXPECT_EQ(h.events.back().rect, (WinRect{0, 0, 30, 20}));
  EXPECT_TRUE(sys_->HasCompositor());
  std::tie(seen, pushed) = PresentAndRead(*w, half, 3, 3);
  EXPECT_EQ(seen, pushed & 0xFFFFFF);  // the compositor's business now

  // It dies: its window goes with it.
  XDestroyWindow(probe_, owner);
  XFlush(probe_);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kCompositorChanged) == 2; }));
  ASSERT_TRUE(RunUntil(h, [&] { return h.events.back().type == T::kExpose; }));
  EXPECT_FALSE(sys_->HasCompositor());
  std::tie(seen, pushed) = PresentAndRead(*w, half, 29, 19);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(pushed, kDefaultOpaqueBackdrop))) << std::hex << seen;
}

TEST_F(X11WindowTest, NoCompositorNoDesktopPicture_BlendsOverBackdropColour) {
  for (uint32_t backdrop : {kDefaultOpaqueBackdrop, 0x2040C0u}) {
    RecordingHandler h;
    auto w = ShowTranslucent(h, WinRect::FromXYWH(100, 100, 16, 16));
    ASSERT_NE(w, nullptr);
    if (backdrop != kDefaultOpaqueBackdrop) w->SetOpaqueBackdrop(backdrop);
    auto [seen, pushed] = PresentAndRead(*w, Premultiply(0x6000FF00), 8, 8);
    EXPECT_TRUE(SameRgb(seen, OverOpaque(pushed, backdrop))) << std::hex << seen;
    EXPECT_FALSE(SameRgb(seen, pushed));  // not over black
  }
}

// Whether the window's bounding shape holds the pixel (x, y).
bool ShapeHolds(Display* display, Window w, int x, int y) {
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display, w, ShapeBounding, &count, &ordering);
  bool holds = false;
  for (int i = 0; i < count; ++i)
    holds = holds || (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y &&
                      y < rects[i].y + rects[i].height);
  if (rects) XFree(rects);
  return holds;
}

TEST_F(X11WindowTest, NoCompositor_TransparentCornersLeftOutOfTheShapeInsideKept) {
  RecordingHandler h;
  auto w = ShowTranslucent(h, WinRect::FromXYWH(200, 100, 100, 80));
  ASSERT_NE(w, nullptr);
  const Window xid = static_cast<Window>(w->Id());
  // Opaque, with a transparent 5 x 5 top-left corner and a transparent
  // middle: a dialog with one rounded corner and a hole in its face.
  cairo_surface_t* back = w->BackBuffer();
  FillPremultiplied(back, 0xFF2040C0);
  cairo_t* cr = cairo_create(back);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 0, 0, 5, 5);
  cairo_rectangle(cr, 40, 30, 20, 20);
  cairo_fill(cr);
  cairo_destroy(cr);
  w->Present(WinRect{0, 0, 100, 80});
  XSync(sys_->GetDisplay(), False);
  EXPECT_FALSE(ShapeHolds(probe_, xid, 0, 0));
  EXPECT_FALSE(ShapeHolds(probe_, xid, 4, 4));
  EXPECT_TRUE(ShapeHolds(probe_, xid, 5, 0));
  EXPECT_TRUE(ShapeHolds(probe_, xid, 50, 40));  // inside: still takes clicks
  EXPECT_TRUE(ShapeHolds(probe_, xid, 99, 79));

  // The corner painted opaque again: the whole rectangle.
  FillPremultiplied(back, 0xFF2040C0);
  w->Present(WinRect{0, 0, 10, 10});
  XSync(sys_->GetDisplay(), False);
  EXPECT_TRUE(ShapeHolds(probe_, xid, 0, 0));

  // A desktop widget keeps its corners: it is blended over the desktop there.
  w->SetDesktopWidget(true);
  FillPremultiplied(back, 0);
  w->Present(WinRect{0, 0, 100, 80});
  XSync(sys_->GetDisplay(), False);
  EXPECT_TRUE(ShapeHolds(probe_, xid, 0, 0));
}

TEST_F(X11WindowTest, NoCompositorDesktopPicture_BlendsOverPartUnderWindowAndFollowsChanges) {
  const uint32_t left = 0x204060, right = 0xC08040, later = 0x10E0A0;
  // The window straddles the border between the picture's two colours.
  PublishDesktopPicture(left, WinRect{70, 0, 1280, 800}, right);
  RecordingHandler h;
  auto w = ShowTranslucent(h, WinRect::FromXYWH(50, 60, 40, 30));
  ASSERT_NE(w, nullptr);
  const uint32_t pixel = Premultiply(0x800000FF);
  auto [seen, pushed] = PresentAndRead(*w, pixel, 5, 5);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(pushed, left))) << std::hex << seen;
  std::tie(seen, pushed) = PresentAndRead(*w, pixel, 35, 25);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(pushed, right))) << std::hex << seen;

  // Moved wholly over the right part: a repaint is asked for, and shows it.
  size_t exposes = Count(h, T::kExpose);
  w->SetBounds(WinRect::FromXYWH(300, 300, 40, 30));
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kExpose) > exposes; }));
  EXPECT_EQ(Count(h, T::kMoved), 1u);
  std::tie(seen, pushed) = PresentAndRead(*w, pixel, 5, 5);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(pushed, right))) << std::hex << seen;

  // A new wallpaper: again a repaint, over the new picture.
  exposes = Count(h, T::kExpose);
  PublishDesktopPicture(later);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kExpose) > exposes; }));
  std::tie(seen, pushed) = PresentAndRead(*w, pixel, 5, 5);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(pushed, later))) << std::hex << seen;

  // The wallpaper goes away: again a repaint, now over the backdrop colour.
  exposes = Count(h, T::kExpose);
  XDeleteProperty(probe_, DefaultRootWindow(probe_), XInternAtom(probe_, "_XROOTPMAP_ID", False));
  XSync(probe_, False);
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kExpose) > exposes; }));
  std::tie(seen, pushed) = PresentAndRead(*w, pixel, 5, 5);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(pushed, kDefaultOpaqueBackdrop))) << std::hex << seen;
}

// With a real compositing manager the server blends the window over the
// desktop picture; without one the window blends itself. The screen shows
// the same colour either way, and the switch happens while the window lives.
TEST_F(X11WindowTest, RealCompositorStartsAndStops_ScreenShowsSameBlendEitherWay) {
  if (!test::OnPath("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
  const uint32_t desktop = 0x204060;
  PublishDesktopPicture(desktop);  // xcompmgr paints the root with it too
  RecordingHandler h;
  auto w = ShowTranslucent(h, WinRect::FromXYWH(200, 150, 40, 30));
  ASSERT_NE(w, nullptr);
  const uint32_t pixel = Premultiply(0x80FF8000);
  auto [seen, pushed] = PresentAndRead(*w, pixel, 10, 10);
  const uint32_t blend = OverOpaque(pushed, desktop);
  EXPECT_TRUE(SameRgb(seen, blend)) << std::hex << seen << " for " << blend;

  test::ProcessGroup compositor;
  {
    test::EnvGuard display("DISPLAY", server_->DisplayName().c_str());
    ASSERT_TRUE(test::Spawn({"xcompmgr"}, &compositor));
  }
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kCompositorChanged) == 1; }));
  EXPECT_TRUE(sys_->HasCompositor());
  std::tie(seen, pushed) = PresentAndRead(*w, pixel, 10, 10);
  EXPECT_EQ(seen, pushed & 0xFFFFFF);  // the window holds its own pixels now
  // The compositor paints the screen (the root window) in its own time.
  uint32_t screen = 0;
  const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
  while (!SameRgb(screen = ServerPixel(DefaultRootWindow(probe_), 210, 160), blend) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(20));
  EXPECT_TRUE(SameRgb(screen, blend)) << std::hex << screen << " for " << blend;

  compositor.Stop();
  ASSERT_TRUE(RunUntil(h, [&] { return Count(h, T::kCompositorChanged) == 2; }));
  EXPECT_FALSE(sys_->HasCompositor());
  std::tie(seen, pushed) = PresentAndRead(*w, pixel, 10, 10);
  EXPECT_TRUE(SameRgb(seen, blend)) << std::hex << seen << " for " << blend;
}

// Under a real window manager (openbox), started on a server of its own.
class X11WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    if (!test::OnPath("openbox")) GTEST_SKIP() << "openbox is not installed";
    std::string error;
    server_ = test::XvfbServer::Start(&error);
    ASSERT_NE(server_, nullptr) << error;
    {
      test::EnvGuard display("DISPLAY", server_->DisplayName().c_str());
      ASSERT_TRUE(test::Spawn({"openbox", "--sm-disable"}, &wm_));
    }
    sys_ = X11WindowSystem::Open(server_->DisplayName().c_str());
    ASSERT_NE(sys_, nullptr);
    probe_ = XOpenDisplay(server_->DisplayName().c_str());
    ASSERT_NE(probe_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return sys_->WindowManagerRunning(); })) << "openbox did not start";
    ASSERT_TRUE(WaitUntilManaging()) << "openbox manages no window";
  }
  void TearDown() override {
    if (probe_) XCloseDisplay(probe_);
  }

  // Polls `done` while the window loop runs, up to `limit`.
  bool WaitFor(const std::function<bool()>& done, milliseconds limit = kWatchdog) {
    return test::RunLoopUntil(sys_->Loop(), done, limit);
  }

  // Openbox announces itself before it handles map requests, and drops
  // those that come meanwhile: a window of the probe's own, mapped again
  // until openbox lists it among its clients, shows it is ready.
  bool WaitUntilManaging() {
    Window root = DefaultRootWindow(probe_);
    Window marker = XCreateSimpleWindow(probe_, root, 0, 0, 10, 10, 0, 0, 0);
    bool managed = false;
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
      XUnmapWindow(probe_, marker);
      XMapWindow(probe_, marker);
      XSync(probe_, False);
      managed = WaitFor(
          [&] {
            std::vector<Atom> clients = Atoms(root, "_NET_CLIENT_LIST");
            return std::find(clients.begin(), clients.end(), marker) != clients.end();
          },
          milliseconds(500));
    }
    XDestroyWindow(probe_, marker);
    XSync(probe_, False);
    return managed;
  }

  // A format-32 list property (atoms, window ids) as the probe reads it.
  std::vector<Atom> Atoms(Window w, const char* property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<Atom> out;
    if (XGetWindowProperty(probe_, w, XInternAtom(probe_, property, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && format == 32)
      out.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    if (data) XFree(data);
    return out;
  }
  bool Has(const std::vector<Atom>& list, const char* name) {
    Atom a = XInternAtom(probe_, name, False);
    return std::find(list.begin(), list.end(), a) != list.end();
  }

  std::unique_ptr<test::XvfbServer> server_;
  test::ProcessGroup wm_;
  std::unique_ptr<X11WindowSystem> sys_;
  Display* probe_ = nullptr;
};

TEST_F(X11WindowManagerTest, SkipTaskbarAndPager_AfterMapping_WindowManagerKeepsThem) {
  RecordingHandler h;
  WindowParams p;
  p.bounds = WinRect::FromXYWH(100, 100, 120, 80);
  p.skipTaskbar = true;
  p.skipPager = true;
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  Window xid = static_cast<Window>(w->Id());
  w->Show(false);
  Window root = DefaultRootWindow(probe_);
  // Managed: the window manager lists it among its clients.
  ASSERT_TRUE(WaitFor([&] {
    for (Atom client : Atoms(root, "_NET_CLIENT_LIST"))
      if (client == xid) return true;
    return false;
  }));
  std::vector<Atom> state = Atoms(xid, "_NET_WM_STATE");
  EXPECT_TRUE(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_TRUE(Has(state, "_NET_WM_STATE_SKIP_PAGER"));
  // After mapping only the window manager writes the state: a layer asked
  // for now shows up there next to the skip states.
  w->SetLayer(WindowLayer::kAbove);
  ASSERT_TRUE(WaitFor([&] { return Has(Atoms(xid, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"); }));
  state = Atoms(xid, "_NET_WM_STATE");
  EXPECT_TRUE(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_TRUE(Has(state, "_NET_WM_STATE_SKIP_PAGER"));
}

// Where the probe sees a window: its top-left in root coordinates and
// whether it is viewable.
struct SeenPlace {
  WinPoint at;
  bool viewable = false;
  bool operator==(const SeenPlace&) const = default;
};

TEST_F(X11WindowManagerTest, DesktopWidget_MovedBeyondTheEdgesAndDesktopShown_StaysWhereAsked) {
  RecordingHandler h;
  WindowParams p;
  p.bounds = WinRect::FromXYWH(100, 100, 647, 552);
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  const Window xid = static_cast<Window>(w->Id());
  w->SetDesktopWidget(true);
  w->Show(false);
  Window root = DefaultRootWindow(probe_);
  ASSERT_TRUE(WaitFor([&] {
    for (Atom client : Atoms(root, "_NET_CLIENT_LIST"))
      if (client == xid) return true;
    return false;
  }));
  auto seen = [&] {
    XSync(probe_, False);
    Window child;
    SeenPlace place;
    XTranslateCoordinates(probe_, xid, root, 0, 0, &place.at.x, &place.at.y, &child);
    XWindowAttributes a;
    XGetWindowAttributes(probe_, xid, &a);
    place.viewable = a.map_state == IsViewable;
    return place;
  };
  std::vector<Atom> state = Atoms(xid, "_NET_WM_STATE");
  EXPECT_TRUE(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"));
  // On every workspace: openbox says so with the workspace number "all".
  std::vector<Atom> desktop = Atoms(xid, "_NET_WM_DESKTOP");
  ASSERT_EQ(desktop.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(desktop[0]), 0xFFFFFFFFu);
  // Each docked place keeps one pixel column or row on the 1280 x 800 screen.
  for (WinPoint docked : {WinPoint{-646, 300}, WinPoint{300, -551}, WinPoint{1279, 300}}) {
    w->SetBounds(WinRect::FromXYWH(docked.x, docked.y, 647, 552));
    ASSERT_TRUE(WaitFor([&] {
      return seen() == SeenPlace{docked, true};
    })) << docked.x
        << "," << docked.y << " seen at " << seen().at.x << "," << seen().at.y;
  }
  // "Show desktop" hides ordinary windows, not this one.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = root;
  e.xclient.message_type = XInternAtom(probe_, "_NET_SHOWING_DESKTOP", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;
  XSendEvent(probe_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(probe_, False);
  ASSERT_TRUE(WaitFor([&] {
    std::vector<Atom> on = Atoms(root, "_NET_SHOWING_DESKTOP");
    return !on.empty() && on[0] == 1;
  }));
  // An ordinary window is unmapped by now (openbox does it before it sets
  // the property); give a slower manager a moment all the same.
  WaitFor([] { return false; }, milliseconds(300));
  EXPECT_TRUE(seen().viewable);
}

TEST_F(X11WindowManagerTest, ManagersMove_ButtonReleased_MoveSizeEndedWithTheNewPlace) {
  RecordingHandler h;
  WindowParams p;
  p.bounds = WinRect::FromXYWH(100, 100, 200, 150);
  auto w = sys_->CreateWindow(p, h);
  ASSERT_NE(w, nullptr);
  w->Show(false);
  ASSERT_TRUE(WaitFor([&] { return !h.OfType(T::kShown).empty(); }));
  const int screen = DefaultScreen(probe_);
  XTestFakeMotionEvent(probe_, screen, 150, 150, CurrentTime);
  XTestFakeButtonEvent(probe_, 1, True, CurrentTime);
  XSync(probe_, False);
  ASSERT_TRUE(WaitFor([&] { return !h.OfType(T::kButtonDown).empty(); }));
  ASSERT_TRUE(w->BeginMoveDrag({150, 150}, MouseButton::kLeft));
  // Give the manager its grab, then move in steps as a hand does.
  WaitFor([] { return false; }, milliseconds(200));
  for (int step = 1; step <= 5; ++step) {
    XTestFakeMotionEvent(probe_, screen, 150 + step * 20, 150 + step * 10, CurrentTime);
    XSync(probe_, False);
    WaitFor([] { return false; }, milliseconds(40));
  }
  EXPECT_TRUE(h.OfType(T::kMoveSizeEnded).empty());
  XTestFakeButtonEvent(probe_, 1, False, CurrentTime);
  XSync(probe_, False);
  ASSERT_TRUE(WaitFor([&] { return !h.OfType(T::kMoveSizeEnded).empty(); }));
  const std::vector<WindowEvent> ended = h.OfType(T::kMoveSizeEnded);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].bounds, WinRect::FromXYWH(200, 150, 200, 150));
  EXPECT_EQ(w->Bounds(), ended[0].bounds);
}

}  // namespace
}  // namespace vr
