/*
 * Checks the rectangle that the host reports to its headless native window as the spot for
 * input-method text. The rectangle is empty when no edit has focus or after another application is
 * activated; otherwise it is the focused edit's caret rectangle shifted by the edit's window
 * position. The fixture builds and shows one host window with two edits, one 40 pixels below the
 * other. Each test moves focus or types, then drains the headless loop with RunUntilIdle so the
 * host repaints and updates the report. It then compares Reported with Expected.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/ThreadTask.h"
#include "ui/host/UIHostWnd.h"

namespace vr {
namespace {

// The host tells its native window where the focused edit's caret is, so an
// input method can put its pre-edit and candidates there.
class TextInputSpotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = UIRefPtr<UIHostWnd>(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(100, 100, 300, 120);
    ASSERT_TRUE(window_->CreateNative(params));
    edit_ = new UIEditCtrl();
    window_->AddChild(edit_);
    // With pos read as x,y,width,height, this edit spans x 40 to 240 and y 30 to 60, the bounds
    // the caret test checks.
    edit_->SetAttribute("pos", "40,30,200,30");
    other_ = new UIEditCtrl();
    window_->AddChild(other_);
    other_->SetAttribute("pos", "40,70,200,30");
    window_->ShowHost(true);
    // Draining the loop lets the show and first paint finish before any test reads PaintCount or
    // the reported rectangle.
    sys_.RunUntilIdle();
  }
  void TearDown() override {
    if (window_) window_->CloseHost();
    // Closing and then draining lets the close complete while sys_ still exists; members are
    // destroyed in reverse order, so window_ goes before tasks_ and sys_.
    sys_.RunUntilIdle();
  }

  // Reads the value back from the headless window found by its native id, so the test sees what
  // the host handed to the platform rather than the edit's own state.
  WinRect Reported() { return sys_.Find(window_->Native()->Id())->TextInputRect(); }
  // The edit's caret moved into window coordinates.
  static WinRect Expected(UIEditCtrl* edit) {
    UIRect origin;
    edit->WindowRect(&origin);
    // CaretRect is relative to the edit: with the edit's origin at (40,30) and a caret of
    // (2,4)-(3,24), the expected rectangle is (42,34)-(43,54).
    const UIRect r = edit->CaretRect();
    return WinRect{origin.left + r.left, origin.top + r.top, origin.left + r.right,
                   origin.top + r.bottom};
  }

  HeadlessWindowSystem sys_;
  // Declared after sys_ because it is built from sys_'s loop, so it is constructed after it and
  // destroyed before it.
  TaskWindow tasks_{sys_.Loop()};
  UIRefPtr<UIHostWnd> window_;
  UIEditCtrl* edit_ = nullptr;
  UIEditCtrl* other_ = nullptr;
};

TEST_F(TextInputSpotTest, NoTextControlFocused_Painted_ReportsNoCaret) {
  EXPECT_GT(window_->PaintCount(), 0);
  EXPECT_TRUE(Reported().IsEmpty());
}

TEST_F(TextInputSpotTest, EditFocused_Painted_ReportsItsCaretInsideIt) {
  edit_->RequestFocus();
  sys_.RunUntilIdle();
  const WinRect r = Reported();
  ASSERT_FALSE(r.IsEmpty());
  EXPECT_EQ(r, Expected(edit_));
  EXPECT_GE(r.left, 40);
  EXPECT_GE(r.top, 30);
  EXPECT_LE(r.bottom, 60);
}

TEST_F(TextInputSpotTest, EditFocused_TypeText_ReportedCaretMovesRight) {
  edit_->RequestFocus();
  sys_.RunUntilIdle();
  const WinRect before = Reported();
  // The edit must hold exactly this UTF-8 text before the caret comparisons below mean anything,
  // hence the ASSERT.
  sys_.TypeText("你好");
  sys_.RunUntilIdle();
  ASSERT_EQ(edit_->EditText(), "你好");
  const WinRect after = Reported();
  EXPECT_GT(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after, Expected(edit_));
}

TEST_F(TextInputSpotTest, FocusMovesToOtherEdit_Painted_ReportsOtherCaret) {
  edit_->RequestFocus();
  sys_.RunUntilIdle();
  // Moving focus alone must move the report to the second edit, which starts at y 70.
  other_->RequestFocus();
  sys_.RunUntilIdle();
  const WinRect r = Reported();
  EXPECT_EQ(r, Expected(other_));
  EXPECT_GE(r.top, 70);
}

TEST_F(TextInputSpotTest, EditFocused_OtherApplicationActivated_ReportsNoCaret) {
  edit_->RequestFocus();
  sys_.RunUntilIdle();
  ASSERT_FALSE(Reported().IsEmpty());
  // After activation leaves this application, the report must be empty even though nothing inside
  // the host changed focus.
  sys_.ActivateOtherApplication();
  sys_.RunUntilIdle();
  EXPECT_TRUE(Reported().IsEmpty());
}

}  // namespace
}  // namespace vr
