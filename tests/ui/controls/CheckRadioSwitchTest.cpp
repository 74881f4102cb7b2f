/*
 * Tests check boxes, radio boxes and switches through ControlFixture: Add builds a control with
 * attributes under the host or a given parent, and Click, Down and Up send mouse messages. The
 * host records each raised event with its name, id, sender and value2, and RenderAll with PixelAt
 * checks the colours painted from the test images (kLooks, kCheckedLooks, kGrey). A check box
 * toggles on click and raises only checkchanged, with value2 giving the new state. A radio box
 * unchecks same-group siblings under its own parent silently. A switch raises checkchanged
 * followed by click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIRadioBox.h"
#include "ui/controls/UISwitch.h"

namespace vr::controls_test {
namespace {

// A check box subclass under a class name of its own.
class OtherCheck : public UICheckBox {
 public:
  // Only the class name differs, yet a click changes nothing, so toggling depends on the reported
  // class name.
  const char* ClassName() const override { return "UIOtherCheck"; }
};

// Counts OnCheckChanged calls of a radio box.
class CountingRadio : public UIRadioBox {
 public:
  void OnCheckChanged(bool checked) override {
    ++changes;
    // Forwarding keeps the base class's behaviour; the test only counts.
    UIRadioBox::OnCheckChanged(checked);
  }
  int changes = 0;
};

// --- Check box ------------------------------------------------------------------------

TEST_F(ControlFixture, NewCheckBox_Defaults_UncheckedBoxAtOriginLabelAt24) {
  auto* ck = Add<UICheckBox>({{"pos", "0,0,100,30"}});
  EXPECT_FALSE(ck->IsChecked());
  // Without rcbox the box is 20×20 at the control's origin, and the label starts at x 24.
  EXPECT_EQ(ck->BoxRect(), (UIRect{0, 0, 20, 20}));
  EXPECT_EQ(ck->XLabel(), 24);
  EXPECT_EQ(ck->YLabel(), 0);
  UIRect text;
  ck->TextRect(&text);
  // The text area runs from the label's x to the right edge of the 100×30 control.
  EXPECT_EQ(text, (UIRect{24, 0, 100, 30}));
  EXPECT_STREQ(ck->ClassName(), "UICheckBox");
}

TEST_F(ControlFixture, CheckBox_ClickTwice_TogglesAndRaisesCheckChangedEachTime) {
  auto* ck = Add<UICheckBox>({{"pos", "0,0,100,30"}, {"id", "ck_a"}});
  Click(ck, 5, 5);
  EXPECT_TRUE(ck->IsChecked());
  Click(ck, 5, 5);
  EXPECT_FALSE(ck->IsChecked());
  ASSERT_EQ(host_->Events().size(), 2u);
  EXPECT_EQ(host_->Events()[0].name, "checkchanged");
  // value2 carries the new state: 1 after the first click, 0 after the second. id comes from the
  // id attribute.
  EXPECT_EQ(host_->Events()[0].value2, 1);
  EXPECT_EQ(host_->Events()[0].id, "ck_a");
  EXPECT_EQ(host_->Events()[1].value2, 0);
  // Unlike the switch below, a check box raises no click event.
  EXPECT_EQ(CountEvents("click"), 0);
}

TEST_F(ControlFixture, CheckAttribute_Set_ChecksWithoutEvent) {
  auto* ck = Add<UICheckBox>({{"check", "true"}});
  EXPECT_TRUE(ck->IsChecked());
  // "True" counts as unchecked, while "true" here and "1" later are accepted.
  ck->SetAttribute("check", "True");  // only the exact spellings are true
  EXPECT_FALSE(ck->IsChecked());
  // Neither the initial attribute nor the later change raises an event.
  EXPECT_TRUE(host_->Events().empty());
}

TEST_F(ControlFixture, CheckBoxSubclassOfOtherName_Click_ChangesNothing) {
  auto* ck = Add<OtherCheck>({{"pos", "0,0,100,30"}});
  Click(ck, 5, 5);
  EXPECT_FALSE(ck->IsChecked());
  EXPECT_TRUE(host_->Events().empty());
}

struct BoxPaintCase {
  const char* name;
  bool checked;
  bool hover;
  uint32_t expected;
};

class CheckBoxPaint : public ControlFixture, public ::testing::WithParamInterface<BoxPaintCase> {};

TEST_P(CheckBoxPaint, State_Render_FrameOfCheckedOrUncheckedSetCentred) {
  const BoxPaintCase& tc = GetParam();
  auto* ck = Add<UICheckBox>(
      {{"pos", "0,0,100,40"}, {"ckimg", "img\\ck.png"}, {"unckimg", "img\\unck.png"}});
  ck->SetChecked(tc.checked);
  // Hovering switches the box to the second image of the set.
  if (tc.hover) ck->SendMsg(uimsg::kMouseHover, 0, 0);
  host_->RenderAll();
  // The 20-pixel box is centred in the 40-pixel height: rows 10..29.
  EXPECT_EQ(host_->PixelAt(10, 20), tc.expected);
  EXPECT_EQ(host_->PixelAt(10, 9), 0u);
  EXPECT_EQ(host_->PixelAt(10, 30), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckBoxPaint,
                         ::testing::Values(BoxPaintCase{"unchecked", false, false, kLooks[0]},
                                           BoxPaintCase{"unchecked_hover", false, true, kLooks[1]},
                                           BoxPaintCase{"checked", true, false, kCheckedLooks[0]},
                                           BoxPaintCase{"checked_hover", true, true,
                                                        kCheckedLooks[1]}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlFixture, CheckBoxRcbox_Render_BoxAtItsXAndSize) {
  // rcbox supplies x 30 and a 10×10 size, but y 0 does not place it: it is centred at (40 − 10) /
  // 2 = 15. That gives rows 15..24 and columns 30..39, so (25,20) and (35,14) stay blank.
  Add<UICheckBox>({{"pos", "0,0,100,40"}, {"unckimg", "img\\unck.png"}, {"rcbox", "30,0,10,10"}});
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(35, 20), kLooks[0]);  // rows 15..24
  EXPECT_EQ(host_->PixelAt(25, 20), 0u);
  EXPECT_EQ(host_->PixelAt(35, 14), 0u);
}

// --- Radio boxes ------------------------------------------------------------------------

TEST_F(ControlFixture, RadioGroup_ClickUnchecked_ChecksItAndSilentlyUnchecksSiblings) {
  auto* box = Add<UIControl>({{"pos", "0,0,300,100"}});
  auto* a = Add<CountingRadio>({{"pos", "0,0,80,20"}, {"group", "g"}, {"check", "1"}}, box);
  auto* b = Add<CountingRadio>({{"pos", "0,20,80,20"}, {"group", "g"}}, box);
  // A different group ("h") under the same parent, so the click on b must not touch it.
  auto* other = Add<CountingRadio>({{"pos", "0,40,80,20"}, {"group", "h"}, {"check", "1"}}, box);
  Click(b, 5, 25);
  EXPECT_FALSE(a->IsChecked());
  EXPECT_TRUE(b->IsChecked());
  EXPECT_TRUE(other->IsChecked());
  // a is told of its change through OnCheckChanged but raises no event; only b's change is
  // reported.
  EXPECT_EQ(a->changes, 1);  // told, without an event
  EXPECT_EQ(other->changes, 0);
  ASSERT_EQ(host_->Events().size(), 1u);
  EXPECT_EQ(host_->Events()[0].name, "checkchanged");
  EXPECT_EQ(host_->Events()[0].sender, b);
  EXPECT_EQ(host_->Events()[0].value2, 1);
}

TEST_F(ControlFixture, CheckedRadio_Click_RaisesNothing) {
  auto* a = Add<UIRadioBox>({{"pos", "0,0,80,20"}, {"check", "1"}});
  // Clicking an already checked radio leaves it checked and raises nothing.
  Click(a, 5, 5);
  EXPECT_TRUE(a->IsChecked());
  EXPECT_TRUE(host_->Events().empty());
}

TEST_F(ControlFixture, RadioGroupAttribute_Set_NotStoredInAttributes) {
  auto* a = Add<UIRadioBox>({{"group", "g1"}});
  EXPECT_EQ(a->RadioGroup(), "g1");
  // The group value goes only to RadioGroup; it is neither kept as a generic attribute nor used as
  // Group().
  EXPECT_EQ(a->GetAttribute("group"), "");
  EXPECT_EQ(a->Group(), "");
}

TEST_F(ControlFixture, RadiosUnderDifferentParents_Click_KeepEachOther) {
  auto* left = Add<UIControl>({{"pos", "0,0,100,100"}});
  auto* right = Add<UIControl>({{"pos", "100,0,100,100"}});
  auto* a = Add<UIRadioBox>({{"pos", "0,0,80,20"}, {"group", "g"}, {"check", "1"}}, left);
  auto* b = Add<UIRadioBox>({{"pos", "0,0,80,20"}, {"group", "g"}}, right);
  // (105,5) is in host coordinates and falls inside b, which sits at right's origin (100,0).
  // Grouping stays within one parent, so a stays checked.
  Click(b, 105, 5);
  EXPECT_TRUE(a->IsChecked());
  EXPECT_TRUE(b->IsChecked());
}

// --- Switch -----------------------------------------------------------------------------

TEST_F(ControlFixture, Switch_Click_TogglesAndRaisesCheckChangedThenClick) {
  auto* sw = Add<UISwitch>({{"pos", "0,0,40,20"}});
  Click(sw, 5, 5);
  EXPECT_TRUE(sw->IsOn());
  Click(sw, 5, 5);
  EXPECT_FALSE(sw->IsOn());
  // Each toggle raises checkchanged first and then click.
  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"checkchanged", "click", "checkchanged", "click"}));
  EXPECT_EQ(host_->Events()[0].value2, 1);
  EXPECT_EQ(host_->Events()[2].value2, 0);
}

TEST_F(ControlFixture, SwitchOn_Render_UsesSecondSetFallingBackToItsNormal) {
  auto* sw = Add<UISwitch>(
      {{"pos", "0,0,24,20"}, {"btn", "img\\strip96.png"}, {"bkn2", "clr:clr=#ff808080"}});
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(5, 5), kLooks[0]);
  sw->SetOn(true);
  // The second set has no hover look, so the on state falls back to that set's normal grey.
  sw->SendMsg(uimsg::kMouseHover, 0, 0);  // no hover look in the second set
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(5, 5), kGrey);
  // Once btn2 supplies images, the hover sent earlier selects the second set's hover look.
  sw->SetAttribute("btn2", "img\\ck.png");
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(5, 5), kCheckedLooks[1]);
}

}  // namespace
}  // namespace vr::controls_test
