// Runs the real program as separate processes on a private X server: the
// single-instance handshake and the role switch are about processes, so they
// are tested as processes, and the widget is seen as other programs see it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"

namespace vr {
namespace {

using test::TempFolder;
using test::XvfbServer;

const std::string kProgram = std::string(VR_BIN_DIR) + "/veskorili";

// The widget fetches the weather as soon as it runs, and a missing holiday
// schedule from its public source: its data folder's net.ini points the
// weather at a local port nobody listens on and turns the holiday source off,
// so tests never reach the internet.
void KeepWeatherLocal(const std::string& dataFolder) {
  std::filesystem::create_directories(dataFolder);
  std::ofstream(dataFolder + "/net.ini")
      << "[VeskoSoft]\nweather=http://127.0.0.1:9/\nholidaysource=\n";
}

// A child running the program with its stdout on a pipe.
class Child {
 public:
  // `display` empty: no DISPLAY at all. `env` is set last (a null value
  // unsets the variable).
  Child(const std::string& runtimeDir, const std::string& display, std::vector<std::string> args,
        const std::vector<std::pair<std::string, const char*>>& env = {}) {
    KeepWeatherLocal(runtimeDir + "/data/VeskoRiLi");
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
      setenv("XDG_DATA_HOME", (runtimeDir + "/data").c_str(), 1);
      if (display.empty()) {
        unsetenv("DISPLAY");
      } else {
        setenv("DISPLAY", display.c_str(), 1);
      }
      for (const auto& [name, value] : env) {
        if (value) {
          setenv(name.c_str(), value, 1);
        } else {
          unsetenv(name.c_str());
        }
      }
      std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(kProgram.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // Reads until `lines` complete lines have arrived or the time runs out.
  int ReadLines(int lines, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Count() < lines && std::chrono::steady_clock::now() < end) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[256];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) break;
      text_.append(buf, static_cast<size_t>(n));
    }
    return Count();
  }

  // Waits for the exit; returns the exit code, or -1 on a signal or time-out.
  int Wait(int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -1;
  }

  void Signal(int sig) { kill(pid_, sig); }
  const std::string& text() const { return text_; }

 private:
  int Count() const { return static_cast<int>(std::count(text_.begin(), text_.end(), '\n')); }
  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::string text_;
};

// The widget's top-level window on the server, as a window manager or a
// task switcher finds it: by its class "veskorili".
class Screen {
 public:
  explicit Screen(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
  ~Screen() {
    if (display_) XCloseDisplay(display_);
  }
  bool Open() const { return display_ != nullptr; }

  Window FindWidget() {
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XClassHint hint{};
      if (XGetClassHint(display_, children[i], &hint)) {
        if (hint.res_name && std::string(hint.res_name) == "veskorili") found = children[i];
        XFree(hint.res_name);
        XFree(hint.res_class);
      }
    }
    XFree(children);
    return found;
  }
  bool Viewable(Window w) {
    XWindowAttributes a{};
    return w && XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
  }
  // Waits until the widget's window is viewable (or not); its size then.
  bool WaitViewable(bool viewable, int timeoutMs = 10000, XWindowAttributes* attrs = nullptr) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      const Window w = FindWidget();
      if (Viewable(w) == viewable) {
        if (attrs && w) XGetWindowAttributes(display_, w, attrs);
        return true;
      }
      usleep(20000);
    }
    return false;
  }
  void Unmap(Window w) {
    XUnmapWindow(display_, w);
    XSync(display_, False);
  }
  // Waits for a viewable top-level window titled `title` that stands over
  // the widget (is transient for it), as its dialogs and message boxes do.
  bool WaitDialogOverWidget(const std::string& title, int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      const Window widget = FindWidget();
      Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
      unsigned count = 0;
      bool found = false;
      if (widget && XQueryTree(display_, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
          Window owner = 0;
          found = XGetTransientForHint(display_, children[i], &owner) && owner == widget &&
                  Viewable(children[i]) && Title(children[i]) == title;
        }
        XFree(children);
      }
      if (found) return true;
      usleep(20000);
    }
    return false;
  }

 private:
  std::string Title(Window w) {
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, w, name, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
      title.assign(reinterpret_cast<char*>(data), items);
      XFree(data);
    }
    return title;
  }

  Display* display_;
};

class WidgetProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    server_ = XvfbServer::Start(&error);
    ASSERT_NE(server_, nullptr) << error;
    screen_ = std::make_unique<Screen>(server_->DisplayName());
    ASSERT_TRUE(screen_->Open());
  }
  const std::string& Display() const { return server_->DisplayName(); }

  TempFolder dir_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<Screen> screen_;
};

TEST_F(WidgetProcess, Start_MapsTheWidgetAtItsDefaultSize) {
  Child widget(dir_.Path(), Display(), {});
  XWindowAttributes a{};
  ASSERT_TRUE(screen_->WaitViewable(true, 10000, &a)) << widget.text();
  EXPECT_EQ(a.width, 647);
  EXPECT_EQ(a.height, 552);
  EXPECT_EQ(a.x, (1280 - 647) / 2);
  EXPECT_EQ(a.y, (800 - 552) / 2);
  widget.Signal(SIGTERM);
  EXPECT_EQ(widget.Wait(), 0) << "Ctrl-C/SIGTERM must end through the shutdown order";
}

TEST_F(WidgetProcess, SecondStart_ShowsTheRunningOneAndExitsZero) {
  Child first(dir_.Path(), Display(), {});
  ASSERT_TRUE(screen_->WaitViewable(true)) << first.text();
  screen_->Unmap(screen_->FindWidget());
  ASSERT_TRUE(screen_->WaitViewable(false));

  Child second(dir_.Path(), Display(), {});
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_TRUE(screen_->WaitViewable(true)) << "the running widget was not shown";

  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0);
}

TEST_F(WidgetProcess, AfterAKill_NextStartRuns) {
  {
    Child crashed(dir_.Path(), Display(), {});
    ASSERT_TRUE(screen_->WaitViewable(true));
    crashed.Signal(SIGKILL);
    EXPECT_EQ(crashed.Wait(), -1);
  }
  ASSERT_TRUE(screen_->WaitViewable(false));
  Child next(dir_.Path(), Display(), {});
  EXPECT_TRUE(screen_->WaitViewable(true)) << "a crashed instance's files blocked the next start";
  next.Signal(SIGINT);
  EXPECT_EQ(next.Wait(), 0);
}

TEST_F(WidgetProcess, TypeSwitch_RunsOnlyTheBrowserRole) {
  Child widget(dir_.Path(), Display(), {});
  ASSERT_TRUE(screen_->WaitViewable(true));
  screen_->Unmap(screen_->FindWidget());
  // Even with a widget running, a --type process is not a second instance:
  // it must not signal the widget, and it ends with 0.
  Child helper(dir_.Path(), Display(), {"--lang=zh", "x--type=renderer"});
  EXPECT_EQ(helper.Wait(), 0);
  EXPECT_TRUE(screen_->WaitViewable(false, 300));
  EXPECT_EQ(screen_->FindWidget() != 0, true);
  widget.Signal(SIGTERM);
  EXPECT_EQ(widget.Wait(), 0);
}

TEST_F(WidgetProcess, DamagedRecordsFile_Start_KeptAsideAndAMessageOverTheWidget) {
  const std::string folder = dir_.Path() + "/data/VeskoRiLi";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/NoteMgr.db") << "SQLite format 3" << std::string(4096, '\x5a');
  Child widget(dir_.Path(), Display(), {});
  ASSERT_TRUE(screen_->WaitViewable(true)) << widget.text();
  EXPECT_TRUE(screen_->WaitDialogOverWidget("Vesko日历")) << widget.text();
  // The damaged file is kept under a new name beside a fresh one.
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name.rfind("NoteMgr.db.", 0) == 0) kept.push_back(name);
  }
  EXPECT_EQ(kept.size(), 1u);
  widget.Signal(SIGTERM);
  EXPECT_EQ(widget.Wait(), 0);
}

// A start without XDG_RUNTIME_DIR beside one with it (a cron job, "env -i",
// another login) uses the same records, so it must find the same lock.
TEST_F(WidgetProcess, SecondStartWithoutRuntimeFolder_FindsTheRunningOne) {
  Child first(dir_.Path(), Display(), {});
  ASSERT_TRUE(screen_->WaitViewable(true)) << first.text();
  Child second(dir_.Path(), Display(), {}, {{"XDG_RUNTIME_DIR", nullptr}});
  EXPECT_EQ(second.Wait(), 0) << "a second widget ran on the same records";
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0);
}

// Files that are not files: a FIFO in place of the settings, the holiday
// schedule, the records and the user's theme picture. The widget starts all
// the same, reads none of them and replaces none. (net.ini stays a file here:
// it keeps the weather on this machine; its reader is the settings reader.)
TEST_F(WidgetProcess, FifosInPlaceOfItsFiles_Start_ShowsTheWidgetAndLeavesThem) {
  const std::string folder = dir_.Path() + "/data/VeskoRiLi";
  std::filesystem::create_directories(folder);
  const std::vector<std::string> names = {"cfg.ini", "holiday.xml", "NoteMgr.db", "usertheme.png"};
  for (const std::string& name : names)
    ASSERT_TRUE(test::MakeHostile(folder + "/" + name, test::HostileKind::kFifo)) << name;
  Child widget(dir_.Path(), Display(), {});
  EXPECT_TRUE(screen_->WaitViewable(true, 15000)) << widget.text();
  // The records file could not be opened: the user is told, over the widget.
  EXPECT_TRUE(screen_->WaitDialogOverWidget("Vesko日历")) << widget.text();
  widget.Signal(SIGTERM);
  EXPECT_EQ(widget.Wait(10000), 0) << widget.text();
  for (const std::string& name : names)
    EXPECT_TRUE(test::StillHostile(folder + "/" + name, test::HostileKind::kFifo)) << name;
}

// A high-density desktop says its density through Xft.dpi in the X
// resources (what `xrdb` sets); the widget maps at that scale, its stored
// size still 647 x 552 layout pixels. The screen is large enough to hold it.
TEST(WidgetProcessScaled, XftDpiOfTheDesktop_Start_MapsTheWidgetScaled) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
  const struct {
    const char* resources;
    int width, height;
  } rows[] = {{"Xft.dpi:\t192\n", 1294, 1104}, {"Xft.dpi:\t144\n", 970, 828}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.resources);
    std::string error;
    auto server = XvfbServer::Start(&error, std::chrono::seconds(10), "2560x1600x24");
    ASSERT_NE(server, nullptr) << error;
    ::Display* x = XOpenDisplay(server->DisplayName().c_str());
    ASSERT_NE(x, nullptr);
    XChangeProperty(x, DefaultRootWindow(x), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(r.resources),
                    static_cast<int>(std::strlen(r.resources)));
    XSync(x, False);
    TempFolder dir;
    Child widget(dir.Path(), server->DisplayName(), {},
                 {{"GDK_SCALE", nullptr}, {"QT_SCALE_FACTOR", nullptr}});
    Screen screen(server->DisplayName());
    XWindowAttributes a{};
    ASSERT_TRUE(screen.WaitViewable(true, 10000, &a)) << widget.text();
    EXPECT_EQ(a.width, r.width);
    EXPECT_EQ(a.height, r.height);
    widget.Signal(SIGTERM);
    EXPECT_EQ(widget.Wait(), 0) << widget.text();
    XCloseDisplay(x);
  }
}

// Adds a monitor `name` to the screen of `x`, as `xrandr --setmonitor` does;
// `output` 0 for a monitor without one.
void SetMonitor(::Display* x, const char* name, int left, int width, int height, RROutput output) {
  XRRMonitorInfo* m = XRRAllocateMonitor(x, output ? 1 : 0);
  m->name = XInternAtom(x, name, False);
  m->x = left;
  m->y = 0;
  m->width = width;
  m->height = height;
  m->mwidth = width * 254 / 960;  // 96 dpi
  m->mheight = height * 254 / 960;
  if (output) m->outputs[0] = output;
  XRRSetMonitor(x, DefaultRootWindow(x), m);
  XFree(m);
}

// Waits until `w` stands at `want` (x, y, width, height), or 10 s pass.
bool WaitGeometry(::Display* x, Window w, const int (&want)[4], int* got) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(x, w, &a)) {
      got[0] = a.x, got[1] = a.y, got[2] = a.width, got[3] = a.height;
      if (std::equal(got, got + 4, want)) return true;
    }
    usleep(20000);
  }
  return false;
}

// Two monitors on one screen, as `xrandr --setmonitor` makes them: "left"
// (holding the screen's output) and "right"; the desktop gives each its
// scale through QT_SCREEN_SCALE_FACTORS, as KDE does for Qt programs. The
// widget, moved from one to the other, takes the scale of the monitor it is
// on: its corner stays where it was put, its size follows.
TEST(WidgetProcessScaled, ScreenFactorsPerMonitor_WidgetMovedAcross_FollowsEachMonitor) {
  if (!XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
  std::string error;
  auto server = XvfbServer::Start(&error, std::chrono::seconds(10), "3840x1200x24");
  ASSERT_NE(server, nullptr) << error;
  ::Display* x = XOpenDisplay(server->DisplayName().c_str());
  ASSERT_NE(x, nullptr);
  XRRScreenResources* resources = XRRGetScreenResources(x, DefaultRootWindow(x));
  ASSERT_TRUE(resources && resources->noutput >= 1);
  SetMonitor(x, "left", 0, 1920, 1200, resources->outputs[0]);
  SetMonitor(x, "right", 1920, 1920, 1200, 0);
  XRRFreeScreenResources(resources);
  XSync(x, False);
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(x, DefaultRootWindow(x), True, &count);
  XRRFreeMonitors(monitors);
  ASSERT_EQ(count, 2) << "this X server cannot split its screen into monitors";
  TempFolder dir;
  Child widget(dir.Path(), server->DisplayName(), {},
               {{"GDK_SCALE", nullptr},
                {"QT_SCALE_FACTOR", nullptr},
                {"QT_SCREEN_SCALE_FACTORS", "left=1;right=2"}});
  Screen screen(server->DisplayName());
  ASSERT_TRUE(screen.WaitViewable(true)) << widget.text();
  const Window w = screen.FindWidget();
  const int rows[][4] = {
      {2000, 50, 1294, 1104},  // onto the right one
      {300, 200, 647, 552},    // back
      {1500, 60, 647, 552},    // across the edge, its centre still on the left
      {1700, 60, 1294, 1104},  // its centre on the right
  };
  for (const auto& want : rows) {
    SCOPED_TRACE(testing::Message() << "moved to " << want[0] << "," << want[1]);
    XMoveWindow(x, w, want[0], want[1]);
    XSync(x, False);
    int got[4] = {};
    const bool there = WaitGeometry(x, w, want, got);
    if (!there) widget.ReadLines(1000, 500);  // what it said, for the failure
    EXPECT_TRUE(there) << got[0] << "," << got[1] << " " << got[2] << " x " << got[3] << "\n"
                       << widget.text();
  }
  widget.Signal(SIGTERM);
  EXPECT_EQ(widget.Wait(), 0) << widget.text();
  XCloseDisplay(x);
}

TEST(WidgetProcessWithoutDisplay, NoDisplay_Start_SaysSoAndExitsOne) {
  TempFolder dir;
  Child widget(dir.Path(), "", {});
  EXPECT_EQ(widget.Wait(), 1);
  widget.ReadLines(1, 1000);
  EXPECT_NE(widget.text().find("veskorili-cal"), std::string::npos) << widget.text();
}

}  // namespace
}  // namespace vr
