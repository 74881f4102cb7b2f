/*
 * Checks HolidayOwnDay, which maps a holiday name and a year to the day that holiday falls on,
 * packed as a yyyymmdd integer, or 0 for a name it does not know. Each parameter row pairs a name
 * and year with the expected day, and test::ByName labels the generated test with the row's name
 * field. HolidayOwnDayTable builds a FestivalDayFn from a start year and a count of years. The
 * second test checks that it agrees with HolidayOwnDay inside that span and answers 0 outside it.
 */
#include "app/HolidayOwnDay.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"

namespace vr {
namespace {

struct OwnDayCase {
  std::string name;
  std::string holiday;
  int year;
  int32_t day;
};

class OwnDay : public ::testing::TestWithParam<OwnDayCase> {};

// The days the official notices name (and the shipped holiday.xml holds).
TEST_P(OwnDay, HolidayAndYear_HolidayOwnDay_IsTheDayItIsNamedAfter) {
  EXPECT_EQ(HolidayOwnDay(GetParam().holiday, GetParam().year), GetParam().day);
}

INSTANTIATE_TEST_SUITE_P(Days, OwnDay,
                         ::testing::Values(OwnDayCase{"spring_2025", "春节", 2025, 20250129},
                                           OwnDayCase{"qingming_2025", "清明节", 2025, 20250404},
                                           OwnDayCase{"dragon_boat_2025", "端午节", 2025, 20250531},
                                           OwnDayCase{"mid_autumn_2025", "中秋节", 2025, 20251006},
                                           OwnDayCase{"spring_2026", "春节", 2026, 20260217},
                                           OwnDayCase{"qingming_2026", "清明节", 2026, 20260405},
                                           OwnDayCase{"dragon_boat_2026", "端午节", 2026, 20260619},
                                           OwnDayCase{"mid_autumn_2026", "中秋节", 2026, 20260925},
                                           OwnDayCase{"national_2027", "国庆节", 2027, 20271001},
                                           OwnDayCase{"unknown", "圣诞节", 2026, 0}),
                         test::ByName());

TEST(HolidayOwnDayTable, YearsGiven_Lookup_AnswersInsideOnly) {
  const FestivalDayFn table = HolidayOwnDayTable(2026, 2);
  EXPECT_EQ(table("春节", 2026), 20260217);
  EXPECT_EQ(table("中秋节", 2027), HolidayOwnDay("中秋节", 2027));
  // Built with (2026, 2), the table covers 2026 and 2027 only, so 2028 gets 0 even for a known
  // holiday.
  EXPECT_EQ(table("春节", 2028), 0);
  EXPECT_EQ(table("圣诞节", 2026), 0);
}

}  // namespace
}  // namespace vr
