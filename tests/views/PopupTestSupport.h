#pragma once
// What the tests of the views' pop-ups share: the grid's environment (data
// folder, settings, records, clock on 12 May 2021, resource pack), a
// headless window system with an owner window, clicks at controls, and
// answers to the message boxes the pop-ups ask.
#include <gtest/gtest.h>

#include <string>

#include "RiliTestSupport.h"
#include "app/theme/ThemeControls.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/host/UIHostWnd.h"
#include "views/ViewControls.h"

namespace vr::popup_test {

class PopupTest : public ::testing::Test {
 protected:
  static constexpr WinRect kOwnerBounds = {600, 100, 600 + 647, 100 + 552};

  explicit PopupTest(const std::string& cfg = "") : env_(cfg) {
    // The layout documents' element names: the framework's, the themed
    // controls' and the views' own.
    RegisterThemeControls();
    RegisterViewControls();
  }
  ~PopupTest() override {
    sys_.SetIdleHook(nullptr);
    if (owner_) owner_->CloseHost();
    owner_.reset();
  }

  // The owner window: a plain host at `bounds`, shown.
  UIHostWnd* MakeOwner(WinRect bounds = kOwnerBounds) {
    owner_.reset(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = bounds;
    EXPECT_TRUE(owner_->CreateNative(params));
    owner_->ShowHost(true);
    sys_.RunUntilIdle();
    return owner_.get();
  }

  // Clicks the centre of `control` through the window system.
  void ClickAt(UIControl* control) {
    ASSERT_NE(control, nullptr);
    UIPoint origin;
    control->ScreenOrigin(&origin);
    sys_.Click({origin.x + control->Width() / 2, origin.y + control->Height() / 2});
    sys_.RunUntilIdle();
  }

  // Answers every message box that opens with the button at `position`
  // (1-based); counts the boxes and keeps their texts.
  void AnswerBoxes(int position) {
    sys_.SetIdleHook([this, position] {
      HeadlessWindow* top = sys_.Find(sys_.ActiveWindow());
      auto* box = top ? dynamic_cast<UIMessageBox*>(&top->Handler()) : nullptr;
      if (!box || !top->IsVisible()) return false;
      UIControl* text = box->FindById("msgbox_text");
      boxTexts_.push_back(text ? text->Text() : "");
      box->Buttons().at(position - 1)->FireEvent("click");
      return true;
    });
  }

  rili_test::RiliEnv env_;
  HeadlessWindowSystem sys_;
  UIRefPtr<UIHostWnd> owner_;
  std::vector<std::string> boxTexts_;
};

}  // namespace vr::popup_test
