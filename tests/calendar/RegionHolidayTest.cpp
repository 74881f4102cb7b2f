// The shipped region schedules against the governments' published lists of
// 2024-2026: Hong Kong's general holidays (香港政府一站通, 公眾假期). Taiwan's
// are checked against the rows of its office calendars
// (tests/net/TaiwanOfficialCalendarTest.cpp).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/CivilDate.h"
#include "calendar/HolidayRegion.h"
#include "calendar/HolidayTable.h"
#include "tests/support/CaseName.h"

namespace vr {
namespace {

// One region's official list for one year. Days are written mmdd and later joined with the year,
// so 2024 and 1225 give 20241225.
struct OfficialYear {
  std::string name;
  HolidayRegion region;
  int year;
  std::vector<int> restDays;  // mmdd
  std::vector<int> workDays;  // mmdd
};

// Turns mmdd values into yyyymmdd keys of the given year. Duplicates collapse in the set.
std::set<int32_t> Keys(int year, const std::vector<int>& mmdd) {
  std::set<int32_t> keys;
  for (int d : mmdd) keys.insert(year * 10000 + d);
  return keys;
}

class RegionScheduleTest : public ::testing::TestWithParam<OfficialYear> {};

TEST_P(RegionScheduleTest, ShippedFile_Year_MatchesOfficialList) {
  const OfficialYear& c = GetParam();
  HolidayTable table;
  // Reads the region's shipped file from the source tree's data folder, not the copy placed by the
  // build.
  ASSERT_TRUE(table.LoadFile(std::string(VR_SOURCE_DIR) + "/data/" + HolidayFileName(c.region)));
  std::set<int32_t> rest, work;
  for (const ScheduleDay& d : table.RestDays()) {
    // Keys are yyyymmdd, so dividing by 10000 gives the year.
    if (d.day / 10000 != c.year) continue;
    rest.insert(d.day);
  }
  for (const ScheduleDay& d : table.WorkDays())
    if (d.day / 10000 == c.year) work.insert(d.day);
  // Whole-set equality fails on a missing day and on an extra one alike.
  EXPECT_EQ(rest, Keys(c.year, c.restDays));
  // The Hong Kong lists name no working days, so the file must hold none for these years.
  EXPECT_EQ(work, Keys(c.year, c.workDays));
  // Every rest day carries the name its cell shows.
  for (const ScheduleDay& d : table.RestDays()) {
    if (d.day / 10000 != c.year) continue;
    bool named = false;
    // A rest day counts as named when some holiday entry on the same key has a non-empty
    // description.
    for (const HolidayEntry& h : table.Holidays()) named |= h.day == d.day && !h.desc.empty();
    EXPECT_TRUE(named) << d.day;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Official, RegionScheduleTest,
    ::testing::Values(OfficialYear{"HongKong2024",
                                   HolidayRegion::kHongKong,
                                   2024,
                                   {101, 210, 212, 213, 329, 330, 401, 404, 501, 515, 610, 701, 918,
                                    1001, 1011, 1225, 1226},
                                   {}},
                      OfficialYear{"HongKong2025",
                                   HolidayRegion::kHongKong,
                                   2025,
                                   {101, 129, 130, 131, 404, 418, 419, 421, 501, 505, 531, 701,
                                    1001, 1007, 1029, 1225, 1226},
                                   {}},
                      OfficialYear{"HongKong2026",
                                   HolidayRegion::kHongKong,
                                   2026,
                                   {101, 217, 218, 219, 403, 404, 406, 407, 501, 525, 619, 701, 926,
                                    1001, 1019, 1225, 1226},
                                   {}}),
    test::ByName{});

TEST(HolidayRegionTest, Codes_RoundTrip_AndUnknownIsMainland) {
  for (HolidayRegion region : kAllHolidayRegions)
    EXPECT_EQ(ParseHolidayRegion(HolidayRegionCode(region)), region);
  // An unknown code such as "mo", and the empty string, both fall back to the mainland.
  EXPECT_EQ(ParseHolidayRegion("mo"), HolidayRegion::kMainland);
  EXPECT_EQ(ParseHolidayRegion(""), HolidayRegion::kMainland);
  EXPECT_EQ(HolidayFileName(HolidayRegion::kMainland), "holiday.xml");
  EXPECT_EQ(HolidayFileName(HolidayRegion::kTaiwan), "holiday-tw.xml");
}

}  // namespace
}  // namespace vr
