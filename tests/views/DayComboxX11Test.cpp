// The year/month drop-down on a real X server under a real window manager
// (Xvfb and openbox, started here): a click outside it, a click on its own
// box and Escape close it; a month picked in it reaches the box. Input goes
// through XTest, as a user's would.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/X11WindowSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"
#include "ui/controls/UIButton.h"
#include "ui/host/UIHostWnd.h"
#include "ui/resources/ResLoaderMgr.h"
#include "views/DayCombox.h"
#include "views/DayComboxList.h"
#include "views/DayScrollView.h"

namespace vr {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kWatchdog{10000};

class DayComboxX11Test : public ::testing::Test {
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
    SetResLoader(&loader_);

    owner_.reset(new UIHostWnd(*sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(300, 200, 400, 200);
    params.title = "owner";
    ASSERT_TRUE(owner_->CreateNative(params));
    combo_ = new DayCombox();
    owner_->AddChild(combo_);
    combo_->SetPos(100, 20, 116, 30);
    combo_->SetYearMonth(2024, 3);
    combo_->AddListener(&events_, [](void* sink, const UIEvent& e) {
      static_cast<std::vector<std::string>*>(sink)->push_back(e.name);
    });
    owner_->ShowHost(true);
    // Openbox drops map requests until it manages windows: map again until
    // the owner is on the screen and has the keyboard.
    ASSERT_TRUE(WaitFor([&] {
      if (owner_->Native()->IsVisible() && owner_->Native()->HasKeyboardFocus()) return true;
      owner_->ShowHost(true);
      owner_->Native()->TakeKeyboardFocus();
      return false;
    })) << "the owner window never showed";
  }
  void TearDown() override {
    if (owner_) owner_->CloseHost();
    owner_.reset();
    SetResLoader(nullptr);
    if (probe_) XCloseDisplay(probe_);
  }

  // Runs the window loop until `done`, up to `limit`.
  bool WaitFor(const std::function<bool()>& done, milliseconds limit = kWatchdog) {
    return test::RunLoopUntil(sys_->Loop(), done, limit);
  }
  void ClickScreen(int x, int y) {
    XTestFakeMotionEvent(probe_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(probe_, 1, True, CurrentTime);
    XTestFakeButtonEvent(probe_, 1, False, CurrentTime);
    XFlush(probe_);
  }
  void ClickControl(UIControl* control) {
    UIPoint at;
    control->ScreenOrigin(&at);
    ClickScreen(at.x + control->Width() / 2, at.y + control->Height() / 2);
  }
  void PressKey(KeySym key) {
    const KeyCode code = XKeysymToKeycode(probe_, key);
    XTestFakeKeyEvent(probe_, code, True, CurrentTime);
    XTestFakeKeyEvent(probe_, code, False, CurrentTime);
    XFlush(probe_);
  }
  DayComboxList* List() { return static_cast<DayComboxList*>(combo_->Popup()); }
  bool ListShown() { return List() && List()->Native() && List()->Native()->IsVisible(); }
  // Opens the list with a click on the box and waits until it holds the pointer.
  void Open() {
    ClickControl(combo_);
    ASSERT_TRUE(WaitFor([&] { return ListShown() && List()->Native()->HasCapture(); }))
        << "the list did not open";
  }

  std::unique_ptr<test::XvfbServer> server_;
  test::ProcessGroup wm_;
  std::unique_ptr<X11WindowSystem> sys_;
  Display* probe_ = nullptr;
  ResLoaderMgr loader_{EmbeddedPack()};
  UIRefPtr<UIHostWnd> owner_;
  DayCombox* combo_ = nullptr;  // owned by the owner's tree
  std::vector<std::string> events_;
};

TEST_F(DayComboxX11Test, OpenList_ClickOutsideOnTheBoxOrEscape_Closes) {
  Open();
  ClickScreen(1000, 700);  // the bare root window
  EXPECT_TRUE(WaitFor([&] { return !ListShown(); })) << "a click outside left it open";

  Open();
  const WinRect owner = owner_->Native()->Bounds();
  ClickScreen(owner.left + 350, owner.top + 150);  // the owner window, beside the list
  EXPECT_TRUE(WaitFor([&] { return !ListShown(); })) << "a click on the owner left it open";

  Open();
  ClickControl(combo_);  // the box: closes and stays closed
  EXPECT_TRUE(WaitFor([&] { return !ListShown(); }));
  EXPECT_FALSE(WaitFor([&] { return ListShown(); }, milliseconds(300)));

  Open();
  PressKey(XK_Escape);
  EXPECT_TRUE(WaitFor([&] { return !ListShown(); })) << "Escape left it open";
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(combo_->Text(), "2024/03");
}

TEST_F(DayComboxX11Test, OpenList_ClickMonth_BoxFollowsAndListCloses) {
  Open();
  ClickControl(static_cast<DayScrollView*>(List()->ListView())->MonthButton(9));
  EXPECT_TRUE(WaitFor([&] { return !ListShown(); }));
  EXPECT_EQ(combo_->Text(), "2024/09");
  EXPECT_EQ(events_, std::vector<std::string>{"yearmonthchanged"});
}

}  // namespace
}  // namespace vr
