#pragma once
// What the tests of the views' pop-ups share: the grid's environment (data
// folder, settings, records, clock on 12 May 2021, resource pack), a
// headless window system with an owner window, clicks at controls, and
// answers to the message boxes the pop-ups ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

  // The message box on top, if one is running. Found by stacking, not
  // activation: a box opened right after another one closed shows before
  // the owner's queued activation is handled.
  UIMessageBox* TopBox() {
    const std::vector<uint64_t> order = sys_.StackingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      auto* box = dynamic_cast<UIMessageBox*>(&sys_.Find(*it)->Handler());
      if (box && box->ModalRunning()) return box;
    }
    return nullptr;
  }
  // Answers every message box that opens with the button at `position`
  // (1-based; its last button when it has fewer, as a one-button notice);
  // counts the boxes and keeps their texts.
  void AnswerBoxes(int position) {
    sys_.SetIdleHook([this, position] {
      UIMessageBox* box = TopBox();
      if (!box || box->Buttons().empty()) return false;
      UIControl* text = box->FindById("msgbox_text");
      boxTexts_.push_back(text ? text->Text() : "");
      const size_t count = box->Buttons().size();
      box->Buttons()[std::min(count, static_cast<size_t>(position)) - 1]->FireEvent("click");
      return true;
    });
  }

  rili_test::RiliEnv env_;
  HeadlessWindowSystem sys_;
  UIRefPtr<UIHostWnd> owner_;
  std::vector<std::string> boxTexts_;
};

}  // namespace vr::popup_test
