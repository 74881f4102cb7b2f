// Taiwan's shipped schedule against the rows of the government's own office
// calendars of 2024-2026 (行政院人事行政總處, 政府行政機關辦公日曆表, the
// yearly CSV on data.gov.tw, dataset 14718): the days off and the 補行上班
// Saturdays, read with the same reader as the yearly update.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "calendar/HolidayTable.h"
#include "net/DgpaCalendar.h"
#include "tests/support/FileText.h"

namespace vr {
namespace {

struct YearDays {
  std::set<int32_t> rest, work;
};

TEST(TaiwanOfficialCalendar, ShippedSchedule_2024To2026_MatchesTheOfficialRows) {
  const std::optional<std::vector<PublishedDay>> official = ReadDgpaCalendar(
      test::ReadFileText(std::string(VR_SOURCE_DIR) + "/tests/fixtures/net/dgpa-tw-2024-2026.csv"));
  ASSERT_TRUE(official);
  std::map<int, YearDays> expected;
  for (const PublishedDay& d : *official)
    (d.off ? expected[d.date / 10000].rest : expected[d.date / 10000].work).insert(d.date);
  ASSERT_EQ(expected.size(), 3u);

  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(std::string(VR_SOURCE_DIR) + "/data/holiday-tw.xml"));
  std::map<int, YearDays> shipped;
  for (const ScheduleDay& d : table.RestDays())
    if (expected.count(d.day / 10000)) shipped[d.day / 10000].rest.insert(d.day);
  for (const ScheduleDay& d : table.WorkDays())
    if (expected.count(d.day / 10000)) shipped[d.day / 10000].work.insert(d.day);

  for (const auto& [year, days] : expected) {
    EXPECT_EQ(shipped[year].rest, days.rest) << year;
    EXPECT_EQ(shipped[year].work, days.work) << year;
  }
}

}  // namespace
}  // namespace vr
