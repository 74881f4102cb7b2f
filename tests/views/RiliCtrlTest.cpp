// The month grid on the headless host: what a fill shows, how cells are
// laid out and painted, and how settings and records changes reach it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RiliTestSupport.h"
#include "tests/records/RecordsTestSupport.h"
#include "tests/support/CaseName.h"
#include "ui/controls/UIImage.h"
#include "ui/controls/UILabel.h"
#include "ui/core/UIMessages.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/render/UIRenderText.h"
#include "views/RiliLook.h"
#include "views/UIFlagDetail.h"
#include "views/UIRiliGridNoteDetail.h"
#include "views/UIRiliHead.h"

namespace vr {
namespace {

using rili_test::CellOf;
using rili_test::Composite;
using rili_test::RiliEnv;

// The host's size; the fixture places the grid over all of it.
constexpr int kWidth = 645;
constexpr int kHeight = 400;

// The grid on a headless host that paints into pixels read with PixelAt, without a window system.
// The config text goes to RiliEnv, and the grid shows nothing until the first SetYearMonth.
class RiliCtrlTest : public ::testing::Test {
 protected:
  explicit RiliCtrlTest(const std::string& cfg = "") : env_(cfg) {
    host_ = UIHeadlessHost::Create(kWidth, kHeight);
    ctrl_ = new UIRiliCtrl(env_.Settings(), env_.Records(), env_.Clock());
    host_->AddChild(ctrl_);
    ctrl_->SetPos(0, 0, kWidth, kHeight);
  }

  UIRiliGrid* CellAt(int year, int month, int day) {
    const int index = CellOf(*ctrl_, CivilDate{year, month, day});
    // nullptr when the date is not in the current fill, so tests can assert on it.
    return index < 0 ? nullptr : ctrl_->Cell(index);
  }
  std::vector<CivilDate> ShownDates() const {
    // Only the first Rows() * 7 cells belong to the fill; the rest are hidden.
    std::vector<CivilDate> dates;
    for (int i = 0; i < ctrl_->Rows() * 7; ++i) dates.push_back(ctrl_->Cell(i)->Date());
    return dates;
  }
  int VisibleCells() const {
    int n = 0;
    // Counts over every cell, filled or not; the bool adds as 0 or 1.
    for (int i = 0; i < UIRiliCtrl::kCellCount; ++i) n += ctrl_->Cell(i)->IsVisibleSelf();
    return n;
  }
  static uint32_t TextColour(UILabel* label) {
    // The colour is ARGB, so shifting right by 24 gives its alpha.
    return label->TextRender()->Colour(UIRender::kNormal);
  }
  // A window point inside `cell`, relative to its own top-left corner.
  uint32_t PixelIn(UIRiliGrid* cell, int x, int y) {
    UIRect r;
    cell->WindowRect(&r);
    return host_->PixelAt(r.left + x, r.top + y);
  }

  RiliEnv env_;
  UIRefPtr<UIHeadlessHost> host_;
  UIRiliCtrl* ctrl_;  // owned by the host's tree
};

// Weeks start on Sunday, and themeclr is 0 for all tests of this fixture.
class SundayFirst : public RiliCtrlTest {
 protected:
  SundayFirst() : RiliCtrlTest("firstdayofweek=0\nthemeclr=0\n") {}
};

// --- Fill ------------------------------------------------------------------------------

TEST_F(RiliCtrlTest, NewControl_BeforeFirstFill_ShowsNoCellButTheHeader) {
  // Before any fill the header already shows the default Monday-first labels.
  EXPECT_EQ(ctrl_->Rows(), 0);
  EXPECT_EQ(VisibleCells(), 0);
  EXPECT_EQ(ctrl_->Head()->Label(0)->Text(), "周一");
}

struct RowsCase {
  int year, month, firstDay, rows;
  CivilDate firstCell, lastCell;
  const char* firstName;
};
void PrintTo(const RowsCase& c, std::ostream* os) {
  *os << c.year << "-" << c.month << " from " << c.firstDay;
}

// Each case gives the first-day setting, the rows the month needs, the first and last cell dates
// and header label 0.
class RowsTest : public RiliCtrlTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(RowsTest, Month_SetYearMonth_FillsItsRowsFromTheLeadingDays) {
  const RowsCase& c = GetParam();
  // Set directly, without a change notification, before the fill that reads it.
  env_.Settings().firstdayofweek = c.firstDay;
  ctrl_->SetYearMonth(c.year, c.month, 1);
  EXPECT_EQ(ctrl_->Rows(), c.rows);
  EXPECT_EQ(VisibleCells(), c.rows * 7);
  EXPECT_EQ(ctrl_->Cell(0)->Date(), c.firstCell);
  EXPECT_EQ(ctrl_->Cell(c.rows * 7 - 1)->Date(), c.lastCell);
  EXPECT_EQ(ctrl_->Head()->Label(0)->Text(), c.firstName);
  EXPECT_EQ(ctrl_->ShownDate(), (CivilDate{c.year, c.month, 1}));
}

// 1 May 2021 is a Saturday: from Sunday the grid starts with six leading days, 25 to 30 April, 6 +
// 31 = 37 days need 6 rows, and the 42nd cell is 5 June. 1 January 2021 is a Friday: from
// Wednesday two leading days, 2 + 31 = 33, giving 5 rows ending 2 February. February 2015 starts
// on a Sunday and fills exactly 4 rows.
INSTANTIATE_TEST_SUITE_P(
    Months, RowsTest,
    ::testing::Values(RowsCase{2015, 2, 0, 4, {2015, 2, 1}, {2015, 2, 28}, "周日"},
                      RowsCase{2021, 5, 0, 6, {2021, 4, 25}, {2021, 6, 5}, "周日"},
                      RowsCase{2021, 5, 1, 6, {2021, 4, 26}, {2021, 6, 6}, "周一"},
                      RowsCase{2021, 1, 3, 5, {2020, 12, 30}, {2021, 2, 2}, "周三"}),
    [](const auto& info) {
      return test::CaseName(info.param.year, info.param.month, "from", info.param.firstDay);
    });

TEST_F(RiliCtrlTest, Days_Fill_LabelsCarryDayNumberAndShortText) {
  // 12 May 2021 is the environment's today, so this cell is also marked as today.
  ctrl_->SetYearMonth(2021, 5, 12);
  UIRiliGrid* cell = CellAt(2021, 5, 12);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->DayLabel()->Text(), "12");
  EXPECT_EQ(cell->TextLabel()->Text(), "初一");  // 四月初一
  EXPECT_TRUE(cell->IsToday());
  EXPECT_TRUE(cell->InMonth());
  // On 5 May the text label shows the solar term instead of the lunar day.
  EXPECT_EQ(CellAt(2021, 5, 5)->TextLabel()->Text(), "立夏");
}

TEST_F(SundayFirst, FirstDayZeroToOne_SettingChanged_HeaderAndDatesMoveOneColumnLeft) {
  ctrl_->SetYearMonth(2021, 5, 1);
  const std::vector<CivilDate> before = ShownDates();
  // Change goes through the notification path, so the grid refills without a new SetYearMonth.
  env_.Change("firstdayofweek", 1, &GlobalSetting::firstdayofweek);
  EXPECT_EQ(ctrl_->Head()->Label(0)->Text(), "周一");
  EXPECT_EQ(ctrl_->Head()->Label(6)->Text(), "周日");
  EXPECT_EQ(ctrl_->Head()->FirstDayOfWeek(), 1);
  const std::vector<CivilDate> after = ShownDates();
  // The Sunday-first grid started on 25 April and the Monday-first one on 26 April, so each May
  // date moves one cell earlier: 1 May from index 6 to 5.
  for (int day = 1; day <= 31; ++day) {
    const CivilDate date{2021, 5, day};
    const auto was = std::find(before.begin(), before.end(), date) - before.begin();
    const auto is = std::find(after.begin(), after.end(), date) - after.begin();
    EXPECT_EQ(is, was - 1) << "May " << day;
  }
  EXPECT_EQ(after.front(), (CivilDate{2021, 4, 26}));
}

class HandEditedFirstDay : public RiliCtrlTest {
 protected:
  // An out-of-range first day written into the config file as a hand edit would be.
  HandEditedFirstDay() : RiliCtrlTest("firstdayofweek=9\n") {}
};

TEST_F(HandEditedFirstDay, OutOfRangeValue_Fill_WeeksStartOnMondayAndNothingIsWritten) {
  const std::string cfgBefore = test::ReadFileText(env_.CfgPath());
  ctrl_->SetYearMonth(2021, 5, 1);
  EXPECT_EQ(ctrl_->Head()->Label(0)->Text(), "周一");
  EXPECT_EQ(ctrl_->Cell(0)->Date(), (CivilDate{2021, 4, 26}));
  EXPECT_EQ(ctrl_->Rows(), 6);
  // The file is compared byte for byte: falling back to Monday must not write a corrected value
  // back.
  EXPECT_EQ(test::ReadFileText(env_.CfgPath()), cfgBefore);
}

TEST_F(SundayFirst, PreviousMonthCell_Fill_UsesSecondIconsAndDimmedTexts) {
  // The guard's schedule gives 25 April and 8 May the badges checked below.
  rili_test::ScheduleGuard schedule;
  ASSERT_TRUE(env_.Records().AddNote(rili_test::Note("n1", 2021, 4, 25, "交房租")));
  ASSERT_TRUE(env_.Records().AddBirthday(rili_test::SolarBirthday("b1", 1990, 4, 25, "小明")));
  ASSERT_TRUE(env_.Records().AddNote(rili_test::Note("n2", 2021, 5, 8, "加班")));
  ctrl_->SetYearMonth(2021, 5, 1);
  struct Expect {
    CivilDate date;
    bool inMonth;
    const char* badge;
    const char* note;
    uint32_t alpha;
  } const cases[] = {
      {{2021, 4, 25}, false, "img\\calendar\\icon_xiu2.png", "img\\calendar\\icon_note2.png", 0xA0},
      {{2021, 5, 8}, true, "img\\calendar\\icon_ban1.png", "img\\calendar\\icon_note1.png", 0xFF},
  };
  for (const Expect& e : cases) {
    UIRiliGrid* cell = CellAt(e.date.year, e.date.month, e.date.day);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->InMonth(), e.inMonth);
    EXPECT_TRUE(cell->Badge()->IsVisibleSelf());
    EXPECT_EQ(cell->Badge()->GetAttribute("back"), e.badge);
    EXPECT_TRUE(cell->NoteIcon()->IsVisibleSelf());
    EXPECT_EQ(cell->NoteIcon()->GetAttribute("back"), e.note);
    EXPECT_EQ(TextColour(cell->DayLabel()) >> 24, e.alpha);
    EXPECT_EQ(TextColour(cell->TextLabel()) >> 24, e.alpha);
  }
  UIRiliGrid* april = CellAt(2021, 4, 25);
  EXPECT_TRUE(april->BirthdayIcon()->IsVisibleSelf());
  EXPECT_EQ(april->BirthdayIcon()->GetAttribute("back"), "img\\calendar\\icon_birthday2.png");
  // 9 May has neither a schedule badge nor a note, so both are hidden.
  EXPECT_FALSE(CellAt(2021, 5, 9)->Badge()->IsVisibleSelf());
  EXPECT_FALSE(CellAt(2021, 5, 9)->NoteIcon()->IsVisibleSelf());
}

// weekred and jiered are off by default.
TEST_F(SundayFirst, SundayHolidayWithoutRedRules_Fill_NormalDayNumberAndHolidayRedText) {
  rili_test::ScheduleGuard schedule;
  ctrl_->SetYearMonth(2021, 5, 1);
  // 2 May 2021 is a Sunday and a holiday: without weekred its day number stays grey while the
  // holiday name is red.
  UIRiliGrid* sunday = CellAt(2021, 5, 2);
  EXPECT_EQ(sunday->TextLabel()->Text(), "劳动节");
  EXPECT_EQ(TextColour(sunday->DayLabel()), 0xFF3C3C3Cu);
  EXPECT_EQ(TextColour(sunday->TextLabel()), 0xFFFF0000u);
  env_.Change("weekred", true, &GlobalSetting::weekred);
  // With weekred the Sunday number and the Sunday header label, label 0 in this Sunday-first
  // fixture, turn red; the Monday label stays black.
  EXPECT_EQ(TextColour(sunday->DayLabel()), 0xFFEB3333u);
  EXPECT_EQ(TextColour(ctrl_->Head()->Label(0)), 0xFFEB3333u);
  EXPECT_EQ(TextColour(ctrl_->Head()->Label(1)), 0xFF000000u);
}

// --- Layout ----------------------------------------------------------------------------

struct ModeCase {
  // dayRect is in the cell's own coordinates; textShown is the lunar text label, linesShown the
  // note lines, iconShown both the note and birthday icons, and dayFont the day label's font.
  const char* name;
  bool shownote, showlunar;
  UIRect dayRect;  // in the cell; the May grid's cells are 91 x 59
  bool textShown, linesShown, iconShown;
  const char* dayFont;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class CellModeTest : public RiliCtrlTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CellModeTest, Mode_Refresh_ArrangesTheCell) {
  const ModeCase& c = GetParam();
  // A note with line breaks: its first line (the title) is what a strip shows.
  ASSERT_TRUE(env_.Records().AddNote(rili_test::Note("n1", 2021, 5, 20, "体检\r\n上午八点空腹")));
  ASSERT_TRUE(env_.Records().AddBirthday(rili_test::SolarBirthday("b1", 1990, 5, 20, "小红")));
  // Both are set directly before the fill, which reads them.
  env_.Settings().shownote = c.shownote;
  env_.Settings().showlunar = c.showlunar;
  ctrl_->SetYearMonth(2021, 5, 1);
  UIRiliGrid* cell = CellAt(2021, 5, 20);
  ASSERT_EQ(cell->Width(), 91);
  ASSERT_EQ(cell->Height(), 59);
  EXPECT_EQ(cell->DayLabel()->Rect(), c.dayRect);
  EXPECT_EQ(cell->DayLabel()->TextRender()->Font(UIRender::kNormal), c.dayFont);
  EXPECT_EQ(cell->TextLabel()->IsVisibleSelf(), c.textShown);
  EXPECT_EQ(cell->NoteLines()->IsVisibleSelf(), c.linesShown);
  EXPECT_EQ(cell->NoteIcon()->IsVisibleSelf(), c.iconShown);
  EXPECT_EQ(cell->BirthdayIcon()->IsVisibleSelf(), c.iconShown);
  // The flag strip keeps the same rect in every mode.
  EXPECT_EQ(cell->FlagMarks()->Rect(), (UIRect{2, 4, 8, 34}));
  // The note's title first, then the birthday's name.
  EXPECT_EQ(cell->NoteLines()->Lines(),
            (std::vector<UIRiliGridNoteDetail::Line>{{"n1", "体检"}, {"b1", "小红"}}));
}

// A day with hundreds of notes, one of megabytes: the cell keeps the lines
// it can show, each cut to a line's length.
TEST_F(RiliCtrlTest, CrowdedDay_Refresh_KeepsOnlyWhatTheCellShows) {
  // A 4 MiB note (4 << 20) added first, then 300 more on the same day.
  ASSERT_TRUE(
      env_.Records().AddNote(rili_test::Note("big", 2021, 5, 20, std::string(4 << 20, 'x'))));
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(
        env_.Records().AddNote(rili_test::Note("n" + std::to_string(i), 2021, 5, 20, "体检")));
  env_.Settings().shownote = true;
  ctrl_->SetYearMonth(2021, 5, 1);
  const auto& lines = CellAt(2021, 5, 20)->NoteLines()->Lines();
  // Lines stop at kMaxLines, and the note added first comes first, cut to kNoteLineChars
  // characters followed by an ellipsis.
  ASSERT_EQ(lines.size(), UIRiliGridNoteDetail::kMaxLines);
  EXPECT_EQ(lines[0].first, "big");
  EXPECT_EQ(lines[0].second, std::string(kNoteLineChars, 'x') + "…");
}

// With icons the day number sits at the top of the cell in font 20; without lunar text it moves
// down to 14..45 in font 26; with note lines it shrinks to 5..35 in font 16 whether or not the
// lunar text shows.
INSTANTIATE_TEST_SUITE_P(
    Modes, CellModeTest,
    ::testing::Values(
        ModeCase{"Icons", false, true, {0, 0, 91, 31}, true, false, true, "20"},
        ModeCase{"IconsNoLunar", false, false, {0, 14, 91, 45}, false, false, true, "26"},
        ModeCase{"NoteLines", true, true, {5, 2, 35, 32}, true, true, false, "16"},
        ModeCase{"NoteLinesNoLunar", true, false, {5, 2, 35, 32}, false, true, false, "16"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Painting ----------------------------------------------------------------------------

TEST_F(RiliCtrlTest, TodayAlsoSelected_Paint_KeepsTodayFillAndGetsTheOutline) {
  ctrl_->SetYearMonth(2021, 5, 12);
  UIRiliGrid* today = CellAt(2021, 5, 12);
  UIRiliGrid* other = CellAt(2021, 5, 13);
  UIRiliGrid* plain = CellAt(2021, 5, 14);
  // A button-up sent straight to the cell selects it without the window system.
  today->SendMsg(uimsg::kLButtonUp, 0, 0);
  ASSERT_EQ(ctrl_->SelectedDate(), (CivilDate{2021, 5, 12}));
  host_->RenderAll();
  // Composite blends its layers in order over the cell background. The middle row shows the fills,
  // and row 0 is also under the selection outline.
  const uint32_t back = PaletteFor(true).cellBack;
  const int x = today->Width() - 4, mid = today->Height() / 2;
  EXPECT_EQ(PixelIn(today, x, mid), Composite({back, kRiliTodayFill}));
  // Today keeps its own fill under the selection outline instead of the selected fill.
  EXPECT_EQ(PixelIn(today, x, 0), Composite({back, kRiliTodayFill, kRiliSelectedOutline}));
  EXPECT_EQ(PixelIn(plain, x, mid), Composite({back}));

  other->SendMsg(uimsg::kLButtonUp, 0, 0);
  host_->RenderAll();
  EXPECT_EQ(PixelIn(today, x, mid), Composite({back, kRiliTodayFill}));
  EXPECT_EQ(PixelIn(today, x, 0), Composite({back, kRiliTodayFill}));
  // The cell that took the button-up shows the hover fill under the selected fill.
  EXPECT_EQ(PixelIn(other, x, mid), Composite({back, kRiliHoverFill, kRiliSelectedFill}));
  EXPECT_EQ(PixelIn(other, x, 0),
            Composite({back, kRiliHoverFill, kRiliSelectedFill, kRiliSelectedOutline}));

  // The owner's today action clears the selection; refills would keep it.
  ctrl_->ClearSelection();
  host_->RenderAll();
  // After the clear, the selected date is the empty CivilDate.
  EXPECT_EQ(ctrl_->SelectedDate(), CivilDate{});
  EXPECT_EQ(PixelIn(other, x, mid), Composite({back}));
}

TEST_F(RiliCtrlTest, LeaveAndClockInFlags_Paint_GreenOnTopBlueDirectlyBelow) {
  // Clock-in is stored before leave, yet leave is drawn on top: the order follows the flag, not
  // the insertion.
  ASSERT_TRUE(env_.Records().AddFlag(20210520, 3));
  ASSERT_TRUE(env_.Records().AddFlag(20210520, 1));
  ctrl_->SetYearMonth(2021, 5, 1);
  host_->RenderAll();
  UIRiliGrid* cell = CellAt(2021, 5, 20);
  const uint32_t back = Composite({PaletteFor(true).cellBack});
  // The strip starts at (2, 4); squares are 6 x 6 with 1-pixel gaps.
  const struct {
    int y;
    uint32_t pixel;
  } probes[] = {{4, kRiliFlagLeave},    {9, kRiliFlagLeave},    {10, back},
                {11, kRiliFlagClockIn}, {16, kRiliFlagClockIn}, {18, back}};
  for (const auto& p : probes) {
    EXPECT_EQ(PixelIn(cell, 2, p.y), p.pixel) << "y " << p.y;
    EXPECT_EQ(PixelIn(cell, 7, p.y), p.pixel) << "y " << p.y;
  }
  EXPECT_EQ(PixelIn(cell, 8, 6), back);
}

TEST_F(RiliCtrlTest, GridLines_ShowlineOff_LinesGoOnTheNextPaint) {
  ctrl_->SetYearMonth(2021, 5, 1);
  host_->RenderAll();
  const uint32_t line = Composite({PaletteFor(true).gridLine});
  // A line pixel, composited once over an empty pixel; 0 is a pixel nothing painted.
  EXPECT_EQ(host_->PixelAt(91, 70), line);          // right of the first column
  EXPECT_EQ(host_->PixelAt(300, 40 + 60), line);    // under the first row
  // Where a column line meets a row line the pixel equals a single line, not two blended.
  EXPECT_EQ(host_->PixelAt(91, 40 + 60), line);     // a crossing, covered once
  EXPECT_EQ(host_->PixelAt(300, kHeight - 1), 0u);  // none under the last row
  env_.Change("showline", false, &GlobalSetting::showline);
  // A plain Render after the change is enough to drop the lines.
  host_->Render();
  EXPECT_EQ(host_->PixelAt(91, 70), 0u);
}

// --- Records and settings ----------------------------------------------------------------

TEST_F(RiliCtrlTest, NoteAddedAndDeleted_RecordsManager_IconFollowsAtOnce) {
  // The records manager tells the grid of each add and delete, so the icon and lines follow
  // without a refill call.
  ctrl_->SetYearMonth(2021, 5, 1);
  UIRiliGrid* cell = CellAt(2021, 5, 20);
  EXPECT_FALSE(cell->NoteIcon()->IsVisibleSelf());
  ASSERT_TRUE(env_.Records().AddNote(rili_test::Note("n1", 2021, 5, 20, "体检")));
  EXPECT_TRUE(cell->NoteIcon()->IsVisibleSelf());
  EXPECT_EQ(cell->NoteLines()->Lines().size(), 1u);
  ASSERT_TRUE(env_.Records().DeleteNote("n1"));
  EXPECT_FALSE(cell->NoteIcon()->IsVisibleSelf());
  EXPECT_TRUE(cell->NoteLines()->Lines().empty());
}

struct SettingCase {
  const char* key;
  bool GlobalSetting::*field;
  bool value;
  const char* firstName;  // header label 0 afterwards
  // 16 May 2021 is a Sunday, the cell weekred colours.
  uint32_t sundayText;    // day number colour of Sunday 16 May afterwards
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.key; }

class SettingReactionTest : public RiliCtrlTest,
                            public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingReactionTest, Setting_Changed_HeaderAndCellsFollow) {
  const SettingCase& c = GetParam();
  // The change comes after the fill, so it reaches the grid only through the notification.
  ctrl_->SetYearMonth(2021, 5, 1);
  env_.Change(c.key, c.value, c.field);
  EXPECT_EQ(ctrl_->Head()->Label(0)->Text(), c.firstName);
  EXPECT_EQ(TextColour(CellAt(2021, 5, 16)->DayLabel()), c.sundayText);
}

// engweek gives English header labels; weekred turns Sunday red; themeclr off gives the plain grey
// day number.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingReactionTest,
    ::testing::Values(SettingCase{"engweek", &GlobalSetting::engweek, true, "Mon", 0xFFFFFFFF},
                      SettingCase{"weekred", &GlobalSetting::weekred, true, "周一", 0xFFEB3333},
                      SettingCase{"themeclr", &GlobalSetting::themeclr, false, "周一", 0xFF3C3C3C}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(RiliCtrlTest, ShowLunarOff_SettingChanged_ShortTextHidden) {
  ctrl_->SetYearMonth(2021, 5, 1);
  // Hiding the lunar text needs no refill call; the change notification alone hides the label.
  env_.Change("showlunar", false, &GlobalSetting::showlunar);
  EXPECT_FALSE(CellAt(2021, 5, 20)->TextLabel()->IsVisibleSelf());
}

}  // namespace
}  // namespace vr
