// The keyboard in host windows on the headless window system: Space and
// Enter press the focused button or box, Enter and Escape press a window's
// default and cancel buttons (message boxes included), and the focus mark
// shows after keys, on dark and light backgrounds, until the next click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/CaseName.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/controls/UIRadioBox.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/FocusMark.h"
#include "ui/host/UIHostWnd.h"
#include "ui/render/FrameworkLook.h"
#include "ui/resources/ResLoaderMgr.h"
#include "ui/resources/ResPack.h"

namespace vr {
namespace {

// A window that notes the ids of the events reaching it.
class NotedWnd : public UIHostWnd {
 public:
  using UIHostWnd::UIHostWnd;
  // Records each event as "name id", such as "click save" or "checkchanged check".
  int OnNotify(const UIEvent& event) override {
    noted.push_back(event.name + " " + event.id);
    return 1;
  }
  std::vector<std::string> noted;
};

template <typename T>
T* Add(UIControl* parent, T* child, const std::string& pos, const std::string& id) {
  parent->AddChild(child);
  child->SetAttribute("pos", pos);
  child->SetAttribute("id", id);
  return child;
}

class KeyboardTest : public ::testing::Test {
 protected:
  // The pack loader is registered globally before any window is built. The destructor closes the
  // window before unhooking it.
  KeyboardTest() : loader_(EmbeddedPack()) { SetResLoader(&loader_); }
  ~KeyboardTest() override {
    // Only Build creates w_, so tests that never call it have nothing to close.
    if (w_) w_->CloseHost();
    w_.reset();
    SetResLoader(nullptr);
  }
  // A window with a background of `back`, two buttons, a check box and two
  // radio boxes, in that reading order.
  void Build(const std::string& back = "#ffffffff") {
    // Tab order follows this reading order: 1 save, 2 other, 3 check, 4 radioA, 5 radioB, 6 combo,
    // 7 edit. The parameterised cases count their Tabs by it.
    w_.reset(new NotedWnd(sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(0, 0, 300, 200);
    ASSERT_TRUE(w_->CreateNative(params));
    Add(w_.get(), new UIControl(), "0,0,300,200", "bg")->SetAttribute("back", "clr:clr=" + back);
    save_ = Add(w_.get(), new UIButton(), "10,10,80,30", "save");
    other_ = Add(w_.get(), new UIButton(), "100,10,80,30", "other");
    check_ = Add(w_.get(), new UICheckBox(), "10,60,80,30", "check");
    radioA_ = Add(w_.get(), new UIRadioBox(), "10,100,80,30", "radioA");
    radioB_ = Add(w_.get(), new UIRadioBox(), "100,100,80,30", "radioB");
    combo_ = Add(w_.get(), new UIComboBox(), "10,140,120,30", "combo");
    combo_->SetAttribute("data", "不提醒|准时提醒|提前5分钟");
    // Three items, starting at the first, so the arrow test knows both ends.
    combo_->SetCurSel(0);
    edit_ = Add(w_.get(), new UIEditCtrl(), "150,140,120,50", "edit");
    edit_->SetAttribute("editstyle", "ES_MULTILINE|ES_WANTRETURN");
    // The "btnclose" id is what Escape presses when nothing is focused.
    close_ = Add(w_.get(), new UIButton(), "270,5,20,20", "btnclose");
    w_->ShowHost(true);
    sys_.RunUntilIdle();
  }
  // Press, release and settle, so each key is fully handled before the next.
  void Press(int key) {
    sys_.PressKey(key);
    sys_.ReleaseKey(key);
    sys_.RunUntilIdle();
  }
  void Tabs(int count) {
    for (int i = 0; i < count; ++i) Press(vk::kTab);
  }

  ResLoaderMgr loader_;
  HeadlessWindowSystem sys_;
  UIRefPtr<NotedWnd> w_;
  UIButton* save_ = nullptr;
  UIButton* other_ = nullptr;
  UICheckBox* check_ = nullptr;
  UIRadioBox* radioA_ = nullptr;
  UIRadioBox* radioB_ = nullptr;
  UIComboBox* combo_ = nullptr;
  UIEditCtrl* edit_ = nullptr;
  UIButton* close_ = nullptr;
};

struct PressCase {
  std::string name;
  // 2 reaches "other" and 3 the check box.
  int tabs;  // how many Tabs bring focus there (0: nothing focused)
  int key;
  bool markDefault;  // `save` carries default="true"
  // The events expected from the key alone, compared in order.
  std::vector<std::string> noted;
};

class KeyPressTest : public KeyboardTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(KeyPressTest, FocusAndMarks_Key_PressesTheRightButton) {
  const PressCase& c = GetParam();
  Build();
  // Set before the Tabs, and `noted` is cleared after them, so only the events caused by the key
  // are compared.
  if (c.markDefault) save_->SetAttribute("default", "true");
  Tabs(c.tabs);
  w_->noted.clear();
  Press(c.key);
  EXPECT_EQ(w_->noted, c.noted);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressTest,
    ::testing::Values(
        PressCase{"SpaceOnFocusedButton", 2, vk::kSpace, true, {"click other"}},
        PressCase{"EnterOnFocusedButton", 2, vk::kReturn, true, {"click other"}},
        PressCase{"EnterWithoutFocusPressesDefault", 0, vk::kReturn, true, {"click save"}},
        PressCase{"EnterOnCheckBoxPressesIt", 3, vk::kReturn, true, {"checkchanged check"}},
        PressCase{"EnterWithoutDefaultDoesNothing", 0, vk::kReturn, false, {}},
        PressCase{"EscapePressesClose", 0, vk::kEscape, true, {"click btnclose"}},
        PressCase{"SpaceWithoutFocusDoesNothing", 0, vk::kSpace, true, {}}),
    [](const ::testing::TestParamInfo<PressCase>& info) {
      return test::CaseName(info.param.name);
    });

TEST_F(KeyboardTest, Boxes_Space_TogglesCheckAndChecksOneRadio) {
  Build();
  Tabs(3);
  Press(vk::kSpace);
  EXPECT_TRUE(check_->IsChecked());
  Press(vk::kSpace);
  EXPECT_FALSE(check_->IsChecked());
  // After two Spaces on the check box, one Tab reaches radioA and another radioB. Checking radioB
  // unchecks radioA.
  Tabs(1);
  Press(vk::kSpace);
  Tabs(1);
  Press(vk::kSpace);
  EXPECT_FALSE(radioA_->IsChecked());
  EXPECT_TRUE(radioB_->IsChecked());
}

TEST_F(KeyboardTest, FocusedCombo_Arrows_StepTheSelectionWithinItsItems) {
  Build();
  Tabs(6);
  ASSERT_EQ(w_->GetFocusId(), combo_->Serial());
  w_->noted.clear();
  // The selection goes 0 to 0, 1, 2, 2, so only two changes are reported; Home then returns it to
  // 0.
  Press(vk::kUp);  // already first: nothing
  Press(vk::kDown);
  Press(vk::kEnd);
  Press(vk::kDown);  // already last: nothing
  EXPECT_EQ(combo_->GetCurSel(), 2);
  EXPECT_EQ(w_->noted,
            (std::vector<std::string>{"comboselectchanged combo", "comboselectchanged combo"}));
  Press(vk::kHome);
  EXPECT_EQ(combo_->GetCurSel(), 0);
}

// A Tab key arrives as a key and a character; the character must not land
// in the edit the key moved the focus to.
TEST_F(KeyboardTest, TabIntoEdit_KeyAndCharacter_EditStaysEmptyThenTakesText) {
  // Six Tabs focus the combo; the seventh Tab, sent with its character, moves the focus to the
  // edit.
  Build();
  Tabs(6);
  sys_.PressKey(vk::kTab);
  sys_.TypeText("\t");
  sys_.ReleaseKey(vk::kTab);
  sys_.RunUntilIdle();
  ASSERT_EQ(w_->GetFocusId(), edit_->Serial());
  EXPECT_EQ(edit_->EditText(), "");
  sys_.TypeText("a\tb");
  sys_.RunUntilIdle();
  // Once the edit has focus, a typed tab is text, since the edit wants returns and tabs here.
  EXPECT_EQ(edit_->EditText(), "a\tb");
}

TEST_F(KeyboardTest, HiddenDefault_Enter_IsNotPressed) {
  Build();
  save_->SetAttribute("default", "true");
  // A hidden default button is not pressed by Enter.
  save_->SetVisible(false, true);
  Press(vk::kReturn);
  EXPECT_TRUE(w_->noted.empty());
}

// The mark must stand out from both schemes' backgrounds.
class FocusMarkTest : public KeyboardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FocusMarkTest, Background_TabThenClick_MarkShowsThenGoes) {
  Build(GetParam());
  HeadlessWindow* hw = sys_.Find(w_->Native()->Id());
  // 95,25 lies between the two buttons (x 10..90 and 100..180), so it samples plain background.
  const uint32_t background = sys_.ScreenPixel(hw->Id(), 95, 25);
  UIRect r = FocusMarkBounds(*other_);
  // x is the left edge of the mark's bounds and y their vertical middle. `before` keeps what is
  // drawn there without a mark.
  const int x = r.left, y = (r.top + r.bottom) / 2;  // on the ring's outer line
  const uint32_t before = sys_.ScreenPixel(hw->Id(), x, y);
  Tabs(2);
  ASSERT_EQ(w_->GetFocusId(), other_->Serial());
  EXPECT_EQ(sys_.ScreenPixel(hw->Id(), x, y), Look().focus.ring);
  // The ring is drawn at the outer edge, with the halo 2 px inside it.
  EXPECT_EQ(sys_.ScreenPixel(hw->Id(), x + 2, y), Look().focus.halo);
  EXPECT_NE(Look().focus.ring, background);
  // A press anywhere ends the keyboard's cues.
  sys_.Click(WinPoint{150, 180});
  sys_.RunUntilIdle();
  EXPECT_FALSE(w_->ShowsFocusMark());
  EXPECT_EQ(sys_.ScreenPixel(hw->Id(), x, y), before);
}

// A dark and a light background.
INSTANTIATE_TEST_SUITE_P(Schemes, FocusMarkTest, ::testing::Values("#ff1e1e1e", "#fff4f4f4"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return test::CaseName(info.param);
                         });

struct BoxCase {
  std::string name;
  // Button captions separated by '|'.
  std::string captions;
  int key;
  // 1-based index of the button pressed, or -1 when the box closes without one.
  int result;
};

class MessageBoxKeyTest : public KeyboardTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxKeyTest, OpenBox_Key_EndsWithThatButton) {
  const BoxCase& c = GetParam();
  Build();
  bool pressed = false;
  sys_.SetIdleHook([&] {
    // Waits until a window other than w_ (the box) is active, then presses the key once. Returning
    // false means the hook did nothing.
    if (pressed || sys_.ActiveWindow() == w_->Native()->Id()) return false;
    pressed = true;
    sys_.PressKey(c.key);
    return true;
  });
  const int result = MsgBox(w_.get(), "确定要删除这条记录吗？", c.captions);
  sys_.SetIdleHook(nullptr);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxKeyTest,
    ::testing::Values(BoxCase{"EnterPressesLast", "取消|删除", vk::kReturn, 2},
                      BoxCase{"EscapePressesFirst", "取消|删除", vk::kEscape, 1},
                      BoxCase{"EscapeClosesSingle", "确定", vk::kEscape, -1},
                      BoxCase{"EnterPressesSingle", "确定", vk::kReturn, 1}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return test::CaseName(info.param.name); });

}  // namespace
}  // namespace vr
