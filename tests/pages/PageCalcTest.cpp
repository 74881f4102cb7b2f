// The date calculator page in a headless window, built from its layout
// document: the buttons' texts, both results with their highlighting, the
// scheme change that rewrites a shown result, and today buttons that leave
// a result alone.
#include <gtest/gtest.h>

#include "PopupTestSupport.h"
#include "calendar/HolidayTable.h"
#include "pages/DateCalc.h"
#include "pages/PageCalc.h"
#include "pages/PageControls.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/render/HighlightMarkup.h"
#include "ui/resources/LayoutBuilder.h"
#include "views/YearMonthDayDlg.h"

namespace vr {
namespace {

using Field = PageCalc::Field;

// Fixture: registers the page controls, loads the holiday table from the source tree, and sets
// themeclr to true, the same value TearDown restores so that a scheme change does not leak into
// the next test. It then builds the calculator page under an owner window, sizes it to 645×400 and
// attaches the clock and the holiday table.
class PageCalcTest : public popup_test::PopupTest {
 protected:
  void SetUp() override {
    // Registration comes before the document is built, so the page types it names can be created.
    RegisterPageControls();
    ASSERT_TRUE(schedule_.LoadFile(std::string(VR_SOURCE_DIR) + "/data/holiday.xml"));
    GetGlobalSetting().themeclr = true;
    UIHostWnd* owner = MakeOwner();
    UIControl* built = BuildFromDocument(UIBuilder{owner}, nullptr, "xml\\pagecalc.xml");
    // The cast gives null when the document's root is not a PageCalc, which the ASSERT stops.
    page_ = dynamic_cast<PageCalc*>(built);
    ASSERT_NE(page_, nullptr);
    owner->AddChild(page_);
    page_->SetVisible(true, true);
    page_->SetPos(0, 0, 645, 400);
    page_->Attach(env_.Clock(), &schedule_);
  }
  void TearDown() override { GetGlobalSetting().themeclr = true; }

  std::string Text(const char* id) { return page_->FindById(id)->Text(); }
  void Click(const char* id) { page_->FindById(id)->FireEvent("click"); }
  // Notifying "themeclr" after setting the flag is what makes listening pages restyle, as the
  // scheme-change test relies on.
  void SetTheme(bool white) {
    GetGlobalSetting().themeclr = white;
    GetGlobalSetting().Notify("themeclr");
  }
  // direction is the combo index: 0 is 往前, 1 is 后退, per the first test.
  void TypeDays(const std::string& days, int direction) {
    dynamic_cast<UIEditCtrl*>(page_->FindById("idcalc_edit_day"))->SetText(days);
    dynamic_cast<UIComboBox*>(page_->FindById("idcalc_cbnext"))->SetCurSel(direction);
  }

  HolidayTable schedule_;
  PageCalc* page_ = nullptr;
};

// Both date buttons start at the clock's date, and the result holds only its label.
TEST_F(PageCalcTest, Attached_Buttons_ShowTodayAndNoResult) {
  EXPECT_EQ(Text("idcalc_date1"), "2021/05/12");
  EXPECT_EQ(Text("idcalc_date3"), "2021/05/12");
  EXPECT_EQ(Text("idcalc_result1"), "计算结果：");
  const auto* combo = dynamic_cast<UIComboBox*>(page_->FindById("idcalc_cbnext"));
  EXPECT_EQ(combo->Items(), (std::vector<std::string>{"往前", "后退"}));
  EXPECT_EQ(combo->GetCurSel(), 0);
}

// From 2024-01-01 to 2024-03-01 is 31 + 29 = 60 days, since 2024 is a leap year. The braces mark
// the part to highlight, and the find checks that 60 is drawn in red.
TEST_F(PageCalcTest, SixtyDays_Calc1_ShowsCountInRedAndWorkingDays) {
  page_->SetDate(Field::Start, {2024, 1, 1});
  page_->SetDate(Field::End, {2024, 3, 1});
  Click("btncalc_calc1");
  EXPECT_EQ(
      Text("idcalc_result1"),
      BuildHighlightMarkup("计算结果：2024年1月1日与2024年3月1日 相差 {60} 天", "16", "#ffffffff"));
  EXPECT_NE(Text("idcalc_result1").find("ffff0000\">60<"), std::string::npos);
  EXPECT_EQ(Text("idcalc_workdays"), BuildHighlightMarkup("其中工作日 {40} 天", "14", "#ffffffff"));
}

// 31 days back from 2024-01-31 crosses into the previous year: 2023-12-31.
TEST_F(PageCalcTest, BackThirtyOneDays_Calc2_CrossesYearEnd) {
  page_->SetDate(Field::OffsetStart, {2024, 1, 31});
  TypeDays("31", 1);
  Click("btncalc_calc2");
  EXPECT_EQ(Text("idcalc_result2"),
            BuildHighlightMarkup("计算结果：2024年1月31日 后退 {31天} 是 {2023年12月31日}", "16",
                                 "#ffffffff"));
}

// An empty count is read as 0, so the answer is the start date itself.
TEST_F(PageCalcTest, EmptyCount_Calc2_ComputesWithZero) {
  page_->SetDate(Field::OffsetStart, {2024, 1, 31});
  TypeDays("", 0);
  Click("btncalc_calc2");
  EXPECT_EQ(Text("idcalc_result2"),
            BuildHighlightMarkup("计算结果：2024年1月31日 往前 {0天} 是 {2024年1月31日}", "16",
                                 "#ffffffff"));
}

// A 14-digit count must give the too-large text in both plain and working-day mode.
TEST_F(PageCalcTest, HugeCount_Calc2_SaysTooLargeInsteadOfEchoingIt) {
  page_->SetDate(Field::OffsetStart, {2024, 1, 31});
  for (bool byWorkingDays : {false, true}) {
    dynamic_cast<UICheckBox*>(page_->FindById("idcalc_workday"))->SetChecked(byWorkingDays);
    TypeDays("99999999999999", 0);
    Click("btncalc_calc2");
    EXPECT_EQ(Text("idcalc_result2"),
              BuildHighlightMarkup(date_calc::TooLargeCountText(), "16", "#ffffffff"));
  }
}

TEST_F(PageCalcTest, HeadBar_ClickOnClose_ReachesTheButtonNotTheContent) {
  UIControl* close = page_->FindById("idclosecalc");
  UIRect r;
  close->WindowRect(&r);
  // Every pixel of the button answers, not only the column the content leaves free.
  for (const UIPoint p :
       {UIPoint{r.left + 1, r.top + 1}, UIPoint{r.left + r.Width() / 2, r.top + r.Height() / 2}}) {
    // Streaming the point into the failure message shows which pixel missed.
    EXPECT_EQ(owner_->HitTest(p.x, p.y), close) << p.x << "," << p.y;
  }
  // The content's own controls still take their clicks.
  UIControl* date = page_->FindById("idcalc_date1");
  date->WindowRect(&r);
  EXPECT_EQ(owner_->HitTest(r.left + 5, r.top + 5), date);
}

// Working days here come from the loaded holiday table, so five working days from 27 September
// stretch past the National Day break.
TEST_F(PageCalcTest, WorkingDaysChecked_Calc2_CountsWorkingDaysAcrossNationalDay) {
  page_->SetDate(Field::OffsetStart, {2024, 9, 27});
  TypeDays("5", 0);
  dynamic_cast<UICheckBox*>(page_->FindById("idcalc_workday"))->SetChecked(true);
  Click("btncalc_calc2");
  EXPECT_EQ(Text("idcalc_result2"),
            BuildHighlightMarkup("计算结果：2024年9月27日 往前 {5个工作日} 是 {2024年10月10日}",
                                 "16", "#ffffffff"));
}

TEST_F(PageCalcTest, ShownResult_SchemeChanges_RewritesInNewColour) {
  page_->SetDate(Field::Start, {2024, 1, 1});
  page_->SetDate(Field::End, {2024, 3, 1});
  Click("btncalc_calc1");
  SetTheme(false);
  EXPECT_EQ(
      Text("idcalc_result1"),
      BuildHighlightMarkup("计算结果：2024年1月1日与2024年3月1日 相差 {60} 天", "16", "#ff60656f"));
  // The offset was never computed: its label keeps the plain text.
  EXPECT_EQ(Text("idcalc_result2"), "计算结果：");
  // The date button's face follows the scheme as well.
  EXPECT_EQ(page_->FindById("idcalc_date1")->GetAttribute("back"),
            "clr:clr=#04ffffff|border=#ff60656f|round=4");
}

TEST_F(PageCalcTest, DateButton_PickedDate_ReplacesValueBelowButton) {
  page_->SetDate(Field::End, {2024, 1, 31});
  UIControl* button = page_->FindById("idcalc_date2");
  Click("idcalc_date2");
  sys_.RunUntilIdle();
  HeadlessWindow* top = sys_.Find(sys_.ActiveWindow());
  auto* picker = top ? dynamic_cast<YearMonthDayDlg*>(&top->Handler()) : nullptr;
  ASSERT_NE(picker, nullptr);
  // The picker opens on the field's current date.
  EXPECT_EQ(picker->Date(), CivilDate({2024, 1, 31}));
  UIPoint origin;
  button->ScreenOrigin(&origin);
  const WinRect bounds = picker->Native()->Bounds();
  // The picker's window sits with its left edge at the button's screen left and its top just below
  // the button.
  EXPECT_EQ(bounds.left, origin.x);
  EXPECT_EQ(bounds.top, origin.y + button->Height());
  // Picking February keeps day 31, which February 2024 lacks, so the date comes out as 29
  // February.
  picker->FindById("idmonth_2")->FireEvent("click");
  picker->FindById("btn_ok")->FireEvent("click");
  sys_.RunUntilIdle();
  EXPECT_EQ(page_->Date(Field::End), CivilDate({2024, 2, 29}));
  EXPECT_EQ(Text("idcalc_date2"), "2024/02/29");
  // Picking computes nothing.
  EXPECT_EQ(Text("idcalc_result1"), "计算结果：");
}

// Today resets the start date to the clock's date, but the result already shown stays as it was.
TEST_F(PageCalcTest, ShownResult_TodayPressed_KeepsResult) {
  page_->SetDate(Field::Start, {2024, 1, 1});
  Click("btncalc_calc1");
  const std::string shown = Text("idcalc_result1");
  Click("idcalc_today1");
  EXPECT_EQ(Text("idcalc_date1"), "2021/05/12");
  EXPECT_EQ(Text("idcalc_result1"), shown);
}

}  // namespace
}  // namespace vr
