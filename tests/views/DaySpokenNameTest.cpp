// A grid day as a screen reader says it, from the shipped holiday schedule
// and festival table and the day's records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/CalendarData.h"
#include "calendar/LunarCalendar.h"
#include "records/BirthdayData.h"
#include "records/NoteData.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "views/DaySpokenName.h"
#include "views/MonthRecords.h"

namespace vr {
namespace {

// One day to speak: the number of notes and birthdays to attach, indexes of flags to set, whether
// it is today, and the exact expected sentence.
struct SpokenCase {
  std::string name;
  CivilDate date;
  int notes;
  int birthdays;
  std::vector<int> flags;
  bool today;
  std::string spoken;
};

class DaySpokenNameTest : public ::testing::TestWithParam<SpokenCase> {
 protected:
  // Loads the shipped calendar data once for the whole suite; the result is ignored.
  static void SetUpTestSuite() {
    test::TempFolder folder;
    (void)LoadCalendarData(VR_BIN_DIR, folder.Path());
  }
  // Leaves the day-info decorators unset for later suites.
  static void TearDownTestSuite() { SetDayInfoDecorators(nullptr, nullptr); }
};

TEST_P(DaySpokenNameTest, ShippedData_DaySpokenName_ReadsTheWholeDay) {
  const SpokenCase& c = GetParam();
  DayInfo info{};
  BuildDayInfo(c.date.year, c.date.month, c.date.day, info);
  // Every note is timed at hour 9 of the case's date.
  const std::vector<NoteData> notes(
      c.notes, NoteData(MakeTimeRecord(c.date.year, c.date.month, c.date.day, 9)));
  const std::vector<BirthdayData> birthdays(c.birthdays);
  DayRecords records;
  // The records hold pointers into notes and birthdays, which stay alive until the comparison
  // ends.
  for (const NoteData& note : notes) records.notes.push_back(&note);
  for (const BirthdayData& birthday : birthdays) records.birthdays.push_back(&birthday);
  // Each listed index switches that flag on.
  for (int flag : c.flags) records.flags[flag] = true;
  EXPECT_EQ(DaySpokenName(info, records, c.today), c.spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DaySpokenNameTest,
    ::testing::Values(
        SpokenCase{"EveRestDayWithNotes",
                   {2025, 1, 28},
                   2,
                   0,
                   {},
                   false,
                   "2025年1月28日 星期二 农历腊月廿九 除夕 休 有2条记事"},
        SpokenCase{"HolidayNamedOnce",
                   {2025, 1, 29},
                   0,
                   0,
                   {},
                   false,
                   "2025年1月29日 星期三 农历正月初一 春节 休"},
        SpokenCase{"SwappedWorkingDay",
                   {2025, 1, 26},
                   0,
                   0,
                   {},
                   false,
                   "2025年1月26日 星期日 农历腊月廿七 班"},
        SpokenCase{
            "SolarTerm", {2025, 2, 3}, 0, 0, {}, false, "2025年2月3日 星期一 农历正月初六 立春 休"},
        SpokenCase{
            "LeapMonth", {2023, 3, 22}, 0, 0, {}, false, "2023年3月22日 星期三 农历闰二月初一"},
        SpokenCase{"FlagsBirthdayToday",
                   {2025, 3, 11},
                   0,
                   1,
                   {1, 3},
                   true,
                   "2025年3月11日 星期二 农历二月十二 休假 打卡 有1个生日 今天"}),
    [](const ::testing::TestParamInfo<SpokenCase>& info) {
      // Names each instance after its case.
      return test::CaseName(info.param.name);
    });

}  // namespace
}  // namespace vr
