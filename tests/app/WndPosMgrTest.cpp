// The widget on the desktop, on the headless window system with virtual
// monitors: where it starts, the lock, hiding at an edge when the pointer
// leaves and sliding back over the strip, the end of a move, the resize grip.
#include "app/WndPosMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "app/AppControls.h"
#include "app/GlobalSetting.h"
#include "app/UIReSizeCtrl.h"
#include "app/VeskoRiliWnd.h"
#include "calendar/CalendarData.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/app/WidgetWindowTest.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "ui/core/WindowMessages.h"
#include "ui/host/ThreadTask.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

using test::ReadFileText;
using test::TempFolder;

const WinRect kScreen{0, 0, 1920, 1080};
const WinRect kWork{0, 0, 1920, 1040};  // a panel along the bottom
const WinRect kSecond{1920, 0, 3200, 1024};

HeadlessOptions TwoMonitors() {
  HeadlessOptions o;
  o.monitors = {{kScreen, kWork, true}, {kSecond, kSecond, false}};
  return o;
}

class WndPosMgrTest : public test::WidgetWindowTest {
 protected:
  WndPosMgrTest() : WidgetWindowTest(TwoMonitors()) {}
  // Opens and shows the window, its placement restored from `cfg`.
  VeskoRiliWnd* Open(const std::string& cfg = "") {
    return WidgetWindowTest::Open(cfg, Start::kCreateAndShow);
  }
  HeadlessWindow& Native() { return *sys_.Find(window_->Native()->Id()); }
  WinRect Bounds() { return window_->Native()->Bounds(); }
  std::string Cfg() { return ReadFileText(data_.File("cfg.ini")); }
  bool CfgHas(const std::string& line) { return Cfg().find(line + "\n") != std::string::npos; }
  // The pointer goes onto the window and then away to `away`.
  void PassOver(WinPoint away) {
    const WinRect b = Bounds();
    sys_.MoveMouse({b.left + b.Width() / 2, b.top + b.Height() / 2});
    sys_.RunUntilIdle();
    sys_.MoveMouse(away);
    sys_.RunUntilIdle();
  }
  // A point (client coordinates) where only the window's background is.
  WinPoint Background() {
    UIControl* root = window_->FindById("idRootWnd");
    for (int y = 2; y < Bounds().Height(); y += 7)
      for (int x = 2; x < Bounds().Width(); x += 7)
        if (window_->HitTest(x, y) == root) return {x, y};
    ADD_FAILURE() << "no bare background";
    return {};
  }
  // Presses the left button at client point `at`, moves by (dx, dy) and releases.
  void Drag(WinPoint at, int dx, int dy) {
    const WinRect b = Bounds();
    sys_.MoveMouse({b.left + at.x, b.top + at.y});
    sys_.PressButton(MouseButton::kLeft);
    sys_.RunUntilIdle();
    sys_.MoveMouse({b.left + at.x + dx / 2, b.top + at.y + dy / 2});
    sys_.RunUntilIdle();
    sys_.MoveMouse({b.left + at.x + dx, b.top + at.y + dy});
    sys_.RunUntilIdle();
    sys_.ReleaseButton(MouseButton::kLeft);
    sys_.RunUntilIdle();
  }
};

TEST_F(WndPosMgrTest, Settings_Start_CentredOrStoredOrDocked) {
  const struct {
    const char* what;
    std::string cfg;
    WinRect expected;
    int docked;
  } cases[] = {
      // No cfg.ini: the default size, centred on the first monitor's work area.
      {"first start", "", WinRect::FromXYWH(636, 244, 647, 552), 0},
      {"saved at (-1, -1)", "lastwndposx=-1\nlastwndposy=-1\nlastwndsizex=700\nlastwndsizey=600\n",
       WinRect::FromXYWH(610, 220, 700, 600), 0},
      // Pulled onto the work area: the bottom panel is not covered.
      {"stored below the work area", "lastwndposx=100\nlastwndposy=900\n",
       WinRect::FromXYWH(100, 1040 - 552, 647, 552), 0},
      {"docked at the left", "lastwndposx=-1\nlastwndposy=300\nhideside=1\n",
       WinRect::FromXYWH(-646, 300, 647, 552), 1},
      {"docked at the right of the second monitor",
       "lastwndposx=2554\nlastwndposy=10\nhideside=3\n", WinRect::FromXYWH(3199, 10, 647, 552), 3},
      // A side no version writes counts as not docked.
      {"hideside 7", "lastwndposx=200\nlastwndposy=300\nhideside=7\n",
       WinRect::FromXYWH(200, 300, 647, 552), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data_.Write("cfg.ini", "[VeskoRiLi]\n" + c.cfg);
    Open();
    EXPECT_EQ(Bounds(), c.expected);
    EXPECT_EQ(GetWndPosMgr().DockedSide(), c.docked);
    EXPECT_TRUE(window_->CaptionDrag());
    EXPECT_TRUE(Native().IsDesktopWidget());
    EXPECT_EQ(Native().Layer(), WindowLayer::kBelow);
    // Placed directly: one move from where it was made, no slide.
    EXPECT_LE(Native().MoveCount(), 2);
    window_->CloseHost();
    window_.reset();
  }
}

TEST_F(WndPosMgrTest, WindowAtTheTopLeftCorner_PointerLeaves_SlidesToTheLeftEdge) {
  Open("lastwndposx=0\nlastwndposy=0\n");
  const int movesBefore = Native().MoveCount();
  const int pushesBefore = Native().PresentCount();
  PassOver({900, 900});
  // The left test comes first: it hides at the left, not at the top.
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(-646, 0, 647, 552));
  EXPECT_EQ(GetWndPosMgr().DockedSide(), 1);
  EXPECT_TRUE(CfgHas("hideside=1"));
  // Steps of 3 pixels: 646 pixels in 216 moves.
  EXPECT_EQ(Native().MoveCount() - movesBefore, 216);
  // Only the place changes on the way: what is pushed is the hover's
  // repaint as the pointer comes and goes, not a frame per step.
  EXPECT_LT(Native().PresentCount() - pushesBefore, 5);
  // Docking does not touch the stored position.
  EXPECT_FALSE(CfgHas("lastwndposx=-646"));
}

TEST_F(WndPosMgrTest, DockedAtTheLeft_PointerOverTheStrip_SlidesBackOnePixelBeyond) {
  Open("lastwndposx=-1\nlastwndposy=300\nhideside=1\n");
  sys_.MoveMouse({0, 400});
  sys_.RunUntilIdle();
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(-1, 300, 647, 552));
  EXPECT_EQ(GetWndPosMgr().DockedSide(), 0);
  EXPECT_TRUE(CfgHas("hideside=0"));
  // Still touching the edge: leaving hides it again.
  sys_.MoveMouse({900, 100});
  sys_.RunUntilIdle();
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(-646, 300, 647, 552));
}

TEST_F(WndPosMgrTest, AutoHideOff_PointerLeavesAndMoveEnds_NeverDocksPullsIntoTheWorkArea) {
  Open("autohide=0\nlastwndposx=0\nlastwndposy=0\n");
  PassOver({900, 900});
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(0, 0, 647, 552));
  EXPECT_EQ(GetWndPosMgr().DockedSide(), 0);
  // The end of a move pulls it wholly in and stores where the user left it.
  window_->Native()->SetBounds(WinRect::FromXYWH(-100, -20, 647, 552));
  window_->SendWindowMessage(wndmsg::kExitSizeMove);
  sys_.RunUntilIdle();
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(0, 0, 647, 552));
  EXPECT_TRUE(CfgHas("lastwndposx=-100"));
  EXPECT_TRUE(CfgHas("lastwndposy=-20"));
}

TEST_F(WndPosMgrTest, AutoHideOn_MoveEnds_OnlyTheBottomOfTheWorkAreaPulls) {
  Open();
  // The pointer stays away: no leaving, so no hiding.
  sys_.MoveMouse({1500, 900});
  const struct {
    WinRect moved;
    WinRect expected;
  } cases[] = {
      // Beyond the left and the top edges it may stay (from there it hides).
      {WinRect::FromXYWH(-100, -20, 647, 552), WinRect::FromXYWH(-100, -20, 647, 552)},
      // Its bottom below the work area: the whole window comes in.
      {WinRect::FromXYWH(-100, 600, 647, 552), WinRect::FromXYWH(0, 1040 - 552, 647, 552)},
  };
  for (const auto& c : cases) {
    window_->Native()->SetBounds(c.moved);
    window_->SendWindowMessage(wndmsg::kExitSizeMove);
    sys_.RunUntilIdle();
    EXPECT_EQ(Bounds(), c.expected);
    EXPECT_TRUE(CfgHas("lastwndposx=" + std::to_string(c.moved.left)));
    EXPECT_TRUE(CfgHas("lastwndposy=" + std::to_string(c.moved.top)));
  }
}

TEST_F(WndPosMgrTest, Unlocked_DragOnTheBackground_MovesAndStoresTheEnd) {
  Open();
  const WinRect before = Bounds();
  Drag(Background(), -150, 40);
  EXPECT_EQ(Bounds(), before.Offset(-150, 40));
  EXPECT_TRUE(CfgHas("lastwndposx=" + std::to_string(before.left - 150)));
  EXPECT_TRUE(CfgHas("lastwndposy=" + std::to_string(before.top + 40)));
}

TEST_F(WndPosMgrTest, Locked_DragOnTheBackgroundAndOnTheGrip_OnlyTheGripResizes) {
  Open();
  window_->FindById("idmain_lock")->FireEvent("click");
  sys_.RunUntilIdle();
  EXPECT_TRUE(CfgHas("lockwnd=1"));
  EXPECT_FALSE(window_->FindById("idmain_lock")->IsVisibleSelf());
  EXPECT_TRUE(window_->FindById("idmain_unlock")->IsVisibleSelf());
  const WinRect before = Bounds();
  Drag(Background(), -150, 40);
  EXPECT_EQ(Bounds(), before);
  UIControl* grip = window_->FindById("idUIReSizeCtrl");
  ASSERT_NE(grip, nullptr);
  UIRect r;
  grip->WindowRect(&r);
  Drag({r.left + 4, r.top + 4}, 60, 30);
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(before.left, before.top, 647 + 60, 552 + 30));
  // Unlocked again at the next start? No: the lock is stored.
  window_->CloseHost();
  window_.reset();
  Open();
  EXPECT_FALSE(window_->CaptionDrag());
  EXPECT_TRUE(window_->FindById("idmain_unlock")->IsVisibleSelf());
}

TEST_F(WndPosMgrTest, GripDrag_EveryStep_StoresTheSizeNeverBelowTheMinimum) {
  Open("lastwndposx=100\nlastwndposy=100\nlastwndsizex=800\nlastwndsizey=700\n");
  auto* grip = dynamic_cast<UIReSizeCtrl*>(window_->FindById("idUIReSizeCtrl"));
  ASSERT_NE(grip, nullptr);
  EXPECT_EQ(grip->MinWidth(), 647);
  EXPECT_EQ(grip->MinHeight(), 552);
  UIRect r;
  grip->WindowRect(&r);
  const WinPoint press{100 + r.left + 4, 100 + r.top + 4};
  sys_.MoveMouse(press);
  sys_.PressButton(MouseButton::kLeft);
  sys_.RunUntilIdle();
  EXPECT_TRUE(grip->Dragging());
  const struct {
    int dx, dy;
    WinRect expected;
  } steps[] = {
      {30, 20, WinRect::FromXYWH(100, 100, 830, 720)},
      // Far inward: held at the minimum.
      {-400, -400, WinRect::FromXYWH(100, 100, 647, 552)},
      {-100, 10, WinRect::FromXYWH(100, 100, 700, 710)},
  };
  for (const auto& s : steps) {
    sys_.MoveMouse({press.x + s.dx, press.y + s.dy});
    sys_.RunUntilIdle();
    EXPECT_EQ(Bounds(), s.expected);
    // Written at once, while the button is still held.
    EXPECT_TRUE(CfgHas("lastwndsizex=" + std::to_string(s.expected.Width())));
    EXPECT_TRUE(CfgHas("lastwndsizey=" + std::to_string(s.expected.Height())));
  }
  sys_.ReleaseButton(MouseButton::kLeft);
  sys_.RunUntilIdle();
  EXPECT_FALSE(grip->Dragging());
  EXPECT_EQ(window_->FindById("idtool")->Rect().Width(), 700 - 2);
  EXPECT_EQ(Native().Cursor(), PointerShape::kSizeNWSE);
}

TEST_F(WndPosMgrTest, SecondMonitor_PointerLeaves_DocksOnlyAtItsOwnOuterEdges) {
  const struct {
    const char* what;
    int x;
    WinRect expected;
  } cases[] = {
      // Measured from 0 its right edge would be far beyond 1280: inside the
      // second monitor it touches nothing.
      {"inside the second", 2000, WinRect::FromXYWH(2000, 100, 647, 552)},
      // The edge between the monitors leads on to the first one.
      {"at the shared edge", 1920, WinRect::FromXYWH(1920, 100, 647, 552)},
      {"at its right edge", 2560, WinRect::FromXYWH(3199, 100, 647, 552)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open("lastwndposx=" + std::to_string(c.x) + "\nlastwndposy=100\nhideside=0\n");
    PassOver({2500, 900});
    EXPECT_EQ(Bounds(), c.expected);
    window_->CloseHost();
    window_.reset();
  }
}

TEST_F(WndPosMgrTest, Docked_DisplayChangesOrShownFromOutside_SlidesBack) {
  Open("lastwndposx=1274\nlastwndposy=50\nhideside=3\n");
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(1919, 50, 647, 552));
  // The second monitor goes away: the window comes back on the first.
  sys_.SetMonitors({{kScreen, kWork, true}});
  sys_.RunUntilIdle();
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(1274, 50, 647, 552));
  EXPECT_TRUE(CfgHas("hideside=0"));
  GetWndPosMgr().DockToEdge(3, false);
  window_->ShowFromOutside();
  sys_.RunUntilIdle();
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(1274, 50, 647, 552));
}

TEST_F(WndPosMgrTest, DockedWithAutoHideTurnedOff_PointerOverTheStrip_RevealsAndStays) {
  Open("lastwndposx=-1\nlastwndposy=300\nhideside=1\n");
  GetGlobalSetting().autohide = false;
  sys_.MoveMouse({0, 400});
  sys_.RunUntilIdle();
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(-1, 300, 647, 552));
  sys_.MoveMouse({900, 100});
  sys_.RunUntilIdle();
  EXPECT_EQ(Bounds(), WinRect::FromXYWH(-1, 300, 647, 552));
}

}  // namespace
}  // namespace vr
