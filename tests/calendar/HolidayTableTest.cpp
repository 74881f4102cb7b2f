/*
 * Tests HolidayTable, which reads an XML holiday schedule into three lists: festival entries with
 * descriptions, working days and rest days. Each entry has an id and a day packed as YYYYMMDD.
 * Attach points a DayInfo's holiday, workDay and restDay at the entries for its date and clears
 * them when nothing matches. The fixtures cover a UTF-16 file and broken or non-XML documents;
 * after a failed load every list must be empty and Loaded must be false. The process-wide
 * LoadHolidays prefers a downloaded copy in the data folder but falls back to the copy in the
 * program folder, and keeps the years the download lacks. Across reloads it keeps earlier tables
 * alive, so pointers already handed out stay valid, while memory stays bounded.
 */
#include "calendar/HolidayTable.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <climits>
#include <string>

#include "tests/calendar/CalendarFixtures.h"
#include "tests/support/CaseName.h"
#include "tests/support/HeapInUse.h"

namespace vr {
namespace {

using test::Fixture;
using test::TempFolder;

using test::HeapInUse;

// Only the date is set, because Attach matches on the date alone.
DayInfo DateOnly(int year, int month, int day) {
  DayInfo info{};
  info.year = year;
  info.month = month;
  info.day = day;
  return info;
}

// ---- Reading the document ---------------------------------------------------

TEST(HolidayTable, SampleFile_Load_ReadsRecognisedEntriesInFileOrder) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(Fixture("holiday_sample.xml")));
  ASSERT_EQ(table.Holidays().size(),
            5u);  // two Fests sections accumulate; Note and Unknown skipped
  EXPECT_EQ(table.Holidays()[0].id, 1);
  EXPECT_EQ(table.Holidays()[0].day, 20250101);
  EXPECT_EQ(table.Holidays()[0].desc, "元旦");
  EXPECT_EQ(table.Holidays()[3].desc, "second entry for the same day");
  EXPECT_EQ(table.Holidays()[4].desc, "国庆节");

  ASSERT_EQ(table.WorkDays().size(), 3u);  // the <Date> element is skipped
  EXPECT_EQ(table.WorkDays()[1].id, 2);
  EXPECT_EQ(table.WorkDays()[1].day, 20250208);  // leading blanks are skipped
  EXPECT_EQ(table.WorkDays()[2].day, 2025);      // digits up to the first other character

  ASSERT_EQ(table.RestDays().size(), 5u);
  EXPECT_EQ(table.RestDays()[2].day, 0);  // "tomorrow"
  EXPECT_EQ(table.RestDays()[3].day, 0);  // no text
  EXPECT_EQ(table.RestDays()[4].day, 20251001);
}

TEST(HolidayTable, FestWithoutDesc_Load_HasEmptyDescription) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(Fixture("holiday_sample.xml")));
  // A Fest element with no Desc attribute gets an empty description, not a missing entry.
  EXPECT_EQ(table.Holidays()[2].day, 20250404);
  EXPECT_EQ(table.Holidays()[2].desc, "");
}

TEST(HolidayTable, Utf16Document_Load_DetectsEncoding) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(Fixture("holiday_utf16.xml")));
  ASSERT_EQ(table.Holidays().size(), 1u);
  EXPECT_EQ(table.Holidays()[0].desc, "元旦");
  EXPECT_EQ(table.Holidays()[0].id, 7);
  // The rest-day list is filled from the same UTF-16 document.
  ASSERT_EQ(table.RestDays().size(), 1u);
}

struct BrokenCase {
  const char* fixture;
};

class BrokenHolidayFile : public testing::TestWithParam<BrokenCase> {};

// A missing file, truncated or mismatched tags, the wrong root, an empty file or a non-XML file
// all make LoadFile fail, and Attach then finds nothing.
TEST_P(BrokenHolidayFile, BrokenDocument_Load_LeavesEveryListEmpty) {
  HolidayTable table;
  EXPECT_FALSE(table.LoadFile(Fixture(GetParam().fixture)));
  EXPECT_FALSE(table.Loaded());
  EXPECT_TRUE(table.Holidays().empty());
  EXPECT_TRUE(table.WorkDays().empty());
  EXPECT_TRUE(table.RestDays().empty());
  DayInfo info = DateOnly(2025, 1, 1);
  table.Attach(info);
  EXPECT_EQ(info.holiday, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenHolidayFile,
                         testing::Values(BrokenCase{"holiday_truncated.xml"},
                                         BrokenCase{"holiday_mismatched.xml"},
                                         BrokenCase{"holiday_wrong_root.xml"},
                                         BrokenCase{"no_such_file.xml"}, BrokenCase{"yj_empty.db"},
                                         BrokenCase{"yj_not_a_database.db"}),
                         [](const auto& info) { return test::NamePart(info.param.fixture); });

TEST(HolidayTable, LoadedTable_FailedReload_EmptiesIt) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(Fixture("holiday_sample.xml")));
  // A failed load into a table that was already filled empties it; the old contents are not kept.
  EXPECT_FALSE(table.LoadText("<Holiday><Fests>"));
  EXPECT_TRUE(table.Empty());
}

TEST(HolidayTable, EmptyHolidayElement_Load_SucceedsWithNoEntries) {
  HolidayTable table;
  // A self-closing root element is a valid document with no entries.
  EXPECT_TRUE(table.LoadText("<Holiday/>"));
  EXPECT_TRUE(table.Loaded());
  EXPECT_TRUE(table.Empty());
}

// ---- Attaching to a day -----------------------------------------------------

TEST(HolidayTable, DateInFreeAndFests_Attach_SetsHolidayAndRestDay) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(Fixture("holiday_sample.xml")));
  DayInfo info = DateOnly(2025, 1, 29);
  table.Attach(info);
  ASSERT_NE(info.holiday, nullptr);
  EXPECT_EQ(info.holiday->desc, "春节");  // the first of two entries for the day
  ASSERT_NE(info.restDay, nullptr);
  // The rest day comes from a separate list with its own id, not from the holiday entry.
  EXPECT_EQ(info.restDay->id, 2);
  EXPECT_EQ(info.workDay, nullptr);
}

TEST(HolidayTable, WorkingDay_Attach_SetsOnlyWorkDay) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(Fixture("holiday_sample.xml")));
  DayInfo info = DateOnly(2025, 1, 26);
  table.Attach(info);
  EXPECT_EQ(info.holiday, nullptr);
  EXPECT_EQ(info.restDay, nullptr);
  ASSERT_NE(info.workDay, nullptr);
  EXPECT_EQ(info.workDay->day, 20250126);
}

TEST(HolidayTable, AttachedRecord_AttachUnlistedDay_ClearsPointers) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(Fixture("holiday_sample.xml")));
  DayInfo info = DateOnly(2025, 1, 29);
  table.Attach(info);
  // Only the day changes, so all three pointers must be reset for a date that has no entry.
  info.day = 30;
  table.Attach(info);
  EXPECT_EQ(info.holiday, nullptr);
  EXPECT_EQ(info.restDay, nullptr);
  EXPECT_EQ(info.workDay, nullptr);
}

TEST(HolidayTable, NonNumericDay_Attach_NeverMatchesADate) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(Fixture("holiday_sample.xml")));
  int restDays = 0;
  // Impossible dates such as 2/31 are also tried; they are built only to check that nothing
  // matches them.
  for (int year : {1900, 2025, 2100})
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day) {
        DayInfo info = DateOnly(year, month, day);
        table.Attach(info);
        if (!info.restDay) continue;
        ++restDays;
        // An entry whose text was not a number has day 0, and no packed YYYYMMDD date is 0, so it
        // never matches.
        EXPECT_NE(info.restDay->day, 0);
      }
  EXPECT_EQ(restDays, 3);  // 20250128, 20250129, 20251001
}

// ---- Integers and file choice -----------------------------------------------

struct IntCase {
  const char* text;
  int32_t value;
};

class LeadingInt : public testing::TestWithParam<IntCase> {};

TEST_P(LeadingInt, Text_Parse_FollowsLeadingDigitsRule) {
  EXPECT_EQ(ParseLeadingInt(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingInt,
    testing::Values(IntCase{"20250101", 20250101}, IntCase{"  \t\n42", 42}, IntCase{"+7", 7},
                    IntCase{"-12x", -12}, IntCase{"12 34", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                    IntCase{"-", 0}, IntCase{" - 5", 0}, IntCase{"2147483647", INT32_MAX},
                    IntCase{"99999999999999999999", INT32_MAX}, IntCase{"-2147483648", INT32_MIN},
                    IntCase{"-99999999999999999999", INT32_MIN}),
    [](const auto& info) { return test::CaseName("text", info.param.text); });

TEST(HolidayFileChoice, BothCopiesPresent_Choose_PrefersDataFolder) {
  TempFolder program, data;
  program.CopyIn(Fixture("holiday_sample.xml"), "holiday.xml");
  const std::string downloaded = data.CopyIn(Fixture("holiday_utf16.xml"), "holiday.xml");
  // When both folders hold a copy, the downloaded one in the data folder is chosen.
  EXPECT_EQ(ChooseHolidayFile(program.Path(), data.Path()), downloaded);
}

TEST(HolidayFileChoice, NoDownloadedCopy_Choose_UsesProgramFolder) {
  TempFolder program, data;
  const std::string shipped = program.CopyIn(Fixture("holiday_sample.xml"), "holiday.xml");
  EXPECT_EQ(ChooseHolidayFile(program.Path(), data.Path()), shipped);
  // A data folder that does not exist, or an empty path, falls back to the program folder's copy.
  EXPECT_EQ(ChooseHolidayFile(program.Path(), data.File("missing-folder")), shipped);
  EXPECT_EQ(ChooseHolidayFile(program.Path(), ""), shipped);
}

class BrokenDownloadedCopy : public testing::TestWithParam<BrokenCase> {};

// A broken file in the data folder (an error page, a truncated download)
// never hides the shipped schedule.
TEST_P(BrokenDownloadedCopy, LoadHolidays_FallsBackToShippedCopy) {
  TempFolder program, data;
  const std::string shipped = program.CopyIn(Fixture("holiday_sample.xml"), "holiday.xml");
  data.CopyIn(Fixture(GetParam().fixture), "holiday.xml");
  // LoadHolidays returns the path of the file it actually used.
  EXPECT_EQ(LoadHolidays(program.Path(), data.Path()), shipped);
  EXPECT_TRUE(Holidays().Loaded());
  DayInfo info = DateOnly(2025, 1, 29);
  AttachHolidays(info);
  ASSERT_NE(info.holiday, nullptr);
  EXPECT_EQ(info.holiday->desc, "春节");
  EXPECT_NE(info.restDay, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenDownloadedCopy,
                         testing::Values(BrokenCase{"yj_empty.db"},
                                         BrokenCase{"holiday_truncated.xml"},
                                         BrokenCase{"holiday_wrong_root.xml"}),
                         [](const auto& info) { return test::NamePart(info.param.fixture); });

// A downloaded file that covers 2026 only still shows the shipped 2025; for
// 2026 the download alone counts.
TEST(ProcessHolidays, DownloadLackingShippedYears_Load_KeepsThoseYears) {
  TempFolder program, data;
  program.CopyIn(Fixture("holiday_sample.xml"), "holiday.xml");
  const std::string downloaded =
      data.Write("holiday.xml",
                 "<Holiday><Fests><Fest ID=\"1\" Day=\"20260217\" Desc=\"春节\"/></Fests>"
                 "<Free><Day ID=\"1\">20260217</Day></Free></Holiday>");
  // The download is reported as the source, yet the shipped 2025 days still attach below.
  EXPECT_EQ(LoadHolidays(program.Path(), data.Path()), downloaded);
  DayInfo shippedDay = DateOnly(2025, 1, 29), newDay = DateOnly(2026, 2, 17);
  AttachHolidays(shippedDay);
  AttachHolidays(newDay);
  EXPECT_NE(shippedDay.restDay, nullptr);
  ASSERT_NE(newDay.holiday, nullptr);
  EXPECT_EQ(newDay.holiday->desc, "春节");
  EXPECT_NE(newDay.restDay, nullptr);
}

TEST(ProcessHolidays, Reload_KeepsEarlierPointersValid) {
  TempFolder program, data;
  program.CopyIn(Fixture("holiday_sample.xml"), "holiday.xml");
  LoadHolidays(program.Path(), data.Path());
  DayInfo info = DateOnly(2025, 1, 29);
  AttachHolidays(info);
  ASSERT_NE(info.holiday, nullptr);
  // The second load replaces the table while info still holds pointers into the first one.
  LoadHolidays(program.Path(), data.Path());
  EXPECT_EQ(info.holiday->desc, "春节");  // read after the reload: still alive
  DayInfo again = DateOnly(2025, 1, 29);
  AttachHolidays(again);
  // After the reload, a new Attach points into the fresh table's entries.
  EXPECT_NE(again.holiday, info.holiday);  // the fresh table's entry
}

// A widget that runs for a year reloads once a day: the tables before the
// last two are freed (LeakSanitizer and the heap count tell).
TEST(ProcessHolidays, DailyReloads_HoldAtMostTwoTables) {
  TempFolder program, data;
  // The real shipped schedule is used, so the size of each table matches what a running widget
  // would hold.
  program.CopyIn(VR_SOURCE_DIR "/data/holiday.xml", "holiday.xml");
  LoadHolidays(program.Path(), data.Path());
  // Two loads before measuring reach the steady state of two tables, so the baseline already
  // includes both.
  LoadHolidays(program.Path(), data.Path());
  const size_t before = HeapInUse();
  for (int day = 0; day < 50; ++day) LoadHolidays(program.Path(), data.Path());
  // One table of the shipped file holds about 50 KB; fifty kept would be 2.5 MB.
  EXPECT_LT(static_cast<long>(HeapInUse()) - static_cast<long>(before), 200 * 1024);
}

}  // namespace
}  // namespace vr
