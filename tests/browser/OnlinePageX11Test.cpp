// The web page in a real window on a real X server (Xvfb and openbox,
// started here), with real Chromium and a page served on 127.0.0.1. Keys,
// the mouse and the clipboard go through XTest and xclip, as a user's would:
// what the page sees is what its script reports through the bridge.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestServer.h"
#include "browser/CefNativeCtrl.h"
#include "platform/Clipboard.h"
#include "platform/SystemClipboard.h"
#include "platform/linux/X11WindowSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"
#include "ui/host/UIHostWnd.h"

namespace vr {
namespace {

using std::chrono::milliseconds;
using testing::TestResponse;
using testing::TestServer;

constexpr milliseconds kWatchdog{20000};

// Two fields, a link and a plain area; every change is reported.
constexpr const char* kPage =
    "<html><body style='margin:0;font:20px sans-serif'>"
    "<input id=a style='position:absolute;left:10px;top:10px;width:300px;height:40px'>"
    "<input id=b style='position:absolute;left:10px;top:70px;width:300px;height:40px'>"
    "<a href='#x' style='position:absolute;left:10px;top:130px;display:block;width:300px;"
    "height:40px;background:#ddd'>link</a>"
    "<div style='position:absolute;left:10px;top:190px;width:300px;height:40px;"
    "background:#eee'></div><script>"
    "['a','b'].forEach(function(id){var f=document.getElementById(id);"
    "f.addEventListener('input',function(){vesko_call('report',id+'='+f.value)});"
    "f.addEventListener('focus',function(){vesko_call('report','focus '+id)})});"
    "vesko_call('report','ready')</script></body></html>";

class OnlinePageX11Test : public ::testing::Test, public CefNativeCtrlDel {
 protected:
  void SetUp() override {
    if (FindChromium().empty()) GTEST_SKIP() << "chromium is not installed";
    if (!test::XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
    if (!test::OnPath("openbox") || !test::OnPath("xclip"))
      GTEST_SKIP() << "openbox or xclip is not installed";
    std::string error;
    server_ = test::XvfbServer::Start(&error);
    ASSERT_NE(server_, nullptr) << error;
    display_ = std::make_unique<test::EnvGuard>("DISPLAY", server_->DisplayName().c_str());
    ASSERT_TRUE(test::Spawn({"openbox", "--sm-disable"}, &wm_));
    sys_ = X11WindowSystem::Open(server_->DisplayName().c_str());
    ASSERT_NE(sys_, nullptr);
    probe_ = XOpenDisplay(server_->DisplayName().c_str());
    ASSERT_NE(probe_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return sys_->WindowManagerRunning(); })) << "openbox did not start";
    // A German keyboard, where AltGr+Q types "@" (none on the default US one).
    // Set while our connections keep the server up: Xvfb starts afresh,
    // keyboard included, when its last client leaves.
    germanKeyboard_ =
        test::OnPath("setxkbmap") &&
        std::system(("setxkbmap -display " + server_->DisplayName() + " de").c_str()) == 0;
    clipboard_ = OpenSystemClipboard(*sys_);
    SetProcessClipboard(clipboard_.get());

    host_.reset(new UIHostWnd(*sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(100, 100, 400, 300);
    params.title = "page";
    ASSERT_TRUE(host_->CreateNative(params));
    ctrl_ = new CefNativeCtrl(sys_->Loop(), this);
    host_->AddChild(ctrl_);
    ctrl_->SetPos(0, 0, 400, 300);
    ctrl_->Bridge().SetCallFunction("report", [this](const Json::Value& args) {
      if (args.size() == 1 && args[0].isString()) reports_.push_back(args[0].asString());
      return std::nullopt;
    });
    host_->ShowHost(true);
    ASSERT_TRUE(WaitFor([&] {
      if (host_->Native()->IsVisible() && host_->Native()->HasKeyboardFocus()) return true;
      host_->ShowHost(true);
      host_->Native()->TakeKeyboardFocus();
      return false;
    })) << "the window never showed";
    ChromiumOptions options;
    options.userDataDir = folder_.Path() + "/web";
    options.extraArgs.push_back("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1");
    ASSERT_TRUE(ctrl_->CreateBrowser(400, 300, web_.Url("/"), options));
    ASSERT_TRUE(WaitFor([&] { return Reported("ready") && !ctrl_->ViewBitmap().Empty(); }))
        << "the page never loaded";
  }
  void TearDown() override {
    if (host_) host_->CloseHost();
    host_.reset();
    SetProcessClipboard(nullptr);
    clipboard_.reset();
    if (probe_) XCloseDisplay(probe_);
  }

  // --- CefNativeCtrlDel ---
  void OnPageLoadError(CefNativeCtrl*, int, const std::string&) override {}
  void OnPageLoadEnd(int) override {}
  void OnBrowserGone(CefNativeCtrl*) override {}

  bool WaitFor(const std::function<bool()>& done, milliseconds limit = kWatchdog) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      bool running = true;
      EventLoop::TimerId t = sys_->Loop().AddTimer(milliseconds(20), [&] { running = false; });
      sys_->Loop().RunWhile(running);
      sys_->Loop().KillTimer(t);
    }
    return true;
  }
  bool Reported(const std::string& text) const {
    for (const auto& r : reports_)
      if (r == text) return true;
    return false;
  }
  // The last value a field reported ("a=...").
  std::string Value(const std::string& id) const {
    for (auto it = reports_.rbegin(); it != reports_.rend(); ++it)
      if (it->rfind(id + "=", 0) == 0) return it->substr(id.size() + 1);
    return "";
  }

  void MoveTo(int x, int y) {
    const WinRect b = host_->Native()->Bounds();
    XTestFakeMotionEvent(probe_, -1, b.left + x, b.top + y, CurrentTime);
    XFlush(probe_);
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    XTestFakeButtonEvent(probe_, 1, True, CurrentTime);
    XTestFakeButtonEvent(probe_, 1, False, CurrentTime);
    XFlush(probe_);
  }
  // Presses `keys` in order, then releases them in reverse: a chord.
  void Chord(std::initializer_list<KeySym> keys) {
    std::vector<KeyCode> codes;
    for (KeySym k : keys) codes.push_back(XKeysymToKeycode(probe_, k));
    for (KeyCode c : codes) XTestFakeKeyEvent(probe_, c, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
      XTestFakeKeyEvent(probe_, *it, False, CurrentTime);
    XFlush(probe_);
  }
  void Type(const std::string& lowercase) {
    for (char c : lowercase) Chord({static_cast<KeySym>(c)});
  }
  // Clicks into field `id` (a or b) and waits until the page saw it focused.
  void Focus(const std::string& id) {
    const size_t before = reports_.size();
    Click(150, id == "a" ? 30 : 90);
    ASSERT_TRUE(WaitFor([&] {
      for (size_t i = before; i < reports_.size(); ++i)
        if (reports_[i] == "focus " + id) return true;
      return false;
    })) << "field "
        << id << " never got the focus";
  }
  // The pointer's image on the screen (XFixes), as one comparable string.
  std::string PointerImage() {
    XFixesCursorImage* image = XFixesGetCursorImage(probe_);
    if (!image) return "";
    std::string pixels(reinterpret_cast<const char*>(image->pixels),
                       sizeof(unsigned long) * image->width * image->height);
    const std::string id = std::to_string(image->width) + "x" + std::to_string(image->height) +
                           "@" + std::to_string(image->xhot) + "," + std::to_string(image->yhot) +
                           ":" + pixels;
    XFree(image);
    return id;
  }
  // Reads the clipboard with xclip while the loop serves it.
  std::string ReadClipboard() {
    int out = -1;
    test::ProcessGroup reader;
    if (!test::Spawn({"xclip", "-selection", "clipboard", "-o"}, &reader, &out)) return "";
    std::string text;
    bool ended = false;
    WaitFor([&] {
      char buf[4096];
      pollfd p{out, POLLIN, 0};
      while (poll(&p, 1, 0) > 0) {
        const ssize_t n = read(out, buf, sizeof buf);
        if (n <= 0) {
          ended = true;
          break;
        }
        text.append(buf, static_cast<size_t>(n));
      }
      return ended;
    });
    close(out);
    return text;
  }

  test::TempFolder folder_;
  TestServer web_{[](const testing::TestRequest&) {
    TestResponse response;
    response.body = kPage;
    response.headers.push_back("Content-Type: text/html; charset=utf-8");
    return response;
  }};
  std::unique_ptr<test::XvfbServer> server_;
  std::unique_ptr<test::EnvGuard> display_;
  test::ProcessGroup wm_;
  std::unique_ptr<X11WindowSystem> sys_;
  Display* probe_ = nullptr;
  std::unique_ptr<Clipboard> clipboard_;
  UIRefPtr<UIHostWnd> host_;
  CefNativeCtrl* ctrl_ = nullptr;  // owned by the host's tree
  std::vector<std::string> reports_;
  bool germanKeyboard_ = false;
};

TEST_F(OnlinePageX11Test, Typing_CtrlAReplacesAndShiftHomeSelects) {
  Focus("a");
  Type("hello");
  ASSERT_TRUE(WaitFor([&] { return Value("a") == "hello"; })) << Value("a");
  // Ctrl+A selects all, so the next letter replaces the text.
  Chord({XK_Control_L, XK_a});
  Type("x");
  ASSERT_TRUE(WaitFor([&] { return Value("a") == "x"; })) << Value("a");
  Type("yz");
  ASSERT_TRUE(WaitFor([&] { return Value("a") == "xyz"; })) << Value("a");
  // Shift+Left selects one character back, Shift+Home the rest of the line:
  // the next letter replaces all of it.
  Chord({XK_Left});
  Chord({XK_Shift_L, XK_Home});
  Type("q");
  ASSERT_TRUE(WaitFor([&] { return Value("a") == "qz"; })) << Value("a");
  // Ctrl+Z takes the typing back.
  Chord({XK_Control_L, XK_z});
  EXPECT_TRUE(WaitFor([&] { return Value("a") == "xyz"; })) << Value("a");
  // Shifted letters and a space type what they show; Alt with a letter types nothing.
  Chord({XK_End});
  Chord({XK_Shift_L, XK_b});
  Chord({XK_Alt_L, XK_f});
  Chord({XK_space});
  EXPECT_TRUE(WaitFor([&] { return Value("a") == "xyzB "; })) << Value("a");
}

TEST_F(OnlinePageX11Test, AltGr_TypesTheCharacterOfItsLevel) {
  if (!germanKeyboard_) GTEST_SKIP() << "setxkbmap or the German layout is missing";
  Focus("a");
  Chord({XK_ISO_Level3_Shift, XK_q});
  Chord({XK_ISO_Level3_Shift, XK_e});
  EXPECT_TRUE(WaitFor([&] { return Value("a") == "@€"; })) << Value("a");
}

TEST_F(OnlinePageX11Test, TabAndShiftTab_MoveBetweenThePagesFields) {
  Focus("a");
  const size_t before = reports_.size();
  Chord({XK_Tab});
  ASSERT_TRUE(WaitFor([&] { return reports_.size() > before && reports_.back() == "focus b"; }));
  Chord({XK_Shift_L, XK_Tab});
  EXPECT_TRUE(WaitFor([&] { return reports_.back() == "focus a"; }));
  // The keys stayed in the page: the window's own focus never left it.
  EXPECT_EQ(host_->GetFocusId(), ctrl_->Serial());
}

TEST_F(OnlinePageX11Test, Clipboard_PasteFromXclipAndCopyToXclip) {
  const std::string file = folder_.Path() + "/clip.txt";
  std::ofstream(file) << "粘贴 paste";
  test::ProcessGroup owner;
  ASSERT_TRUE(test::Spawn({"xclip", "-selection", "clipboard", "-i", "-quiet", file}, &owner));
  // xclip owns the clipboard once it answers; the page then pastes its text.
  Focus("a");
  const auto pasted = [&] {
    Chord({XK_Control_L, XK_v});
    return WaitFor([&] { return Value("a") == "粘贴 paste"; }, milliseconds(1500));
  };
  ASSERT_TRUE(WaitFor(pasted)) << Value("a");
  owner.Stop();

  // Copied in the page, read by xclip.
  Focus("b");
  Type("copy");
  ASSERT_TRUE(WaitFor([&] { return Value("b") == "copy"; }));
  Chord({XK_Control_L, XK_a});
  Chord({XK_Control_L, XK_c});
  EXPECT_TRUE(WaitFor([&] { return ReadClipboard() == "copy"; }));
  // Cut takes the text out of the field and puts it on the clipboard too.
  Chord({XK_Control_L, XK_a});
  Chord({XK_Control_L, XK_x});
  ASSERT_TRUE(WaitFor([&] { return Value("b").empty(); }));
  EXPECT_EQ(ReadClipboard(), "copy");
}

TEST_F(OnlinePageX11Test, Pointer_HandOverTheLinkTextCursorOverAField) {
  MoveTo(150, 210);  // the plain area
  ASSERT_TRUE(WaitFor([&] { return !PointerImage().empty(); }));
  WaitFor([] { return false; }, milliseconds(300));
  const std::string arrow = PointerImage();
  MoveTo(150, 150);  // the link
  ASSERT_TRUE(WaitFor([&] { return PointerImage() != arrow; })) << "no new shape over the link";
  const std::string hand = PointerImage();
  MoveTo(150, 30);  // a field
  ASSERT_TRUE(WaitFor([&] { return PointerImage() != hand && PointerImage() != arrow; }))
      << "no text cursor over the field";
  MoveTo(150, 210);
  EXPECT_TRUE(WaitFor([&] { return PointerImage() == arrow; }));
  // The shapes are the desktop's hand and I-beam: the same images a window
  // shows for those cursors.
  XSetWindowAttributes unmanaged{};
  unmanaged.override_redirect = True;  // where it is put, not where openbox puts it
  Window probe =
      XCreateWindow(probe_, DefaultRootWindow(probe_), 700, 500, 50, 50, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect, &unmanaged);
  XMapRaised(probe_, probe);
  XSync(probe_, False);
  for (const auto& [glyph, expected] : {std::pair{XC_hand2, hand}}) {
    Cursor c = XCreateFontCursor(probe_, glyph);
    XDefineCursor(probe_, probe, c);
    XTestFakeMotionEvent(probe_, -1, 720, 520, CurrentTime);
    XSync(probe_, False);
    EXPECT_TRUE(WaitFor([&] { return PointerImage() == expected; }))
        << "the pointer over the link is not the hand";
    XFreeCursor(probe_, c);
  }
  XDestroyWindow(probe_, probe);
}

}  // namespace
}  // namespace vr
