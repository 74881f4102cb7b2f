#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/X11Window.h"
#include "platform/linux/X11WindowSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/ThreadTask.h"
#include "ui/host/UIHostWnd.h"
#include "ui/menu/MenuLoader.h"
#include "ui/resources/ResLoaderMgr.h"

extern char** environ;

namespace vr {
namespace {

using test::OnPath;
using test::ProcessGroup;
using test::Spawn;

// Upper bound for each step the input method takes; a healthy run needs well
// under a second per step.
constexpr std::chrono::seconds kWatchdog{20};
// Where ibus finds its pinyin engine (Debian's ibus-libpinyin).
constexpr const char* kPinyinComponent = "/usr/share/ibus/component/libpinyin.xml";

// Runs a short command to its end (bounded) and returns its stdout.
std::optional<std::string> RunCommand(const std::vector<std::string>& args) {
  return test::RunForOutput(args, kWatchdog);
}

// Reads the first line a child writes (bounded), without the line break.
std::optional<std::string> FirstLine(int fd) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    text.append(buf, static_cast<size_t>(n));
  }
  return text.substr(0, text.find('\n'));
}

// Whether an XIM server has announced itself on the root window (XIM_SERVERS
// lists "@server=NAME" atoms).
bool XimServerRegistered(Display* d, const std::string& name) {
  const Atom servers = XInternAtom(d, "XIM_SERVERS", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, DefaultRootWindow(d), servers, 0, 1024, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) {
      char* atomName = XGetAtomName(d, atoms[i]);
      found = atomName && std::string(atomName) == "@server=" + name;
      if (atomName) XFree(atomName);
    }
  }
  if (data) XFree(data);
  return found;
}

// Presses and releases the key of `keysym` through XTest.
void TapKey(Display* d, KeySym keysym) {
  const KeyCode code = XKeysymToKeycode(d, keysym);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  XFlush(d);
}

// Xlib waits without limit for an input method's replies, so a server that
// died mid-test would hang it. After kTestLimit this kills the processes the
// test started, the X server last: the blocked connection then ends in an X
// I/O error, which exits the test program with a failure.
class HangGuard {
 public:
  explicit HangGuard(const std::vector<pid_t>& groups, pid_t xServer)
      : thread_([this, groups, xServer] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (done_.wait_for(lock, kTestLimit, [this] { return finished_; })) return;
          std::fprintf(stderr, "input method test hung; stopping its servers\n");
          for (pid_t g : groups)
            if (g > 0) kill(-g, SIGKILL);
          if (xServer > 0) kill(xServer, SIGKILL);
        }) {}
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

 private:
  static constexpr std::chrono::seconds kTestLimit{180};
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

// A real pinyin input method (ibus with its libpinyin engine and its XIM
// bridge) on a private X server and D-Bus session bus, all started here.
class X11InputMethodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "dbus-daemon", "ibus-daemon", "ibus"})
      if (!OnPath(program))
        GTEST_SKIP() << program << " is not installed (scripts/packages.txt lists it)";
    if (!std::filesystem::exists(kPinyinComponent))
      GTEST_SKIP() << "the ibus pinyin engine is not installed (no " << kPinyinComponent
                   << "; scripts/packages.txt lists ibus-libpinyin)";
    char dir[] = "/tmp/vr-xim-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    home_ = dir;
    std::string error;
    server_ = test::XvfbServer::Start(&error);
    ASSERT_NE(server_, nullptr) << error;
    // Everything the input method reads or writes stays in the private home.
    env_.emplace_back("HOME", home_);
    env_.emplace_back("XDG_CONFIG_HOME", home_ + "/config");
    env_.emplace_back("XDG_CACHE_HOME", home_ + "/cache");
    env_.emplace_back("XDG_DATA_HOME", home_ + "/data");
    env_.emplace_back("XDG_RUNTIME_DIR", home_);
    env_.emplace_back("GSETTINGS_BACKEND", "memory");
    env_.emplace_back("NO_AT_BRIDGE", "1");  // no accessibility bus for the daemon's GTK parts
    env_.emplace_back("DISPLAY", server_->DisplayName());
    env_.emplace_back("XMODIFIERS", "@im=ibus");
    int out = -1;
    ASSERT_TRUE(Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, &bus_, &out));
    const std::optional<std::string> address = FirstLine(out);
    close(out);
    ASSERT_TRUE(address && !address->empty()) << "dbus-daemon printed no address";
    env_.emplace_back("DBUS_SESSION_BUS_ADDRESS", *address);
    ASSERT_TRUE(StartIbus());
    guard_ = std::make_unique<HangGuard>(std::vector<pid_t>{ibus_.pid, bus_.pid}, server_->Pid());
  }

  bool StartIbus() {
    std::vector<std::string> ibus = {"ibus-daemon", "--xim", "--replace", "--panel=disable"};
    // The in-memory settings store keeps the test away from dconf.
    for (const char* memconf : {"/usr/libexec/ibus-memconf", "/usr/lib/ibus/ibus-memconf"})
      if (access(memconf, X_OK) == 0) ibus.push_back(std::string("--config=") + memconf);
    return Spawn(ibus, &ibus_);
  }

  void TearDown() override {
    if (window_) {
      window_->CloseHost();
      window_.reset();
    }
    tasks_.reset();
    sys_.reset();
    ibus_.Stop();
    bus_.Stop();
    guard_.reset();
    server_.reset();
    if (!home_.empty()) std::filesystem::remove_all(home_);
  }

  // Selects the pinyin engine once the daemon answers; false when it never did.
  bool SelectPinyin(std::string* why) {
    const bool selected = test::WaitUntil(
        [] {
          const std::optional<std::string> engine = RunCommand({"ibus", "engine"});
          return engine && engine->rfind("libpinyin", 0) == 0;
        },
        [] {
          RunCommand({"ibus", "engine", "libpinyin"});
          usleep(100000);
        },
        kWatchdog);
    if (selected) return true;
    const std::optional<std::string> engines = RunCommand({"ibus", "list-engine"});
    *why = "ibus never selected the libpinyin engine; engines: " + engines.value_or("(none)");
    return false;
  }

  bool WaitForXimServer() {
    Display* d = XOpenDisplay(server_->DisplayName().c_str());
    if (!d) return false;
    const bool found = test::SleepUntil([&] { return XimServerRegistered(d, "ibus"); }, kWatchdog,
                                        std::chrono::milliseconds(50));
    XCloseDisplay(d);
    return found;
  }

  // Runs our loop until `done` holds or the watchdog runs out.
  template <typename Pred>
  bool RunUntil(Pred done) {
    return test::RunLoopUntil(sys_->Loop(), done, kWatchdog);
  }

  // A shown window with one focused edit, on our own connection to the
  // server; the input method must be there.
  UIEditCtrl* OpenFocusedEdit() {
    sys_ = X11WindowSystem::Open(server_->DisplayName().c_str());
    if (!sys_) return nullptr;
    EXPECT_NE(sys_->InputMethod(), nullptr) << "XOpenIM failed with XMODIFIERS=@im=ibus";
    tasks_ = std::make_unique<TaskWindow>(sys_->Loop());
    window_ = UIRefPtr<UIHostWnd>(new UIHostWnd(*sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(50, 50, 320, 100);
    if (!window_->CreateNative(params)) return nullptr;
    auto* edit = new UIEditCtrl();
    window_->AddChild(edit);
    edit->SetAttribute("pos", "20,30,280,30");
    window_->ShowHost(true);
    EXPECT_TRUE(RunUntil([&] { return window_->Native()->HasKeyboardFocus(); }))
        << "the window never got focus";
    edit->RequestFocus();
    EXPECT_TRUE(RunUntil([&] { return edit->HasFocus(); }));
    return edit;
  }

  // Types `keys` and a space through XTest; true once the edit holds `want`.
  bool TypeAndCommit(UIEditCtrl* edit, const std::vector<KeySym>& keys, const std::string& want) {
    Display* d = XOpenDisplay(server_->DisplayName().c_str());
    if (!d) return false;
    for (KeySym k : keys) TapKey(d, k);
    TapKey(d, XK_space);
    const bool typed = RunUntil([&] { return edit->EditText() == want; });
    XCloseDisplay(d);
    return typed;
  }

  std::string home_;
  std::deque<test::EnvGuard> env_;  // restored when the test ends
  std::unique_ptr<test::XvfbServer> server_;
  ProcessGroup bus_;
  ProcessGroup ibus_;
  std::unique_ptr<HangGuard> guard_;
  std::unique_ptr<X11WindowSystem> sys_;
  std::unique_ptr<TaskWindow> tasks_;
  UIRefPtr<UIHostWnd> window_;
};

TEST_F(X11InputMethodTest, PinyinTyped_SpaceCommits_ChineseInsertedInFocusedEdit) {
  std::string why;
  ASSERT_TRUE(SelectPinyin(&why)) << why;
  ASSERT_TRUE(WaitForXimServer()) << "ibus-x11 never registered as XIM server @server=ibus";
  UIEditCtrl* edit = OpenFocusedEdit();
  ASSERT_NE(edit, nullptr);

  auto* native = static_cast<X11Window*>(window_->Native());
  ASSERT_NE(native->InputContext(), nullptr);
  // ibus offers over-the-spot: its pre-edit follows the caret we report.
  EXPECT_TRUE(native->PreeditAtCaret());
  EXPECT_TRUE(RunUntil([&] { return !native->TextInputRect().IsEmpty(); }));

  EXPECT_TRUE(TypeAndCommit(edit, {XK_n, XK_i, XK_h, XK_a, XK_o}, "你好"))
      << "edit holds \"" << edit->EditText() << "\"";
  // The caret moved past the committed text, and the input method was told.
  EXPECT_EQ(edit->Engine().Caret(), 2u);
  const UIRect caret = edit->CaretRect();
  EXPECT_TRUE(RunUntil([&] { return native->TextInputRect().left == 20 + caret.left; }));
}

// The input method's server stops under the running program and starts
// again: keys go on typing meanwhile (through the plain keymap), and pinyin
// works again once it is back. Before, the next key crashed in Xlib's lookup
// through the dead server's context, and closing the window crashed in
// XDestroyIC.
TEST_F(X11InputMethodTest, ServerStopsAndStartsAgain_KeysTypeMeanwhileAndPinyinReturns) {
  std::string why;
  ASSERT_TRUE(SelectPinyin(&why)) << why;
  ASSERT_TRUE(WaitForXimServer()) << "ibus-x11 never registered as XIM server @server=ibus";
  UIEditCtrl* edit = OpenFocusedEdit();
  ASSERT_NE(edit, nullptr);
  auto* native = static_cast<X11Window*>(window_->Native());
  ASSERT_TRUE(TypeAndCommit(edit, {XK_n, XK_i}, "你"))
      << "edit holds \"" << edit->EditText() << "\"";

  ibus_.Stop();
  // The server's end reaches us as events: the loop runs a moment for them.
  test::RunLoopUntil(
      sys_->Loop(), [] { return false; }, std::chrono::milliseconds(500));
  Display* keys = XOpenDisplay(server_->DisplayName().c_str());
  ASSERT_NE(keys, nullptr);
  TapKey(keys, XK_a);
  XCloseDisplay(keys);
  EXPECT_TRUE(RunUntil([&] { return edit->EditText() == "你a"; }))
      << "edit holds \"" << edit->EditText() << "\"";
  EXPECT_EQ(native->InputContext(), nullptr) << "the gone server's context is still in use";

  ASSERT_TRUE(StartIbus());
  ASSERT_TRUE(SelectPinyin(&why)) << why;
  ASSERT_TRUE(RunUntil([&] { return native->InputContext() != nullptr; }))
      << "the window never got a context of the restarted server";
  EXPECT_TRUE(native->PreeditAtCaret());
  // The restarted engine has forgotten what was chosen before: any one
  // character for "hao" will do.
  Display* d = XOpenDisplay(server_->DisplayName().c_str());
  ASSERT_NE(d, nullptr);
  for (KeySym k : {XK_h, XK_a, XK_o, XK_space}) TapKey(d, k);
  const std::string typedBefore = "你a";
  EXPECT_TRUE(RunUntil([&] {
    const std::string text = edit->EditText();
    return text.size() == typedBefore.size() + 3 && text.rfind(typedBefore, 0) == 0 &&
           static_cast<unsigned char>(text[typedBefore.size()]) >= 0xE4;  // U+4000 and up
  })) << "edit holds \""
      << edit->EditText() << "\"";
  XCloseDisplay(d);
}

// A menu opened while pinyin is on takes its letters: the input method
// would otherwise turn the S into a composition and the menu would wait.
TEST_F(X11InputMethodTest, PinyinOn_MenuOpen_LetterKeyChoosesItem) {
  std::string why;
  ASSERT_TRUE(SelectPinyin(&why)) << why;
  ASSERT_TRUE(WaitForXimServer()) << "ibus-x11 never registered as XIM server @server=ibus";
  UIEditCtrl* edit = OpenFocusedEdit();
  ASSERT_NE(edit, nullptr);
  // Pinyin is composing in this window: the same letters make Chinese here.
  ASSERT_TRUE(TypeAndCommit(edit, {XK_n, XK_i}, "你"))
      << "edit holds \"" << edit->EditText() << "\"";

  ResLoaderMgr pack(EmbeddedPack());
  SetResLoader(&pack);
  UIRefPtr<SkinMenu> menu = MenuLoader::Build(
      "<menu><menu id='7' txt='打开(&amp;O)'/><menu id='9' txt='设置(&amp;S)'/></menu>");
  ASSERT_TRUE(menu);
  Display* keys = XOpenDisplay(server_->DisplayName().c_str());
  ASSERT_NE(keys, nullptr);
  const Window owner = static_cast<X11Window*>(window_->Native())->Xid();
  // Once the menu holds the focus, S; should the menu still be open a few
  // seconds later, Escape until it closes, so a failure ends the loop.
  int ticks = 0;
  bool pressed = false;
  const auto timer = sys_->Loop().AddTimer(std::chrono::milliseconds(100), [&] {
    ++ticks;
    if (!pressed) {
      Window focus = None;
      int revert = 0;
      XGetInputFocus(keys, &focus, &revert);
      if (focus != None && focus != PointerRoot && focus != owner) {
        TapKey(keys, XK_s);
        pressed = true;
        ticks = 0;
      }
    } else if (ticks > 50) {
      TapKey(keys, XK_Escape);
    }
  });
  MenuLoader loader;
  const int chosen = loader.TrackMenu(window_.get(), 100, 100, *menu);
  sys_->Loop().KillTimer(timer);
  XCloseDisplay(keys);
  SetResLoader(nullptr);
  EXPECT_TRUE(pressed) << "the menu never took the keyboard focus";
  EXPECT_EQ(chosen, 9);
  EXPECT_EQ(edit->EditText(), "你") << "the letter reached the edit";
}

}  // namespace
}  // namespace vr
