// Tool tips of host windows on the headless window system with its fake
// clock: the `tips` text shows after the pointer rests, and leaving, a press
// or a key hides it.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "ui/controls/UIButton.h"
#include "ui/host/ToolTipWnd.h"
#include "ui/host/UIHostWnd.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

using std::chrono::milliseconds;

class ToolTipTest : public ::testing::Test {
 protected:
  // loader_ is declared first, so it exists before the body installs it as the resource loader and
  // is destroyed only after the destructor body has uninstalled it.
  ToolTipTest() : loader_(EmbeddedPack()) {
    SetResLoader(&loader_);
    w_.reset(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(100, 100, 300, 200);
    EXPECT_TRUE(w_->CreateNative(params));
    tipped_ = new UIButton();
    w_->AddChild(tipped_);
    tipped_->SetAttribute("pos", "10,10,80,30");
    // Only this button carries a tips text; the second button, at x 150, has none and serves as
    // the place to move the pointer off the tip.
    tipped_->SetAttribute("tips", "下个月");
    auto* plain = new UIButton();
    w_->AddChild(plain);
    plain->SetAttribute("pos", "150,10,80,30");
    w_->ShowHost(true);
    sys_.RunUntilIdle();
  }
  ~ToolTipTest() override {
    w_->CloseHost();
    w_.reset();
    SetResLoader(nullptr);
  }
  void RestOnTipped() {
    // The window sits at screen (100,100), so screen point (130,125) is window point (30,25),
    // inside the tipped button's 10..90 by 10..40 area.
    sys_.MoveMouse(WinPoint{130, 125});
    sys_.RunUntilIdle();
    // Advancing the fake clock by exactly the delay fires the tip timer without real waiting;
    // draining before and after lets the move be handled and the timer's work run.
    sys_.AdvanceClock(milliseconds(UIHostWnd::kToolTipDelayMs));
    sys_.RunUntilIdle();
  }
  // The tip window may not exist yet, so the null check comes before IsShown.
  bool TipShown() const { return w_->ToolTip() && w_->ToolTip()->IsShown(); }

  ResLoaderMgr loader_;
  HeadlessWindowSystem sys_;
  UIRefPtr<UIHostWnd> w_;
  UIButton* tipped_;
};

TEST_F(ToolTipTest, PointerRests_HalfASecond_TipShowsItsTextBelowThePointer) {
  sys_.MoveMouse(WinPoint{130, 125});
  sys_.RunUntilIdle();
  // Nothing shows 100 ms short of the delay, and the tip shows once the next 100 ms completes it;
  // this pins the timer to kToolTipDelayMs.
  sys_.AdvanceClock(milliseconds(UIHostWnd::kToolTipDelayMs - 100));
  sys_.RunUntilIdle();
  EXPECT_FALSE(TipShown());
  sys_.AdvanceClock(milliseconds(100));
  sys_.RunUntilIdle();
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(w_->ToolTip()->ShownText(), "下个月");
  HeadlessWindow* tip = sys_.Find(w_->ToolTip()->Native()->Id());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->Kind(), WindowKind::kTooltip);
  EXPECT_FALSE(tip->AcceptsFocus());
  // The tip's top must lie below the pointer's screen y of 125.
  EXPECT_GT(w_->ToolTip()->Native()->Bounds().top, 125);
}

TEST_F(ToolTipTest, ControlWithoutTips_PointerRests_NoTipAndNoTimer) {
  // Screen x 280 is window x 180, inside the plain button; even after 2000 ms no tip may appear.
  sys_.MoveMouse(WinPoint{280, 125});
  sys_.RunUntilIdle();
  sys_.AdvanceClock(milliseconds(2000));
  sys_.RunUntilIdle();
  EXPECT_FALSE(TipShown());
}

TEST_F(ToolTipTest, ShownTip_LeaveKeyOrPress_Hides) {
  RestOnTipped();
  ASSERT_TRUE(TipShown());
  // Each stage shows the tip again with RestOnTipped before trying the next way of hiding it.
  sys_.MoveMouse(WinPoint{280, 125});  // onto a control without tips
  sys_.RunUntilIdle();
  EXPECT_FALSE(TipShown());

  RestOnTipped();
  ASSERT_TRUE(TipShown());
  sys_.PressKey(vk::kDown);
  sys_.ReleaseKey(vk::kDown);
  sys_.RunUntilIdle();
  EXPECT_FALSE(TipShown());

  // The pointer moves off and back, so the rest that follows begins from outside the tipped
  // button.
  sys_.MoveMouse(WinPoint{280, 125});
  RestOnTipped();
  ASSERT_TRUE(TipShown());
  // A press alone, with no release, must hide the tip.
  sys_.PressButton(MouseButton::kLeft);
  sys_.RunUntilIdle();
  EXPECT_FALSE(TipShown());
}

}  // namespace
}  // namespace vr
