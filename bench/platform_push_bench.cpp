// Frame push and idle cost of the X11 window layer. Uses $DISPLAY when set,
// else starts a private Xvfb.
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/CairoPtr.h"
#include "platform/linux/X11BackBuffer.h"
#include "platform/linux/X11Ptr.h"
#include "platform/linux/X11Window.h"
#include "platform/linux/X11WindowSystem.h"
#include "tests/support/XvfbServer.h"

namespace vr {
namespace {

constexpr int kWidth = 647;
constexpr int kHeight = 552;

class NullHandler : public WindowHandler {
 public:
  void OnWindowEvent(const WindowEvent& e) override {
    if (e.type == WindowEventType::kExpose) exposed = true;
  }
  bool exposed = false;
};

// One server, one window system and one shown window for all benchmarks.
struct Stage {
  std::unique_ptr<test::XvfbServer> server;
  std::unique_ptr<X11WindowSystem> sys;
  NullHandler handler;
  std::unique_ptr<NativeWindow> window;

  Stage() {
    const char* display = std::getenv("DISPLAY");
    std::string name = display ? display : "";
    if (name.empty()) {
      std::string error;
      server = test::XvfbServer::Start(&error);
      if (!server) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
      }
      name = server->DisplayName();
    }
    sys = X11WindowSystem::Open(name.c_str());
    if (!sys) return;
    WindowParams p;
    p.bounds = WinRect::FromXYWH(20, 20, kWidth, kHeight);
    window = sys->CreateWindow(p, handler);
    window->Show(false);
    bool waiting = true;
    EventLoop::TimerId poll =
        sys->Loop().AddTimer(std::chrono::milliseconds(1), [&] { waiting = !handler.exposed; });
    sys->Loop().RunWhile(waiting);
    sys->Loop().KillTimer(poll);
  }
};

// Runs what the window system has queued (events from our own requests).
// The loop serves X events before timers, so a timer due at once ends it.
void Drain(X11WindowSystem& sys) {
  bool running = true;
  EventLoop::TimerId stop =
      sys.Loop().AddTimer(std::chrono::milliseconds(0), [&] { running = false; });
  sys.Loop().RunWhile(running);
  sys.Loop().KillTimer(stop);
}

// Stands in for a compositing manager: a second connection owns the screen's
// _NET_WM_CM_S0 selection, or gives it up. False when the state cannot be
// had (a real compositor runs on $DISPLAY).
bool SetCompositor(Stage& st, bool running) {
  static Display* other = nullptr;
  static Window owner = None;
  if (st.sys->HasCompositor() == running) return true;
  if (running) {
    if (!other) other = XOpenDisplay(DisplayString(st.sys->GetDisplay()));
    if (!other) return false;
    owner = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(other, XInternAtom(other, "_NET_WM_CM_S0", False), owner, CurrentTime);
  } else {
    if (!other || owner == None) return false;
    XDestroyWindow(other, owner);
    owner = None;
  }
  XSync(other, False);
  for (int i = 0; i < 200 && st.sys->HasCompositor() != running; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Drain(*st.sys);
  }
  return st.sys->HasCompositor() == running;
}

Stage& GetStage() {
  static Stage stage;
  return stage;
}

void Paint(cairo_surface_t* s, int frame) {
  CairoPtr cr(cairo_create(s));
  cairo_set_source_rgba(cr.get(), (frame % 255) / 255.0, 0.5, 0.25, 0.9);
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr.get());
}

// The window's own path: MIT-SHM when the server takes the segment.
void BM_PushFullFrame_Window(benchmark::State& state) {
  Stage& st = GetStage();
  if (!st.window) return state.SkipWithError("no X server");
  // With a compositing manager the ARGB pixels go to the server as they are.
  if (!SetCompositor(st, true)) return state.SkipWithError("no compositor stand-in");
  auto* w = static_cast<X11Window*>(st.window.get());
  Paint(w->BackBuffer(), 0);
  for (auto _ : state) w->Present(WinRect{0, 0, kWidth, kHeight});  // waits for the server
  state.SetLabel(std::string(w->BlendsItself() ? "blended, " : "as drawn, ") +
                 (w->UsesShm() ? "MIT-SHM" : "XPutImage (no SHM)"));
}
BENCHMARK(BM_PushFullFrame_Window)->Unit(benchmark::kMicrosecond);

void BM_PushFullFrame_PutImage(benchmark::State& state) {
  Stage& st = GetStage();
  if (!st.window) return state.SkipWithError("no X server");
  Display* d = st.sys->GetDisplay();
  XVisualInfo info;
  if (!XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &info))
    return state.SkipWithError("no ARGB visual");
  X11BackBuffer buffer(d, info.visual, 32, /*tryShm=*/false);
  Paint(buffer.Surface(kWidth, kHeight), 1);
  Window xid = static_cast<Window>(st.window->Id());
  XGCPtr gc(XCreateGC(d, xid, 0, nullptr), XGCDeleter{d});
  for (auto _ : state) {
    buffer.Push(xid, gc.get(), WinRect{0, 0, kWidth, kHeight});
    XSync(d, False);  // counted until the server has it, as with shared memory
  }
  state.SetLabel("XPutImage");
}
BENCHMARK(BM_PushFullFrame_PutImage)->Unit(benchmark::kMicrosecond);

// Without a compositing manager a translucent window blends itself over the
// desktop picture (or its backdrop colour) before each push: the frame
// costs the blend on top of the push. Arg 1: a desktop picture is
// published; 0: none, the backdrop colour.
void BM_PresentFullFrame_BlendedNoCompositor(benchmark::State& state) {
  Stage& st = GetStage();
  if (!st.window) return state.SkipWithError("no X server");
  if (!SetCompositor(st, false)) return state.SkipWithError("a compositing manager runs");
  Display* d = st.sys->GetDisplay();
  Window root = DefaultRootWindow(d);
  Atom property = XInternAtom(d, "_XROOTPMAP_ID", False);
  Pixmap picture = 0;
  if (state.range(0)) {
    picture = XCreatePixmap(d, root, 1280, 800, DefaultDepth(d, DefaultScreen(d)));
    XGCPtr gc(XCreateGC(d, picture, 0, nullptr), XGCDeleter{d});
    XSetForeground(d, gc.get(), 0x406080);
    XFillRectangle(d, picture, gc.get(), 0, 0, 1280, 800);
    long id = static_cast<long>(picture);
    XChangeProperty(d, root, property, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&id), 1);
    XSync(d, False);
  }
  // Lets the window system see the property change before timing starts.
  Drain(*st.sys);
  auto* w = static_cast<X11Window*>(st.window.get());
  Paint(w->BackBuffer(), 2);                   // alpha 0.9 everywhere
  w->Present(WinRect{0, 0, kWidth, kHeight});  // takes the picture once
  for (auto _ : state) w->Present(WinRect{0, 0, kWidth, kHeight});
  state.SetLabel(std::string(w->BlendsItself() ? "blended" : "NOT blended") +
                 (picture ? " over desktop picture" : " over backdrop colour") +
                 (w->UsesShm() ? ", MIT-SHM" : ", XPutImage"));
  if (picture) {
    XDeleteProperty(d, root, property);
    XFreePixmap(d, picture);
    XSync(d, False);
    Drain(*st.sys);
  }
}
BENCHMARK(BM_PresentFullFrame_BlendedNoCompositor)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A self-blending window being dragged over the desktop picture: each step
// moves it, so the next frame takes the picture under it anew (a round trip
// for the pixmap's pixels) before blending and pushing.
void BM_MoveAndPresent_OverDesktopPicture(benchmark::State& state) {
  Stage& st = GetStage();
  if (!st.window) return state.SkipWithError("no X server");
  if (!SetCompositor(st, false)) return state.SkipWithError("a compositing manager runs");
  Display* d = st.sys->GetDisplay();
  Window root = DefaultRootWindow(d);
  Atom property = XInternAtom(d, "_XROOTPMAP_ID", False);
  Pixmap picture = XCreatePixmap(d, root, 1280, 800, DefaultDepth(d, DefaultScreen(d)));
  GC gc = XCreateGC(d, picture, 0, nullptr);
  XSetForeground(d, gc, 0x406080);
  XFillRectangle(d, picture, gc, 0, 0, 1280, 800);
  XFreeGC(d, gc);
  long id = static_cast<long>(picture);
  XChangeProperty(d, root, property, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&id), 1);
  XSync(d, False);
  Drain(*st.sys);
  auto* w = static_cast<X11Window*>(st.window.get());
  int step = 0;
  for (auto _ : state) {
    ++step;
    w->SetBounds(WinRect::FromXYWH(20 + step % 2, 20, kWidth, kHeight));
    Paint(w->BackBuffer(), step);
    w->Present(WinRect{0, 0, kWidth, kHeight});
  }
  w->SetBounds(WinRect::FromXYWH(20, 20, kWidth, kHeight));
  XDeleteProperty(d, root, property);
  XFreePixmap(d, picture);
  XSync(d, False);
  Drain(*st.sys);
}
BENCHMARK(BM_MoveAndPresent_OverDesktopPicture)->Unit(benchmark::kMicrosecond);

double ThreadCpuMs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A shown window with no timers: the loop should sleep through the whole
// second, waking once for the task that ends it.
void BM_IdleWindowLoop_OneSecond(benchmark::State& state) {
  Stage& st = GetStage();
  if (!st.window) return state.SkipWithError("no X server");
  WindowLoop& loop = st.sys->Loop();
  double cpu = 0;
  uint64_t wakes = 0;
  for (auto _ : state) {
    bool running = true;
    uint64_t wakesBefore = st.sys->Dispatcher().WakeCount();
    double cpuBefore = ThreadCpuMs();
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      loop.PostTask([&] { running = false; });
    });
    loop.RunWhile(running);
    stopper.join();
    cpu += ThreadCpuMs() - cpuBefore;
    wakes += st.sys->Dispatcher().WakeCount() - wakesBefore;
  }
  state.counters["ui_cpu_ms_per_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["wakeups_per_s"] =
      benchmark::Counter(static_cast<double>(wakes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleWindowLoop_OneSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vr
