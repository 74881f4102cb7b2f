// The day detail panel: its texts from the calendar, the almanac and the
// records (the line rules with numbers alone), and the panel in a headless
// window beside its owner: placement, the second click, notes with their
// delete confirmation, and the colour layer of the theme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "app/theme/Theme.h"
#include "calendar/CalendarData.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"
#include "tests/support/Contrast.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/render/HighlightMarkup.h"
#include "views/DayDetailText.h"
#include "views/DetailInfoDlg.h"
#include "views/NoteDetailItem.h"
#include "views/UINoteDetailButton.h"

namespace vr {
namespace {

using popup_test::PopupTest;

// The shipped holiday file, almanac and festival table, once per program.
class CalendarDataEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { (void)LoadCalendarData(VR_BIN_DIR, folder_.Path()); }

 private:
  test::TempFolder folder_;
};
const auto* const kCalendarData =
    ::testing::AddGlobalTestEnvironment(new CalendarDataEnvironment());

// --- The texts --------------------------------------------------------------------------

// A year whose notice is not in yet shows its statutory holidays as expected
// (预计), with no working day guessed; once the year's schedule is there (as
// the yearly update merges it into the data folder), the same day names the
// notice instead. The shipped schedule ends with 2026.
TEST(DayDetailTextTest, YearWithoutNotice_ThenNoticeArrives_ExpectedTurnsOfficial) {
  ASSERT_FALSE(Holidays().CoversYear(2027));
  const CivilDate newYear{2027, 2, 6};  // 正月初一 of 2027
  EXPECT_NE(BuildDayDetailText(newYear, {2026, 12, 1}, {})
                .notice.find("预计休：春节（2027年安排尚未公布）"),
            std::string::npos);
  EXPECT_EQ(BuildDayDetailText({2027, 2, 8}, {2026, 12, 1}, {}).notice, "");

  test::TempFolder data;
  data.Write("holiday.xml",
             "<Holiday><Fests><Fest ID=\"1\" Day=\"20270206\" Desc=\"春节\"/></Fests>"
             "<Free><Day ID=\"1\">20270206</Day></Free></Holiday>");
  (void)LoadHolidays(VR_BIN_DIR, data.Path());
  const std::string official = BuildDayDetailText(newYear, {2026, 12, 1}, {}).notice;
  EXPECT_EQ(official.find("预计"), std::string::npos);
  EXPECT_NE(official.find("休：国务院办公厅关于2027年部分节假日安排的通知"), std::string::npos);
  (void)LoadHolidays(VR_BIN_DIR, "");  // the shipped schedule again
}

TEST(DayDetailTextTest, NearMidnightNewMoon_Build_SaysTheMonthMayStartADayApart) {
  EXPECT_NE(BuildDayDetailText({2057, 9, 28}, {2026, 1, 1}, {})
                .notice.find("此日朔望时刻接近子夜，月首日期可能与其他历书相差一天"),
            std::string::npos);
  EXPECT_EQ(BuildDayDetailText({2057, 9, 30}, {2026, 1, 1}, {}).notice, "");
}

TEST(DayDetailTextTest, BeijingDate_OtherThanLocal_IsNamed) {
  // 2027-02-06 00:30 in Beijing is 2027-02-05 16:30 UTC: a reader in UTC is
  // still on 2027-02-05, Beijing already on 正月初一.
  const int64_t instant = (DaysFromCivil(2027, 2, 5) * 86400) + 16 * 3600 + 30 * 60;
  EXPECT_EQ(BeijingDateNote({2027, 2, 5}, instant), "北京时间已是正月初一");
  EXPECT_EQ(BeijingDateNote({2027, 2, 6}, instant), "");
  // Behind: at 2027-02-06 15:00 UTC a reader in UTC+10 is on 2027-02-07,
  // Beijing (23:00) still on 正月初一.
  EXPECT_EQ(BeijingDateNote({2027, 2, 7}, (DaysFromCivil(2027, 2, 6) * 86400) + 15 * 3600),
            "北京时间还是正月初一");
}

TEST(DayDetailTextTest, LunarNewYear2023_Build_TitleNamesAlmanacAndFestivalLines) {
  const DayDetailText t = BuildDayDetailText({2023, 1, 22}, {2023, 1, 22}, {});
  EXPECT_EQ(t.title, "2023年01月 【兔年】正月初一");
  EXPECT_EQ(t.day, "22");
  EXPECT_EQ(t.lunarDate, "壬寅年 癸丑月 庚辰日");
  EXPECT_EQ(t.xingzuo, "生肖：兔 星座：水瓶座");
  EXPECT_FALSE(t.yi.empty());  // yj.db holds the day
  EXPECT_FALSE(t.ji.empty());
  EXPECT_TRUE(t.termMoment.empty());
  ASSERT_FALSE(t.lines.empty());
  EXPECT_EQ(t.lines[0], "今天 是 {春节}");
  // Another day looking at the same festival counts the days to it.
  const DayDetailText before = BuildDayDetailText({2023, 1, 13}, {2023, 1, 22}, {});
  EXPECT_NE(std::find(before.lines.begin(), before.lines.end(), "距离 春节 还有 {9天}"),
            before.lines.end());
}

TEST(DayDetailTextTest, SolarTermDays_Build_ShowTheMomentInBeijingTime) {
  // Published instants (UTC) plus eight hours.
  const struct {
    CivilDate date;
    const char* moment;
  } cases[] = {
      {{2026, 12, 22}, "冬至 12月22日 04:50"},  // 2026-12-21 20:50 UTC
      {{2024, 3, 20}, "春分 3月20日 11:06"},    // 2024-03-20 03:06 UTC
      {{2025, 6, 21}, "夏至 6月21日 10:42"},    // 2025-06-21 02:42 UTC
      {{2026, 12, 21}, ""},                     // the day before has none
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildDayDetailText(c.date, {2000, 1, 1}, {}).termMoment, c.moment)
        << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
}

TEST(DayDetailTextTest, EveryDayOf2024_SolarTermMoment_FallsOnTheDayOfTheTerm) {
  int y = 2024, m = 1, d = 1, terms = 0;
  for (; y == 2024; NextDay(y, m, d)) {
    DayInfo info{};
    BuildDayInfo(y, m, d, info);
    CivilTime moment;
    const bool has = SolarTermMoment(y, m, d, moment);
    EXPECT_EQ(has, info.solarTerm >= 0) << m << "-" << d;
    if (!has) continue;
    ++terms;
    EXPECT_EQ(moment.year * 10000 + moment.month * 100 + moment.day, DateKey(y, m, d));
  }
  EXPECT_EQ(terms, 24);
}

TEST(DayDetailTextTest, BirthdaysAndFestivals_DetailLines_BirthdaysFirstAtMostSix) {
  const std::vector<FestivalAhead> festivals = {
      {0, {"春节"}}, {14, {"元宵节", "情人节"}}, {20, {"A", "B"}}};
  const auto lines = DetailLines(false, {"甲", "乙", "丙"}, festivals);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "这天 是 {甲} 的生日", "这天 是 {乙} 的生日", "这天 是 {丙} 的生日",
                       "这天 是 {春节}", "距离 元宵节 还有 {14天}", "距离 情人节 还有 {14天}"}));
  EXPECT_EQ(DetailLines(true, {}, {{0, {"春节"}}}), std::vector<std::string>{"今天 是 {春节}"});
  EXPECT_EQ(DetailLines(true, {"1", "2", "3", "4", "5", "6", "7"}, festivals).size(), 6u);
}

TEST(DayDetailTextTest, DaysOf2023_FestivalsAhead_WithinSixtyDaysStoppingAfterMoreThanFour) {
  int y = 2023, m = 1, d = 1;
  for (int i = 0; i < 365; i += 7) {
    const std::vector<FestivalAhead> ahead = FestivalsAhead({y, m, d});
    int total = 0;
    for (size_t k = 0; k < ahead.size(); ++k) {
      EXPECT_GE(ahead[k].offset, 0);
      EXPECT_LT(ahead[k].offset, 60);
      if (k > 0) {
        EXPECT_GT(ahead[k].offset, ahead[k - 1].offset);
      }
      EXPECT_LE(total, 4) << "went on after the count passed 4";
      total += static_cast<int>(ahead[k].names.size());
    }
    for (int step = 0; step < 7; ++step) NextDay(y, m, d);
  }
}

// --- The panel --------------------------------------------------------------------------

class DetailPanelTest : public PopupTest {
 protected:
  DetailPanelTest() : PopupTest("themeclr=1\nbackalpha=50\n") {}
  ~DetailPanelTest() override {
    if (panel_) panel_->CloseHost();
  }
  DetailInfoDlg* Panel() {
    if (!panel_)
      panel_.reset(new DetailInfoDlg(sys_, env_.Settings(), env_.Records(), env_.Clock()));
    return panel_.get();
  }
  void Show(const CivilDate& d) {
    Panel()->ShowDay(owner_.get(), d.year, d.month, d.day);
    sys_.RunUntilIdle();
  }
  std::string Text(const char* id) { return Panel()->FindById(id)->Text(); }
  void AddNote(const char* guid, const CivilDate& d, const char* text, bool finished = false) {
    NoteData note = rili_test::Note(guid, d.year, d.month, d.day, text);
    note.SetFinished(finished);
    ASSERT_TRUE(env_.Records().AddNote(note));
  }

  UIRefPtr<DetailInfoDlg> panel_;
};

TEST_F(DetailPanelTest, OwnerAwayFromTheLeftEdge_ShowDay_LeftOfItWithItsHeight) {
  MakeOwner();
  Show({2021, 5, 12});
  EXPECT_TRUE(Panel()->IsShown());
  EXPECT_EQ(Panel()->Native()->Bounds(), WinRect::FromXYWH(300, 101, 300, 552));
  EXPECT_EQ(Text("idday"), "12");
  EXPECT_EQ(Text("idtitle"), "2021年05月 【牛年】四月初一");
  EXPECT_EQ(Panel()->FindById("idrootclr")->Rect(), UIRect::FromXYWH(0, 0, 300, 552));
}

TEST_F(DetailPanelTest, LongAlmanacWithoutNotes_ShowDay_EmptyListFitsWithoutScrollBar) {
  MakeOwner();
  Show({2026, 12, 18});  // four lines of 宜
  auto* list = static_cast<UIScrollVertView*>(Panel()->FindById("iddetail_list"));
  EXPECT_EQ(Panel()->Notes()->RowCount(), 0);
  EXPECT_LT(list->Height(), 160);
  EXPECT_FALSE(list->Bar()->IsVisibleSelf());
  EXPECT_EQ(Panel()->Notes()->Height(), list->Viewport()->Height());
}

TEST_F(DetailPanelTest, OwnerAtTheLeftEdge_ShowDay_RightOfIt) {
  MakeOwner(WinRect::FromXYWH(0, 50, 647, 500));
  Show({2021, 5, 12});
  EXPECT_EQ(Panel()->Native()->Bounds(), WinRect::FromXYWH(647, 51, 300, 500));
  const WinRect work{0, 0, 1280, 800};
  EXPECT_EQ(DetailInfoDlg::PlaceBeside(WinRect::FromXYWH(299, 0, 10, 10), work, 300, 10).x, 309);
  EXPECT_EQ(DetailInfoDlg::PlaceBeside(WinRect::FromXYWH(300, 0, 10, 10), work, 300, 10).x, 0);
}

TEST_F(DetailPanelTest, OpenPanel_SameDayThenAnotherDay_ClosesThenRefillsInPlace) {
  MakeOwner();
  Show({2021, 5, 12});
  Show({2021, 5, 12});
  EXPECT_FALSE(Panel()->IsShown());
  EXPECT_EQ(Panel()->ShownDate().year, 0);
  Show({2021, 5, 12});
  EXPECT_TRUE(Panel()->IsShown());
  Show({2021, 6, 21});  // another day: filled again, still open
  EXPECT_TRUE(Panel()->IsShown());
  EXPECT_EQ(Text("idday"), "21");
  EXPECT_EQ(Text("idtermtime"), "夏至 6月21日 11:32");
  ClickAt(Panel()->FindById("btnclose"));
  EXPECT_FALSE(Panel()->IsShown());
}

TEST_F(DetailPanelTest, DayWithNotes_ShowDay_UnfinishedNotesAsRowsSizedByText) {
  MakeOwner();
  AddNote("n1", {2021, 5, 20}, "短");
  AddNote("n2", {2021, 5, 20}, "done", true);
  AddNote("n3", {2021, 5, 21}, "another day");
  AddNote("n4", {2021, 5, 20}, std::string(400, 'x').c_str());
  Show({2021, 5, 20});
  NoteDetailItem* notes = Panel()->Notes();
  ASSERT_EQ(notes->RowCount(), 2);
  EXPECT_EQ(notes->Row(0)->NoteGuid(), "n1");
  EXPECT_EQ(notes->Row(1)->NoteGuid(), "n4");
  EXPECT_EQ(notes->Row(0)->Parent()->Height(), NoteDetailItem::kMinRowHeight);
  EXPECT_EQ(notes->Row(1)->Parent()->Height(), NoteDetailItem::kMaxRowHeight);
  // A note added for the day while the panel shows it appears at once.
  AddNote("n5", {2021, 5, 20}, "later");
  EXPECT_EQ(notes->RowCount(), 3);
}

TEST_F(DetailPanelTest, NoteRow_PointerOverAndAway_DeleteButtonShowsAndHides) {
  MakeOwner();
  AddNote("n1", {2021, 5, 20}, "note");
  Show({2021, 5, 20});
  UINoteDetailButton* row = Panel()->Notes()->Row(0);
  EXPECT_FALSE(row->DeleteButton()->IsVisibleSelf());
  UIPoint at;
  row->ScreenOrigin(&at);
  sys_.MoveMouse({at.x + 20, at.y + 10});
  sys_.RunUntilIdle();
  EXPECT_TRUE(row->DeleteButton()->IsVisibleSelf());
  row->DeleteButton()->ScreenOrigin(&at);
  sys_.MoveMouse({at.x + 5, at.y + 5});  // onto the button itself: still shown
  sys_.RunUntilIdle();
  EXPECT_TRUE(row->DeleteButton()->IsVisibleSelf());
  sys_.MoveMouse({at.x + 5, at.y - 200});
  sys_.RunUntilIdle();
  EXPECT_FALSE(row->DeleteButton()->IsVisibleSelf());
}

TEST_F(DetailPanelTest, NoteRowDelete_ConfirmedOrCancelled_DeletesOnlyWhenConfirmed) {
  MakeOwner();
  AddNote("n1", {2021, 5, 20}, "first");
  AddNote("n2", {2021, 5, 20}, "second");
  Show({2021, 5, 20});
  AnswerBoxes(1);  // 取消
  Panel()->Notes()->Row(0)->DeleteButton()->FireEvent("click");
  sys_.RunUntilIdle();
  EXPECT_EQ(boxTexts_, std::vector<std::string>{"确定要删除记录吗?"});
  EXPECT_EQ(Panel()->Notes()->RowCount(), 2);
  AnswerBoxes(2);  // 确定
  Panel()->Notes()->Row(0)->DeleteButton()->FireEvent("click");
  sys_.RunUntilIdle();
  EXPECT_EQ(env_.Records().FindNote("n1"), nullptr);
  ASSERT_EQ(Panel()->Notes()->RowCount(), 1);
  EXPECT_EQ(Panel()->Notes()->Row(0)->NoteGuid(), "n2");
  // The last one goes: the empty list's picture fits without a scroll bar.
  Panel()->Notes()->Row(0)->DeleteButton()->FireEvent("click");
  sys_.RunUntilIdle();
  auto* list = static_cast<UIScrollVertView*>(Panel()->FindById("iddetail_list"));
  EXPECT_EQ(Panel()->Notes()->RowCount(), 0);
  EXPECT_FALSE(list->Bar()->IsVisibleSelf());
  EXPECT_EQ(Panel()->Notes()->Height(), list->Viewport()->Height());
}

// Without a compositor (or a desktop picture) the translucent panel is blended
// over an opaque colour: in the light scheme a light one, as under the
// widget, so that its grey text stays readable.
class DetailPanelLightTest : public DetailPanelTest {
 protected:
  DetailPanelLightTest() { env_.Change("themeclr", false, &GlobalSetting::themeclr); }
};

TEST_F(DetailPanelLightTest, NoCompositor_ShowDay_TextColourReadableOnTheBackground) {
  sys_.SetCompositor(false);
  MakeOwner();
  Show({2021, 5, 12});
  const uint64_t id = Panel()->Native()->Id();
  EXPECT_EQ(sys_.Find(id)->OpaqueBackdrop(), SchemeBackdrop(false));
  const uint32_t background = sys_.ScreenPixel(id, 15, 20);  // no text there
  EXPECT_GE(test::ContrastRatio(background, 0x60656F), 4.5) << std::hex << background;
  // Back to the dark scheme: the dark colour under the white text again.
  env_.Change("themeclr", true, &GlobalSetting::themeclr);
  EXPECT_EQ(sys_.Find(id)->OpaqueBackdrop(), SchemeBackdrop(true));
}

// Braces in a birthday's name are part of the name, not highlight markup.
TEST_F(DetailPanelTest, BirthdayNameWithBraces_ShowDay_NameShownWhole) {
  MakeOwner();
  ASSERT_TRUE(env_.Records().AddBirthday(rili_test::SolarBirthday("b1", 1990, 5, 20, "{小}王\\")));
  Show({2021, 5, 20});
  HighlightDoc doc;
  ASSERT_TRUE(ParseHighlightMarkup(Text("idjie1"), &doc));
  std::string shown, highlighted;
  for (const HighlightRun& run : doc.runs) {
    shown += run.text;
    if (!run.clr.empty()) highlighted += run.text;
  }
  EXPECT_EQ(shown, "这天 是 {小}王\\ 的生日");
  EXPECT_EQ(highlighted, "{小}王\\");
}

TEST_F(DetailPanelTest, ThemeSettings_Change_ColourLayerAndLineColours) {
  MakeOwner();
  Show({2021, 5, 12});
  UIControl* layer = Panel()->FindById("idrootclr");
  EXPECT_EQ(layer->GetAttribute("back"), "clr:clr=#7F000000|border=#B1000000");
  env_.Change("backalpha", 90, &GlobalSetting::backalpha);  // 229: the border is opaque
  EXPECT_EQ(layer->GetAttribute("back"), "clr:clr=#E5000000|border=#FF000000");
  EXPECT_NE(Text("idjie1").find("#ffffffff"), std::string::npos);
  env_.Change("themeclr", false, &GlobalSetting::themeclr);
  EXPECT_EQ(layer->GetAttribute("back"), "clr:clr=#E5ffffff|border=#FFffffff");
  EXPECT_NE(Text("idjie1").find("#ff60656f"), std::string::npos);
  EXPECT_NE(Panel()->FindById("btnclose")->GetAttribute("back").find("img\\black\\"),
            std::string::npos);
}

}  // namespace
}  // namespace vr
