// The date calculator's arithmetic: differences and offsets in whole days
// over 1900..2100, the result texts, and working days counted against the
// shipped holiday schedule (the expected counts were worked out by hand from
// data/holiday.xml).
#include <gtest/gtest.h>

#include <string>

#include "calendar/HolidayTable.h"
#include "pages/DateCalc.h"
#include "tests/support/CaseName.h"

namespace vr::date_calc {
namespace {

TEST(DateCalcTest, SixtyDayExample_DifferenceText_ShowsCountInBraces) {
  EXPECT_EQ(DifferenceText({2024, 1, 1}, {2024, 3, 1}),
            "计算结果：2024年1月1日与2024年3月1日 相差 {60} 天");
}

struct DiffCase {
  std::string name;
  CivilDate from, to;
  int64_t days;
};

class DayDifferenceTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DayDifferenceTest, TwoDates_DayDifference_CountsWholeDays) {
  EXPECT_EQ(DayDifference(GetParam().from, GetParam().to), GetParam().days);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DayDifferenceTest,
    ::testing::Values(DiffCase{"EndEarlier", {2024, 3, 1}, {2024, 1, 1}, -60},
                      DiffCase{"SameDay", {2024, 5, 5}, {2024, 5, 5}, 0},
                      // China kept daylight saving in 1986..1991; a day is a day.
                      DiffCase{"AcrossDaylightSaving1988", {1988, 4, 1}, {1988, 5, 1}, 30},
                      DiffCase{"Before1970", {1900, 1, 1}, {1970, 1, 1}, 25567},
                      DiffCase{"WholeRange", {1900, 1, 1}, {2100, 12, 31}, 73413}),
    test::ByName{});

struct OffsetCase {
  std::string name;
  CivilDate start;
  int64_t days;
  CivilDate expected;
};

class OffsetDateTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetDateTest, StartAndCount_OffsetDate_LandsOnDate) {
  const std::optional<CivilDate> result = OffsetDate(GetParam().start, GetParam().days);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OffsetDateTest,
    ::testing::Values(OffsetCase{"ForwardAcrossMonthEnd", {2024, 1, 31}, 1, {2024, 2, 1}},
                      OffsetCase{"BackAcrossYearEnd", {2024, 1, 31}, -31, {2023, 12, 31}},
                      OffsetCase{"ForwardAcrossYearEnd", {2024, 12, 25}, 10, {2025, 1, 4}},
                      OffsetCase{"ForwardOverLeapDay", {2024, 2, 28}, 2, {2024, 3, 1}},
                      OffsetCase{"BeyondInt32Seconds", {1900, 1, 1}, 73413, {2100, 12, 31}},
                      OffsetCase{"BackToFirstDay", {2100, 12, 31}, -73413, {1900, 1, 1}}),
    test::ByName{});

TEST(DateCalcTest, CountLeavingRange_OffsetDate_GivesNothing) {
  EXPECT_FALSE(OffsetDate({2100, 12, 31}, 1).has_value());
  EXPECT_FALSE(OffsetDate({1900, 1, 1}, -1).has_value());
  EXPECT_FALSE(OffsetDate({2000, 1, 1}, INT64_MAX).has_value());
  EXPECT_FALSE(OffsetDate({2000, 1, 1}, INT64_MIN).has_value());
}

TEST(DateCalcTest, Offsets_OffsetText_ReadsDirectionCountAndDate) {
  EXPECT_EQ(OffsetText({2024, 1, 31}, "往前", 1, OffsetDate({2024, 1, 31}, 1)),
            "计算结果：2024年1月31日 往前 {1天} 是 {2024年2月1日}");
  EXPECT_EQ(OffsetText({2024, 1, 31}, "后退", 31, OffsetDate({2024, 1, 31}, -31)),
            "计算结果：2024年1月31日 后退 {31天} 是 {2023年12月31日}");
  EXPECT_EQ(OffsetText({2100, 12, 1}, "往前", 40, std::nullopt),
            "计算结果：2100年12月1日 往前 {40天} 超出1900年至2100年，没有结果");
}

TEST(DateCalcTest, EditTexts_ParseDayCount_ReadsLeadingDigitsRefusesTooMany) {
  const struct {
    const char* text;
    std::optional<int64_t> count;
  } cases[] = {
      {"", 0},
      {"x12", 0},
      {"0042天", 42},
      {"73413", 73413},  // 1900-01-01 to 2100-12-31
      {"73414", std::nullopt},
      {"1000000000", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDayCount(c.text), c.count) << c.text;
  EXPECT_EQ(TooLargeCountText(), "计算结果：天数太大，1900年至2100年之间最多相差73413天");
}

// --- Working days over the shipped schedule --------------------------------------------------

class WorkingDaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(table_.LoadFile(std::string(VR_SOURCE_DIR) + "/data/holiday.xml"));
  }
  HolidayTable table_;
};

struct WorkCase {
  std::string name;
  CivilDate from, to;
  int64_t working;
};

class WorkingDayCountTest : public WorkingDaysTest,
                            public ::testing::WithParamInterface<WorkCase> {};

TEST_P(WorkingDayCountTest, RangeInSchedule_Count_MatchesHandCount) {
  const WorkingDays days(table_);
  EXPECT_EQ(days.Count(GetParam().from, GetParam().to), GetParam().working);
  // The order of the two dates does not matter.
  EXPECT_EQ(days.Count(GetParam().to, GetParam().from), GetParam().working);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkingDayCountTest,
    ::testing::Values(
        // 21 weekdays, 5 of them rest (2/12..2/16), Sundays 2/4 and 2/18 worked.
        WorkCase{"SpringFestival2024", {2024, 2, 1}, {2024, 3, 1}, 18},
        // 9/27, 9/29 (Sunday worked), 9/30, 10/8..10/11, 10/12 (Saturday), 10/14.
        WorkCase{"NationalDay2024", {2024, 9, 27}, {2024, 10, 15}, 9},
        // 15 weekdays, 6 rest (1/28..1/31, 2/3, 2/4), Sunday 1/26 and Saturday 2/8 worked.
        WorkCase{"SpringFestival2025", {2025, 1, 20}, {2025, 2, 10}, 11},
        // 9/29, 9/30, 10/9, 10/10 and Saturday 10/11.
        WorkCase{"NationalDay2025", {2025, 9, 29}, {2025, 10, 13}, 5},
        // 12/30, 12/31, 1/2, 1/3: New Year's Day off.
        WorkCase{"AcrossNewYear2025", {2024, 12, 30}, {2025, 1, 6}, 4}),
    test::ByName{});

// Whole years in the other regions' schedules, counted by hand from the
// governments' lists (Monday to Friday, less the holidays among them).
struct RegionYearCase {
  std::string name;
  std::string file;
  int year;
  int64_t working;
};

class RegionWorkingYearTest : public ::testing::TestWithParam<RegionYearCase> {};

TEST_P(RegionWorkingYearTest, WholeYear_Count_MatchesHandCount) {
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(std::string(VR_SOURCE_DIR) + "/data/" + GetParam().file));
  const WorkingDays days(table);
  EXPECT_EQ(days.Count({GetParam().year, 1, 1}, {GetParam().year + 1, 1, 1}), GetParam().working);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, RegionWorkingYearTest,
    ::testing::Values(
        // 262 weekdays; 15 general holidays on them (2/10 and 3/30 are Saturdays).
        RegionYearCase{"HongKong2024", "holiday-hk.xml", 2024, 247},
        // 261 weekdays; 15 general holidays on them (4/19 and 5/31 are Saturdays).
        RegionYearCase{"HongKong2025", "holiday-hk.xml", 2025, 246},
        // 261 weekdays; 14 general holidays on them (4/4, 9/26 and 12/26 are Saturdays).
        RegionYearCase{"HongKong2026", "holiday-hk.xml", 2026, 247},
        // 262 weekdays; 12 days off on them; Saturday 2/17 worked for 2/8.
        RegionYearCase{"Taiwan2024", "holiday-tw.xml", 2024, 251},
        // 261 weekdays; 15 days off on them; Saturday 2/8 worked for 1/27.
        RegionYearCase{"Taiwan2025", "holiday-tw.xml", 2025, 247},
        // 261 weekdays; 16 days off on them; no Saturday worked.
        RegionYearCase{"Taiwan2026", "holiday-tw.xml", 2026, 245}),
    test::ByName{});

TEST_F(WorkingDaysTest, SixtyDayExample_CountText_ShowsCountInBraces) {
  // January 2024: 23 weekdays less New Year's Day; February as counted above.
  EXPECT_EQ(WorkingDays(table_).CountText({2024, 1, 1}, {2024, 3, 1}), "其中工作日 {40} 天");
}

TEST_F(WorkingDaysTest, RangeOutsideSchedule_CountText_SaysSoWithoutCount) {
  const WorkingDays days(table_);
  EXPECT_FALSE(days.Count({2026, 12, 1}, {2027, 1, 10}).has_value());
  EXPECT_FALSE(days.Count({2003, 12, 1}, {2004, 1, 5}).has_value());
  EXPECT_EQ(days.CountText({2026, 12, 1}, {2027, 1, 10}),
            "节假日安排未包含这段日期，无法计算工作日");
}

struct WorkOffsetCase {
  std::string name;
  CivilDate start;
  int64_t count;
  bool forward;
  CivilDate expected;
};

class WorkingOffsetTest : public WorkingDaysTest,
                          public ::testing::WithParamInterface<WorkOffsetCase> {};

TEST_P(WorkingOffsetTest, StartInSchedule_Offset_SkipsRestDaysAndTakesSwappedOnes) {
  const std::optional<CivilDate> result =
      WorkingDays(table_).Offset(GetParam().start, GetParam().count, GetParam().forward);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkingOffsetTest,
    ::testing::Values(
        // 9/29 (Sunday worked), 9/30, 10/8, 10/9, 10/10.
        WorkOffsetCase{"NationalDay2024Forward", {2024, 9, 27}, 5, true, {2024, 10, 10}},
        // Back from 2025/2/5 over the rest days 2/4..1/28: 1/27, 1/26 (Sunday worked), 1/24.
        WorkOffsetCase{"SpringFestival2025Back", {2025, 2, 5}, 3, false, {2025, 1, 24}},
        WorkOffsetCase{"ZeroIsStart", {2024, 10, 3}, 0, true, {2024, 10, 3}}),
    test::ByName{});

TEST_F(WorkingDaysTest, WalkLeavingSchedule_Offset_GivesNothingAndSaysSo) {
  const WorkingDays days(table_);
  EXPECT_FALSE(days.Offset({2026, 12, 20}, 30, true).has_value());
  EXPECT_FALSE(days.Offset({2030, 1, 1}, 1, true).has_value());
  EXPECT_EQ(WorkingOffsetText({2024, 9, 27}, "往前", 5, days.Offset({2024, 9, 27}, 5, true)),
            "计算结果：2024年9月27日 往前 {5个工作日} 是 {2024年10月10日}");
  EXPECT_EQ(WorkingOffsetText({2026, 12, 20}, "往前", 30, std::nullopt),
            "计算结果：2026年12月20日 往前 {30个工作日} 超出节假日安排的年份，无法计算");
}

TEST(DateCalcTest, EmptySchedule_CountText_CoversNothing) {
  HolidayTable empty;
  EXPECT_FALSE(WorkingDays(empty).Count({2024, 1, 1}, {2024, 1, 2}).has_value());
}

}  // namespace
}  // namespace vr::date_calc
