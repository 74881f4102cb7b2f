// Combo boxes with their drop-down list, skinned pop-up menus and the
// message box on the headless window system.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/CaseName.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIComboBoxItem.h"
#include "ui/controls/UIComboListWidget.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/UIHostWnd.h"
#include "ui/menu/MenuLoader.h"
#include "ui/render/FrameworkLook.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

// A headless window system holds one owner host at (100, 100), 400 by 300. Combos, edits and menus
// open from this host, and idle-turn scripts drive menu and message-box loops that would otherwise
// wait for input.
class PopupTest : public ::testing::Test {
 protected:
  // Factories and the resource loader must be in place before the host is created. RunUntilIdle
  // lets the show take effect before a test starts.
  PopupTest() : loader_(EmbeddedPack()) {
    RegisterBuiltinFactories();
    SetResLoader(&loader_);
    owner_.reset(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(100, 100, 400, 300);
    EXPECT_TRUE(owner_->CreateNative(params));
    owner_->ShowHost(true);
    sys_.RunUntilIdle();
  }
  ~PopupTest() override {
    // The idle hook captures this and steps_, so it is cleared before the host closes, and no
    // leftover step can run during teardown.
    sys_.SetIdleHook(nullptr);
    owner_->CloseHost();
    owner_.reset();
    SetResLoader(nullptr);
  }
  // x and y are relative to the owner's client area. An empty data string leaves the combo with no
  // items. The listener counts only "comboselectchanged" events into changes_, which it receives
  // as its void* context.
  UIComboBox* AddCombo(const std::string& data, int x = 10, int y = 10) {
    auto* combo = new UIComboBox();
    owner_->AddChild(combo);
    combo->SetAttribute("pos", std::to_string(x) + "," + std::to_string(y) + ",150,28");
    if (!data.empty()) combo->SetAttribute("data", data);
    combo->AddListener(&changes_, [](void* counter, const UIEvent& e) {
      if (e.name == "comboselectchanged") ++*static_cast<int*>(counter);
    });
    return combo;
  }
  // Runs `steps` one per idle turn; the last one must end the loop under test.
  void Script(std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    // The hook runs one step per idle turn and returns true while steps remain. Steps capture by
    // reference, so everything they use must outlive the loop they drive.
    sys_.SetIdleHook([this] {
      if (next_ >= steps_.size()) return false;
      steps_[next_++]();
      return true;
    });
  }

  // Declared before owner_, so it is built first and destroyed after the host.
  HeadlessWindowSystem sys_;
  ResLoaderMgr loader_;
  UIRefPtr<UIHostWnd> owner_;
  int changes_ = 0;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

// --- Combo box ---------------------------------------------------------------------

TEST_F(PopupTest, ComboWithItems_DataAttribute_SelectsFirst) {
  // The data attribute is split at "|" into three items, and the first becomes current.
  UIComboBox* combo = AddCombo("北京|上海|广州");
  EXPECT_EQ(combo->Items().size(), 3u);
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(combo->Text(), "北京");
}

struct DropCase {
  int items;
  int height;
};
class ComboDropHeight : public PopupTest, public ::testing::WithParamInterface<DropCase> {};
TEST_P(ComboDropHeight, Items_GetDropHeight_RowsPlusBorder) {
  UIComboBox* combo = AddCombo("");
  for (int i = 0; i < GetParam().items; ++i) combo->AddItem("x");
  EXPECT_EQ(combo->GetDropHeight(), GetParam().height);
}
// Rows are 28 high plus a 2-pixel border above and below. One row gives 32, and no rows still
// gives 32. Three rows give 3 × 28 + 4 = 88, and eight give 228. Twenty also give 228, so the list
// stops growing at eight rows.
INSTANTIATE_TEST_SUITE_P(Cases, ComboDropHeight,
                         ::testing::Values(DropCase{0, 32}, DropCase{1, 32}, DropCase{3, 88},
                                           DropCase{8, 228}, DropCase{20, 228}),
                         [](const auto& info) {
                           return test::CaseName("items", info.param.items);
                         });

TEST_F(PopupTest, ComboOpen_ClickOtherRow_SelectsAndRaisesEvent) {
  UIComboBox* combo = AddCombo("北京|上海|广州");
  // Owner x 100 plus combo x 10 plus 140 lands near the right end of the 150-wide combo. The y of
  // 120 is inside its 28-pixel height.
  sys_.Click(WinPoint{100 + 10 + 140, 100 + 20});  // the arrow zone
  sys_.RunUntilIdle();
  ASSERT_NE(combo->Popup(), nullptr);
  NativeWindow* pop = combo->Popup()->Native();
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(pop->IsVisible());
  // The list starts at the combo's screen position: x 100 + 10 = 110, and y 100 + 10 + 28 = 138,
  // just below the combo. It takes the combo's width and is 88 high for three rows.
  EXPECT_EQ(pop->Bounds(), WinRect::FromXYWH(110, 138, 150, 88));
  // 138 + 2 + 56 + 10 = 206 falls inside the third row, which spans 196 to 224.
  sys_.Click(WinPoint{130, 138 + 2 + 28 * 2 + 10});  // third row
  sys_.RunUntilIdle();
  EXPECT_FALSE(pop->IsVisible());
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(combo->Text(), "广州");
  EXPECT_EQ(changes_, 1);
}

TEST_F(PopupTest, ComboOpen_ClickSelectedRow_ClosesWithoutEvent) {
  UIComboBox* combo = AddCombo("a|b");
  combo->DropDown();
  sys_.RunUntilIdle();
  // The y of 150 lands in row 0, which is already the selection, so the list closes and no change
  // event is sent.
  sys_.Click(WinPoint{130, 138 + 2 + 10});
  sys_.RunUntilIdle();
  EXPECT_FALSE(combo->Popup()->Native()->IsVisible());
  EXPECT_EQ(changes_, 0);
}

TEST_F(PopupTest, ComboOpen_Escape_HidesWithoutChange) {
  UIComboBox* combo = AddCombo("a|b|c");
  combo->DropDown();
  sys_.RunUntilIdle();
  sys_.PressKey(vk::kEscape);
  sys_.ReleaseKey(vk::kEscape);
  sys_.RunUntilIdle();
  EXPECT_FALSE(combo->Popup()->Native()->IsVisible());
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(changes_, 0);
}

TEST_F(PopupTest, ComboNearScreenBottom_DropDown_OpensAbove) {
  // With the owner at y 700 and 90 high, the combo sits at y 740 to 768.
  owner_->Native()->SetBounds(WinRect::FromXYWH(100, 700, 400, 90));
  sys_.RunUntilIdle();
  UIComboBox* combo = AddCombo("a|b|c", 10, 40);
  combo->DropDown();
  sys_.RunUntilIdle();
  // The 88-high list ends exactly at the combo's top: 740 - 88 = 652.
  EXPECT_EQ(combo->Popup()->Native()->Bounds(), WinRect::FromXYWH(110, 740 - 88, 150, 88));
}

TEST_F(PopupTest, ComboWithoutItems_DropDownAndClick_NoCrashNoEvent) {
  UIComboBox* combo = AddCombo("");
  combo->DropDown();
  sys_.RunUntilIdle();
  ASSERT_NE(combo->Popup(), nullptr);
  EXPECT_EQ(combo->Popup()->Native()->Bounds().Height(), 32);
  // The click lands inside the empty 32-high list, which spans 138 to 170, and must not select a
  // row.
  sys_.Click(WinPoint{130, 150});
  sys_.RunUntilIdle();
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_EQ(changes_, 0);
}

TEST_F(PopupTest, ComboRows_Colours_FollowIndexHoverAndSelection) {
  UIComboBox* combo = AddCombo("a|b|c");
  // Rows are built directly from the combo and an index. Index 2 is an even row, index 1 an odd
  // row, and index 0 is the current selection.
  UIRefPtr<UIComboBoxItem> even(new UIComboBoxItem(combo, 2));
  UIRefPtr<UIComboBoxItem> odd(new UIComboBoxItem(combo, 1));
  UIRefPtr<UIComboBoxItem> selected(new UIComboBoxItem(combo, 0));
  EXPECT_EQ(even->BackgroundColour(), 0u);
  EXPECT_EQ(odd->BackgroundColour(), Look().comboItem.oddRow);
  // The selection colour wins over the even-row rule for index 0.
  EXPECT_EQ(selected->BackgroundColour(), Look().comboItem.selected);
}

// --- Menus ---------------------------------------------------------------------------

TEST_F(PopupTest, MenuDocument_Build_ReadsItemsSeparatorsAndSubMenus) {
  // The gallery document holds 7 items, with separators at 2 and a two-item sub-menu at 3.
  // CheckItem and FindById reach 202 inside that sub-menu.
  UIRefPtr<SkinMenu> menu = MenuLoader::BuildFromPack("xml\\gallerymenu.xml");
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->Items().size(), 7u);
  EXPECT_EQ(menu->Items()[0].id, 101);
  EXPECT_EQ(menu->Items()[2].type, SkinMenuItem::Type::kSeparator);
  ASSERT_EQ(menu->Items()[3].type, SkinMenuItem::Type::kSubMenu);
  EXPECT_EQ(menu->Items()[3].sub->Items().size(), 2u);
  EXPECT_TRUE(menu->CheckItem(202, true));
  EXPECT_TRUE(menu->FindById(202)->state & SkinMenuItem::kChecked);
}

TEST_F(PopupTest, BrokenDocuments_TrackSkinMenu_ReturnMinusOne) {
  MenuLoader loader;
  // A missing document ends tracking with -1. Build returns null both for broken XML and for a
  // root that is not a menu.
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), 150, 150, "xml\\absent.xml"), -1);
  EXPECT_FALSE(MenuLoader::Build("<menu><menu"));
  EXPECT_FALSE(MenuLoader::Build("<other/>"));
}

TEST_F(PopupTest, MenuWithoutItems_Track_ReturnsZeroAtOnce) {
  UIRefPtr<SkinMenu> menu = MenuLoader::Build("<menu/>");
  ASSERT_TRUE(menu);
  MenuLoader loader;
  // An empty menu returns 0, the same value as a cancelled menu.
  EXPECT_EQ(loader.TrackMenu(owner_.get(), 150, 150, *menu), 0);
}

// Item y positions of the gallery menu at (200, 200): items from y 10, 24 high,
// separators 9 high.
constexpr int kMenuX = 200, kMenuY = 200;
// Item tops run 10, 34 and then the separator at 58, then 67, 91, the separator at 115, and 124.
// The offset is 12 into a 24-high item and 4 into a 9-high separator. For example, item 1 gives
// 200 + 34 + 12 = 246.
int ItemCentreY(int index) {
  const int tops[] = {10, 34, 58, 67, 91, 115, 124};
  return kMenuY + tops[index] + (index == 2 || index == 5 ? 4 : 12);
}

TEST_F(PopupTest, MenuOpen_MouseClickOnCommand_ReturnsItsId) {
  MenuLoader loader;
  Script({[&] { sys_.Click(WinPoint{kMenuX + 40, ItemCentreY(1)}); }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 102);
}

TEST_F(PopupTest, MenuOpen_HoverSubMenuAndClickItsItem_ReturnsSubItemId) {
  MenuLoader loader;
  Script({[&] {
            sys_.MoveMouse(WinPoint{kMenuX + 40, ItemCentreY(3)});
          },
          [&] {
            // The sub-menu opened right of the top menu, its first item level
            // with the hovered one: walk right until another window answers.
            const uint64_t top = sys_.WindowAt(WinPoint{kMenuX + 40, ItemCentreY(3)});
            // The sub-menu's first item is level with the hovered one, so its second item is 24
            // lower.
            const int y = ItemCentreY(3) + 24;  // the sub-menu's second item
            int x = kMenuX + 40;
            while (x < kMenuX + 600 && sys_.WindowAt(WinPoint{x, y}) == top) x += 4;
            sys_.Click(WinPoint{x + 30, y});
          }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 202);
}

TEST_F(PopupTest, MenuOpen_KeyboardDownDownEnter_ReturnsSecondCommand) {
  MenuLoader loader;
  // The first Down highlights the first command and the second Down moves to the second; Return
  // then chooses it.
  Script({[&] { sys_.PressKey(vk::kDown); }, [&] { sys_.PressKey(vk::kDown); },
          [&] { sys_.PressKey(vk::kReturn); }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 102);
}

TEST_F(PopupTest, MenuOpen_KeyboardIntoSubMenu_ReturnsSubItem) {
  MenuLoader loader;
  // Down x3 skips the separator: new, lock, theme; Right opens it on its
  // first item; Down, Enter pick the second.
  Script({[&] { sys_.PressKey(vk::kDown); }, [&] { sys_.PressKey(vk::kDown); },
          [&] { sys_.PressKey(vk::kDown); }, [&] { sys_.PressKey(vk::kRight); },
          [&] { sys_.PressKey(vk::kDown); }, [&] { sys_.PressKey(vk::kReturn); }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 202);
}

TEST_F(PopupTest, MenuOpen_MnemonicLetter_ChoosesItem) {
  MenuLoader loader;
  // S belongs to one item only, so the key chooses item 103 without Return.
  Script({[&] { sys_.PressKey('S'); }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 103);
}

// Text an input method commits is not a key: it chooses nothing, so a
// Chinese composition can never pick an item by its first letter.
TEST_F(PopupTest, MenuOpen_CommittedText_ChoosesNothing) {
  MenuLoader loader;
  // Committed text "s" and "设" pick nothing. Escape then ends the menu, and the result of 0 shows
  // that no item was chosen.
  Script({[&] { sys_.TypeText("s"); }, [&] { sys_.TypeText("设"); },
          [&] { sys_.PressKey(vk::kEscape); }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 0);
}

// Two items share a letter: the key moves between them, Enter chooses.
TEST_F(PopupTest, MenuOpen_SharedMnemonic_CyclesThenEnterChooses) {
  // In XML, "&amp;" is a literal "&". Letters are compared in lower case, so A and a are shared by
  // items 1 and 3, while B stands alone.
  UIRefPtr<SkinMenu> menu = MenuLoader::Build(
      "<menu><menu id='1' txt='甲(&amp;A)'/><menu id='2' txt='乙(&amp;B)'/>"
      "<menu id='3' txt='丙(&amp;a)'/></menu>");
  ASSERT_TRUE(menu);
  MenuLoader loader;
  // A shared letter only moves the highlight, so Return is needed to choose.
  Script({[&] { sys_.PressKey('A'); }, [&] { sys_.PressKey('A'); }, [&] { sys_.PressKey('A'); },
          [&] { sys_.PressKey(vk::kReturn); }});
  EXPECT_EQ(loader.TrackMenu(owner_.get(), kMenuX, kMenuY, *menu), 1);  // 1, 3, then 1 again
}

TEST_F(PopupTest, MenuOpen_EscapeOrClickOutside_ReturnsZero) {
  MenuLoader loader;
  Script({[&] { sys_.PressKey(vk::kEscape); }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 0);
  // Script resets next_, so a second script can drive a second tracking call. The point (5, 5)
  // lies outside both the owner and the menu.
  Script({[&] { sys_.Click(WinPoint{5, 5}); }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 0);
}

TEST_F(PopupTest, DisabledItem_CallbackDisables_ClickReturnsNothingUntilEscape) {
  MenuLoader loader;
  // The callback gets the built menu before tracking starts. With 102 disabled, the click does not
  // end the loop, so Escape is needed, and the result is 0.
  loader.SetCallback([](SkinMenu& menu) { menu.EnableItem(102, false); });
  Script({[&] {
            sys_.Click(WinPoint{kMenuX + 40, ItemCentreY(1)});
          },
          [&] { sys_.PressKey(vk::kEscape); }});
  EXPECT_EQ(loader.TrackSkinMenu(owner_.get(), kMenuX, kMenuY, "xml\\gallerymenu.xml"), 0);
}

// --- Message box ---------------------------------------------------------------------

TEST_F(PopupTest, ShortTextTwoCaptions_ComputeSize_MinimumsApply) {
  UIRefPtr<UIMessageBox> box(
      new UIMessageBox(sys_, "Vesko日历", "确定要删除这条记录吗？", "", {"取消", "删除"}));
  // The text and captions are short, so the width and height expected here are the box's minimum
  // size.
  const UISize size = box->ComputeSize();
  EXPECT_EQ(size.cx, 370);
  EXPECT_EQ(size.cy, 220);
}

TEST(SplitCaptionsTest, Texts_Split_AtBars) {
  EXPECT_EQ(SplitCaptions("取消|确定"), (std::vector<std::string>{"取消", "确定"}));
  EXPECT_EQ(SplitCaptions(""), std::vector<std::string>{});
  // An empty string gives no captions, and an empty text between two bars stays as an empty
  // caption.
  EXPECT_EQ(SplitCaptions("a||b"), (std::vector<std::string>{"a", "", "b"}));
}

struct BoxCase {
  std::string captions;
  int clickButton;  // 1-based; 0 = the close button
  int expected;
};
class MessageBoxResult : public PopupTest, public ::testing::WithParamInterface<BoxCase> {};
TEST_P(MessageBoxResult, ButtonClicked_MsgBoxWarn_ReturnsPosition) {
  const BoxCase c = GetParam();
  // This step runs inside MsgBoxWarn's loop, after the box has opened.
  Script({[&] {
    // The box is the active window while its loop runs.
    const uint64_t box = sys_.ActiveWindow();
    ASSERT_NE(box, owner_->Native()->Id());
    const WinRect r = sys_.Find(box)->Bounds();
    WinPoint target{r.right - 20, r.top + 20};  // the close button
    if (c.clickButton > 0) {
      const int n = static_cast<int>(SplitCaptions(c.captions).size());
      // Buttons are 140 wide. The row, 140 × n plus 20, is centred in the box and then shifted by
      // 20. The target is 60 into the chosen button and 40 above the box's bottom.
      const int x0 = (r.Width() - 140 * n - 20) / 2 + 20;
      target = WinPoint{r.left + x0 + 140 * (c.clickButton - 1) + 60, r.bottom - 40};
    }
    sys_.Click(target);
  }});
  // The result is the 1-based position of the clicked button, or -1 when the box is closed.
  EXPECT_EQ(MsgBoxWarn(owner_.get(), "确定要删除这条记录吗？", c.captions), c.expected);
  // The owner's input must be enabled again once the box returns.
  EXPECT_TRUE(owner_->InputEnabled());
}
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxResult,
    ::testing::Values(BoxCase{"取消|删除", 1, 1}, BoxCase{"取消|删除", 2, 2},
                      BoxCase{"取消|删除", 0, -1}, BoxCase{"确定", 1, 1}, BoxCase{"", 0, -1}),
    [](const auto& info) {
      const std::string& captions = info.param.captions;
      // The button count is the number of bars plus one, and an empty caption string counts as no
      // buttons.
      const long buttons =
          captions.empty() ? 0 : std::count(captions.begin(), captions.end(), '|') + 1;
      return test::CaseName("buttons", buttons) + "_" +
             (info.param.clickButton == 0 ? "close"
                                          : test::CaseName("click", info.param.clickButton));
    });

TEST_F(PopupTest, EditRightClick_CutFromMenu_MovesSelectionToClipboard) {
  auto* edit = new UIEditCtrl();
  owner_->AddChild(edit);
  edit->SetAttribute("pos", "10,10,200,28");
  // The text is committed and then fully selected, so Cut is available on the context menu.
  edit->CommitComposition("剪切测试");
  edit->SelectAll();
  // The clipboard is filled first, so reading the edit's text back proves that the cut wrote to
  // it.
  ProcessClipboard().SetText("before");
  // The script is set before the right-click because the context menu's own loop runs the idle
  // hook that presses T.
  Script({[&] { sys_.PressKey('T'); }});  // 剪切(&T)
  // The point (150, 120) falls inside the edit, which covers x 110 to 310 and y 110 to 138 on the
  // screen.
  sys_.Click(WinPoint{100 + 50, 100 + 20}, MouseButton::kRight);
  sys_.RunUntilIdle();
  EXPECT_EQ(edit->EditText(), "");
  EXPECT_EQ(ProcessClipboard().GetText().value_or(""), "剪切测试");
}

TEST_F(PopupTest, EditRightClick_SelectAllFromMenu_SelectsTheText) {
  auto* edit = new UIEditCtrl();
  owner_->AddChild(edit);
  edit->SetAttribute("pos", "10,10,200,28");
  edit->CommitComposition("abc");
  // Nothing is selected yet, so the A from the menu must be the step that selects the text.
  ASSERT_FALSE(edit->CanCut());           // nothing selected yet
  Script({[&] { sys_.PressKey('A'); }});  // 全选(&A)
  sys_.Click(WinPoint{100 + 50, 100 + 20}, MouseButton::kRight);
  sys_.RunUntilIdle();
  EXPECT_EQ(edit->EditText(), "abc");
  EXPECT_TRUE(edit->CanCut());
}

}  // namespace
}  // namespace vr
