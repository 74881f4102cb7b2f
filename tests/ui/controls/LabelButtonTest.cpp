/*
 * Tests UILabel text layout and painting, and UIButton state images, state choice, mouse handling
 * and group selection. Each test works through a control added to the fixture's headless host.
 * Controls are set up by attributes and driven by messages sent straight to them. Results are
 * checked through the control's getters, the host's rendered pixels, its capture and focus ids,
 * and the events it recorded. State images come from the pack's strips, whose frame i is painted
 * kLooks[i], so a pixel's colour shows which frame was drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UILabel.h"
#include "ui/controls/UILink.h"
#include "ui/render/UIRenderImg.h"
#include "ui/render/UIRenderText.h"

namespace vr::controls_test {
namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// --- Label -----------------------------------------------------------------------

struct TextRectCase {
  const char* name;
  Attrs attrs;
  UIRect expected;
};

class LabelTextRect : public ControlFixture, public ::testing::WithParamInterface<TextRectCase> {};

// The case attributes are applied after pos, so every case starts from a 100 x 30 label.
TEST_P(LabelTextRect, Insets_TextRect_ShrinksAndNeverInverts) {
  auto* label = Add<UILabel>({{"pos", "0,0,100,30"}});
  for (const auto& [k, v] : GetParam().attrs) label->SetAttribute(k, v);
  UIRect r;
  // TextRect fills r as left, top, right, bottom.
  label->TextRect(&r);
  EXPECT_EQ(r, GetParam().expected);
}

// xstart and the inset's left add up, so 10 + 2 = 12, and the right edge becomes 100 - 4 = 96.
// When the sides cross, right (100 - 40 = 60) is pulled up to left (80). Likewise bottom (30 - 20
// = 10) is pulled up to top (20).
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelTextRect,
    ::testing::Values(
        TextRectCase{"plain", {}, {0, 0, 100, 30}},
        TextRectCase{"xstart_xend", {{"xstart", "10"}, {"xend", "5"}}, {10, 0, 95, 30}},
        TextRectCase{"inset_adds", {{"xstart", "10"}, {"inset", "2,3,4,5"}}, {12, 3, 96, 25}},
        TextRectCase{"crossed_clamped",
                     {{"xstart", "80"}, {"xend", "40"}, {"inset", "0,20,0,20"}},
                     {80, 20, 80, 20}},
        TextRectCase{
            "txtattr_inset", {{"txtattr", "inset=1,1,1,1|clr=#ff112233"}}, {1, 1, 99, 29}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlFixture, Label_TextAttributes_ReachTheTextRendererAndTheMap) {
  // clr sets the normal colour, clr3 inside txtattr sets the disabled one, and font reaches the
  // hover state too.
  auto* label = Add<UILabel>({{"clr", "#ff102030"},
                              {"font", "16B"},
                              {"horz", "2"},
                              {"multi", "1"},
                              {"txtattr", "clr3=#ff445566|vert=0"}});
  UIRenderText* text = label->TextRender();
  EXPECT_EQ(text->Colour(UIRender::kNormal), 0xFF102030u);
  EXPECT_EQ(text->Colour(UIRender::kDisabled), 0xFF445566u);
  EXPECT_EQ(text->Font(UIRender::kHover), "16B");
  EXPECT_EQ(text->HorzAlign(), 2);
  EXPECT_EQ(text->VertAlign(), 0);
  EXPECT_FALSE(text->SingleLine());
  // GetAttribute returns the raw strings unchanged.
  EXPECT_EQ(label->GetAttribute("clr"), "#ff102030");
  EXPECT_EQ(label->GetAttribute("txtattr"), "clr3=#ff445566|vert=0");
}

TEST_F(ControlFixture, NewLabel_Defaults_SingleLineCentredBlack) {
  auto* label = Add<UILabel>({});
  EXPECT_TRUE(label->TextRender()->SingleLine());
  EXPECT_EQ(label->TextRender()->VertAlign(), 1);
  EXPECT_EQ(label->TextRender()->HorzAlign(), 0);
  EXPECT_EQ(label->TextRender()->Colour(UIRender::kNormal), 0xFF000000u);
  EXPECT_EQ(label->TextRender()->Colour(UIRender::kDisabled), 0xFF3C3C3Cu);
  EXPECT_FALSE(label->IsFocusable());
}

TEST_F(ControlFixture, Label_Paint_DrawsBackThenTextInsideTextRect) {
  // A white back with black bold text starting at xstart 60.
  auto* label = Add<UILabel>({{"pos", "0,0,120,30"},
                              {"back", "clr:clr=#ffffffff"},
                              {"clr", "#ff000000"},
                              {"font", "20B"},
                              {"xstart", "60"},
                              {"txt", "字字"}});
  ASSERT_NE(label, nullptr);
  host_->RenderAll();
  int darkLeft = 0;
  int darkRight = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      // The low byte is blue, which is 0xFF on the white back, so only text ink counts as dark.
      const bool dark = (host_->PixelAt(x, y) & 0xFF) < 0x80;
      (x < 60 ? darkLeft : darkRight) += dark ? 1 : 0;
    }
  }
  EXPECT_EQ(darkLeft, 0);  // nothing left of xstart
  // More than 20 dark pixels shows that text was drawn to the right of 60.
  EXPECT_GT(darkRight, 20);
  EXPECT_EQ(host_->PixelAt(5, 5), kWhite);
}

// --- Button state images ------------------------------------------------------------

TEST_F(ControlFixture, Btn96Wide_Load_FourTwentyFourPixelFrames) {
  // A 96 x 20 strip splits into four 24 x 20 frames, and the Src of frame i starts at x = 24 * i.
  auto* b = Add<UIButton>({{"btn", "img\\strip96.png"}});
  for (int i = 0; i < 4; ++i) {
    auto* frame = dynamic_cast<UIRenderImg*>(b->StateImages().At(i));
    ASSERT_NE(frame, nullptr) << i;
    EXPECT_EQ(frame->Src(), UIRect::FromXYWH(24 * i, 0, 24, 20)) << i;
    EXPECT_EQ(frame->Type(), 0);
  }
}

TEST_F(ControlFixture, Vbtn_Load_FourStackedBands) {
  // The 20 x 40 stacked strip splits along y into bands 10 rows high.
  auto* b = Add<UIButton>({{"vbtn", "img\\vstrip.png"}});
  for (int i = 0; i < 4; ++i) {
    auto* frame = dynamic_cast<UIRenderImg*>(b->StateImages().At(i));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Src(), UIRect::FromXYWH(0, 10 * i, 20, 10)) << i;
  }
}

TEST_F(ControlFixture, MissingBtnImage_Load_EmptiesAllFour) {
  // The second btn names a missing file, which clears all four frames instead of keeping the
  // strip.
  auto* b = Add<UIButton>({{"btn", "img\\strip96.png"}, {"btn", "img\\nothing.png"}});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b->StateImages().At(i), nullptr);
  EXPECT_EQ(b->GetStateImage(2), nullptr);
}

struct StateCase {
  const char* name;
  bool enabled;
  bool select;
  // Which of hover and pressed the test brings about by sending messages.
  uint32_t stateBits;
  int expectedIndex;
};

class ButtonStateIndex : public ControlFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ButtonStateIndex, Flags_Render_ShowsFrameOfStateIndex) {
  const StateCase& tc = GetParam();
  // The 24 x 20 control shows exactly one frame, so the colour at its centre tells the frame
  // index.
  auto* b = Add<UIButton>({{"pos", "0,0,24,20"}, {"btn", "img\\strip96.png"}});
  if (!tc.enabled) b->SetAttribute("enable", "false");
  if (tc.select) b->SetAttribute("select", "true");
  // Hover comes from a hover message and pressed from a button-down.
  if (tc.stateBits & UIControl::kStateHover) b->SendMsg(uimsg::kMouseHover, 0, 0);
  if (tc.stateBits & UIControl::kStatePressed) Down(b, 5, 5);
  EXPECT_EQ(b->StateIndex(), tc.expectedIndex);
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(12, 10), kLooks[tc.expectedIndex]);
}

// Pressed outranks hover, and selected gives the pressed frame 2. Disabled gives frame 3 even when
// the button is also selected and hovered.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonStateIndex,
    ::testing::Values(StateCase{"normal", true, false, 0, 0},
                      StateCase{"hover", true, false, UIControl::kStateHover, 1},
                      StateCase{"pressed", true, false, UIControl::kStatePressed, 2},
                      StateCase{"hover_and_pressed", true, false,
                                UIControl::kStateHover | UIControl::kStatePressed, 2},
                      StateCase{"selected", true, true, 0, 2},
                      StateCase{"disabled_wins", false, true, UIControl::kStateHover, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlFixture, StateDescriptors_Replace_OneLookEachAndFallBackToNormal) {
  // bkn is the normal look and bkp the pressed one; no hover look is given.
  auto* b = Add<UIButton>(
      {{"pos", "0,0,30,20"}, {"bkn", "clr:clr=#ffff0000"}, {"bkp", "clr:clr=#ff0000ff"}});
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(3, 3), kRed);
  b->SendMsg(uimsg::kMouseHover, 0, 0);  // no hover look: the normal one
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(3, 3), kRed);
  Down(b, 3, 3);
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(3, 3), kBlue);
}

TEST_F(ControlFixture, Backrect_Render_StateImageOnlyInsideIt) {
  // The state image is clipped to backrect; frame 0 of the strip is red.
  Add<UIButton>({{"pos", "0,0,60,30"}, {"btn", "img\\strip96.png"}, {"backrect", "10,5,20,10"}});
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(15, 10), kRed);
  EXPECT_EQ(host_->PixelAt(5, 10), 0u);
  EXPECT_EQ(host_->PixelAt(40, 10), 0u);
}

TEST_F(ControlFixture, TranslucentBack_PaintButton_BlendedTwice) {
  Add<UIButton>({{"pos", "0,0,20,20"}, {"back", "clr:clr=#80000000"}});
  host_->RenderAll();
  // Alpha 0x80 over itself: 1 - (1 - 0.5)^2 = 0.75.
  const uint32_t alpha = host_->PixelAt(5, 5) >> 24;
  // 0.75 of 255 is 191.25, so allowing 2 either side of 0xC0 covers the rounding of the two
  // blends.
  EXPECT_NEAR(static_cast<int>(alpha), 0xC0, 2);
}

TEST_F(ControlFixture, NewButton_Defaults_FocusableWithHandCursor) {
  auto* b = Add<UIButton>({});
  EXPECT_TRUE(b->IsFocusable());
  EXPECT_EQ(b->Cursor(), uicursor::kHand);
  EXPECT_STREQ(b->ClassName(), "UIButton");
}

// --- Button mouse handling --------------------------------------------------------------

struct PressCase {
  const char* name;
  std::vector<std::pair<int, int>> moves;  // pointer moves while held
  std::pair<int, int> release;
  int expectedClicks;
};

class ButtonPress : public ControlFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, PressMoveRelease_Click_OnlyWhenReleasedInside) {
  const PressCase& tc = GetParam();
  // The button covers x 10..59 and y 10..29.
  auto* b = Add<UIButton>({{"pos", "10,10,50,20"}, {"id", "btnx"}});
  Down(b, 20, 15);
  // A press captures the mouse for this control and sets the pressed bit; the release must clear
  // both, whatever the outcome.
  EXPECT_EQ(host_->GetCaptureId(), b->Serial());
  EXPECT_TRUE(b->State() & UIControl::kStatePressed);
  for (const auto& [x, y] : tc.moves) Move(b, x, y);
  Up(b, tc.release.first, tc.release.second);
  // A click is posted only if the release point lies inside the button.
  EXPECT_EQ(CountEvents("click"), tc.expectedClicks);
  EXPECT_EQ(host_->GetCaptureId(), 0);
  EXPECT_FALSE(b->State() & UIControl::kStatePressed);
}

// x = 60 is one past the right edge, so there is no click, while 59,29 is the last pixel inside.
// Dragging out and back in before release still clicks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPress,
    ::testing::Values(PressCase{"release_inside", {}, {30, 20}, 1},
                      PressCase{"dragged_out", {{100, 100}}, {100, 100}, 0},
                      PressCase{"dragged_out_and_back", {{100, 100}, {40, 20}}, {40, 20}, 1},
                      PressCase{"released_on_right_edge", {}, {60, 20}, 0},
                      PressCase{"released_on_last_pixel", {}, {59, 29}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlFixture, ReleaseWithoutCapture_Up_NoClick) {
  auto* b = Add<UIButton>({{"pos", "0,0,50,20"}});
  // A release with no earlier press is ignored.
  Up(b, 5, 5);
  EXPECT_EQ(CountEvents("click"), 0);
}

TEST_F(ControlFixture, Pressed_CaptureLost_PressedBitCleared) {
  auto* b = Add<UIButton>({{"pos", "0,0,50,20"}});
  Down(b, 5, 5);
  // Losing capture in the middle of a press drops the pressed bit.
  b->SendMsg(uimsg::kCaptureChanged, 0, 0);
  EXPECT_FALSE(b->State() & UIControl::kStatePressed);
}

TEST_F(ControlFixture, Button_HoverAndLeave_SetAndClearHoverBit) {
  auto* b = Add<UIButton>({{"pos", "0,0,50,20"}});
  b->SendMsg(uimsg::kMouseHover, 0, 0);
  EXPECT_TRUE(b->State() & UIControl::kStateHover);
  b->SendMsg(uimsg::kMouseLeave, 0, 0);
  EXPECT_FALSE(b->State() & UIControl::kStateHover);
}

TEST_F(ControlFixture, Button_Press_RequestsFocus) {
  auto* b = Add<UIButton>({{"pos", "0,0,50,20"}});
  Down(b, 5, 5);
  // Pressing moves keyboard focus to the button.
  EXPECT_EQ(host_->GetFocusId(), b->Serial());
}

TEST_F(ControlFixture, QuickSecondPress_DoubleClickMessage_ClicksAgain) {
  auto* b = Add<UIButton>({{"pos", "0,0,50,20"}});
  Click(b, 5, 5);
  // The double-click message acts as a second press, so the release that follows makes a second
  // click.
  Send(b, uimsg::kLButtonDblClk, 5, 5);
  Up(b, 5, 5);
  EXPECT_EQ(CountEvents("click"), 2);
}

// --- Groups and pages ---------------------------------------------------------------------

TEST_F(ControlFixture, GroupedButtonsWithPages_ClickSecond_SelectsItAndShowsItsPage) {
  auto* bar = Add<UIControl>({{"pos", "0,0,300,30"}});
  // b1 starts selected in group tabs and owns page p1; other belongs to a different group.
  auto* b1 = Add<UIButton>(
      {{"pos", "0,0,50,30"}, {"group", "tabs"}, {"page", "p1"}, {"select", "1"}}, bar);
  auto* b2 = Add<UIButton>({{"pos", "50,0,50,30"}, {"group", "tabs"}, {"page", "p2"}}, bar);
  auto* other = Add<UIButton>({{"pos", "100,0,50,30"}, {"group", "other"}, {"select", "1"}}, bar);
  auto* p1 = Add<UIControl>({{"id", "p1"}, {"pos", "0,40,100,100"}});
  auto* p2 = Add<UIControl>({{"id", "p2"}, {"pos", "0,40,100,100"}, {"visible", "false"}});
  auto* unnamed = Add<UIControl>({{"pos", "0,150,10,10"}});  // no id: never taken for a page
  // Clicking b2 selects it and deselects b1, and leaves the other group alone. It also hides b1's
  // page and shows b2's. Only one click event is recorded.
  Click(b2, 60, 10);
  EXPECT_FALSE(b1->IsSelected());
  EXPECT_TRUE(b2->IsSelected());
  EXPECT_TRUE(other->IsSelected());
  EXPECT_FALSE(p1->IsVisibleSelf());
  // Hiding a page clears its own visible flag and also makes IsHidden true.
  EXPECT_TRUE(p1->IsHidden());
  EXPECT_TRUE(p2->IsVisibleSelf());
  EXPECT_FALSE(p2->IsHidden());
  EXPECT_TRUE(unnamed->IsVisibleSelf());
  EXPECT_EQ(EventNames(), std::vector<std::string>{"click"});
}

TEST_F(ControlFixture, GroupedButtonWithoutPage_Click_HidesNoControlWithoutId) {
  // With no page set, selecting b must not hide controls that have no id.
  auto* b = Add<UIButton>({{"pos", "0,0,50,30"}, {"group", "g"}});
  auto* plain = Add<UIControl>({{"pos", "0,40,10,10"}});
  Click(b, 5, 5);
  EXPECT_TRUE(b->IsSelected());
  EXPECT_TRUE(plain->IsVisibleSelf());
}

TEST_F(ControlFixture, LinkInButtonGroup_ClickButton_LinkNotSelected) {
  // The link is in group g and selected; clicking the button in g leaves it selected.
  auto* link = Add<UILink>({{"pos", "0,0,50,30"}, {"group", "g"}, {"select", "1"}});
  auto* b = Add<UIButton>({{"pos", "50,0,50,30"}, {"group", "g"}});
  Click(b, 60, 5);
  EXPECT_TRUE(link->IsSelected());  // only class "UIButton" takes part
  EXPECT_STREQ(link->ClassName(), "UILink");
  // The link still posts its own click.
  Click(link, 5, 5);
  EXPECT_EQ(CountEvents("click"), 2);
}

TEST_F(ControlFixture, ButtonRemovedInClickHandler_Click_NoCrash) {
  auto* b = Add<UIButton>({{"pos", "0,0,50,30"}});
  // The handler removes the button while its click is still being handled.
  b->AddListener(nullptr, [](void*, const UIEvent& e) { e.sender->RemoveSelf(); });
  Click(b, 5, 5);
  // The click finishes without touching the removed button, and the host ends up with no children.
  EXPECT_TRUE(host_->Children().empty());
}

}  // namespace
}  // namespace vr::controls_test
