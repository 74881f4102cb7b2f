// Which records mark which day: the birthday rules with numbers alone, then
// the index over a real records file and the lunar engine.
#include <gtest/gtest.h>

#include "calendar/LunarCalendar.h"
#include "records/NoteMgr.h"
#include "tests/support/TempFolder.h"
#include "views/MonthRecords.h"

namespace vr {
namespace {

// The guid doubles as the name; the birth time is set at hour 9 of the given date, and solar picks
// the calendar used for matching.
BirthdayData Birthday(const std::string& guid, int year, int month, int day, bool solar) {
  BirthdayData b;
  b.guid = guid;
  b.name = guid;
  b.time = MakeTimeRecord(year, month, day, 9);
  b.solar = solar;
  return b;
}

// Fills every DayInfo field, lunar ones included, as MonthRecords::For needs.
DayInfo At(int year, int month, int day) {
  DayInfo info{};
  BuildDayInfo(year, month, day, info);
  return info;
}

struct FallsCase {
  const char* name;
  bool solar;
  // The birth date's lunar month and day, given apart from the birthday record; empty in the
  // Gregorian cases and in the unknown-date case.
  LunarMonthDay birthLunar;
  DayInfo day;  // only the fields the rule reads
  bool expected;
};
void PrintTo(const FallsCase& c, std::ostream* os) { *os << c.name; }

// Sets only the Gregorian and lunar month and day fields, and leaves the rest zero.
DayInfo Fields(int year, int month, int day, int lunarMonth, int lunarDay) {
  DayInfo info{};
  info.year = year;
  info.month = month;
  info.day = day;
  info.lunarMonth = lunarMonth;
  info.lunarDay = lunarDay;
  return info;
}

class BirthdayFallsOnTest : public ::testing::TestWithParam<FallsCase> {};

// Born 1990-03-15, by the lunar calendar on the 8th month, 15th day.
TEST_P(BirthdayFallsOnTest, BirthdayAndDay_BirthdayFallsOn_ByItsCalendarFromItsYear) {
  const FallsCase& c = GetParam();
  EXPECT_EQ(BirthdayFallsOn(Birthday("b", 1990, 3, 15, c.solar), c.birthLunar, c.day), c.expected);
}

// A Gregorian birthday matches the same month and day from the birth year on: 1990 matches, 1989
// does not. A lunar birthday matches the lunar month and day the same way. Each ignores the other
// calendar, and an unknown lunar birth date matches nothing, even a day whose lunar fields are
// zero.
INSTANTIATE_TEST_SUITE_P(
    Rules, BirthdayFallsOnTest,
    ::testing::Values(
        FallsCase{"GregorianLaterYear", true, {}, Fields(2021, 3, 15, 2, 3), true},
        FallsCase{"GregorianBirthDay", true, {}, Fields(1990, 3, 15, 2, 19), true},
        FallsCase{"GregorianYearBefore", true, {}, Fields(1989, 3, 15, 2, 8), false},
        FallsCase{"GregorianOtherDay", true, {}, Fields(2021, 3, 16, 2, 4), false},
        FallsCase{"GregorianIgnoresLunar", true, {8, 15}, Fields(2021, 9, 21, 8, 15), false},
        FallsCase{"LunarSameLunarDay", false, {8, 15}, Fields(2021, 9, 21, 8, 15), true},
        FallsCase{"LunarYearBefore", false, {8, 15}, Fields(1989, 9, 14, 8, 15), false},
        FallsCase{"LunarIgnoresGregorian", false, {8, 15}, Fields(2021, 3, 15, 2, 3), false},
        FallsCase{"LunarUnknownBirthDate", false, {}, Fields(2021, 1, 1, 0, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

class MonthRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a records file freshly opened in its own temp folder, with the clock
    // fixed at 2021-09-01 10:00.
    ASSERT_EQ(records.LoadFile(temp.File("NoteMgr.db")).status, OpenStatus::Opened);
  }

  test::TempFolder temp;
  ManualClock clock{MakeTimeRecord(2021, 9, 1, 10)};
  NoteMgr records{clock};
  MonthRecords marks;
};

TEST_F(MonthRecordsTest, RecordsAroundTheRange_Collect_EachDayFindsOnlyItsOwn) {
  NoteData inside(MakeTimeRecord(2021, 9, 21, 8));
  inside.guid = "n1";
  inside.inf = "中秋聚餐";
  NoteData outside(MakeTimeRecord(2021, 11, 21, 8));
  outside.guid = "n2";
  ASSERT_TRUE(records.AddNote(inside));
  ASSERT_TRUE(records.AddNote(outside));
  ASSERT_TRUE(records.AddFlag(20210921, 1));
  ASSERT_TRUE(records.AddFlag(20210921, 3));
  ASSERT_TRUE(records.AddFlag(20211121, 2));
  // Born on 中秋 2000 (12 September), which fell on 21 September in 2021.
  ASSERT_TRUE(records.AddBirthday(Birthday("lunar", 2000, 9, 12, false)));
  ASSERT_TRUE(records.AddBirthday(Birthday("solar", 2000, 9, 12, true)));
  // 30 February does not exist; the record is still added, and it marks neither of the days
  // checked below.
  ASSERT_TRUE(records.AddBirthday(Birthday("impossible", 2001, 2, 30, false)));

  // The range takes yyyymmdd numbers; it covers 21 and 12 September but not 21 November, where the
  // second note and the kind-2 flag lie.
  marks.Collect(records, 20210829, 20211009);
  const DayRecords mid = marks.For(At(2021, 9, 21));
  ASSERT_EQ(mid.notes.size(), 1u);
  EXPECT_EQ(mid.notes[0]->guid, "n1");
  // Only the lunar birthday falls on 21 September, and only the solar one on the 12th, since each
  // matches by its own calendar.
  ASSERT_EQ(mid.birthdays.size(), 1u);
  EXPECT_EQ(mid.birthdays[0]->guid, "lunar");
  EXPECT_TRUE(mid.HasFlag(1));
  EXPECT_FALSE(mid.HasFlag(2));
  EXPECT_TRUE(mid.HasFlag(3));

  const DayRecords twelfth = marks.For(At(2021, 9, 12));
  ASSERT_EQ(twelfth.birthdays.size(), 1u);
  EXPECT_EQ(twelfth.birthdays[0]->guid, "solar");
  EXPECT_TRUE(twelfth.notes.empty());
  // Outside the collected range nothing is indexed.
  const DayRecords late = marks.For(At(2021, 11, 21));
  EXPECT_TRUE(late.notes.empty());
  EXPECT_FALSE(late.HasFlag(2));
}

}  // namespace
}  // namespace vr
