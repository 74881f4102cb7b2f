/*
 * Builds the read-aloud text of one grid day by appending space-separated parts in a fixed order
 * to the Gregorian date; each part appears only when its data exists. SpecialNames gathers the
 * holiday, festival and solar term names without repeats, and the flags, note count and birthday
 * count come from the day's records.
 */
#include "views/DaySpokenName.h"

#include <algorithm>
#include <vector>

#include "calendar/FestivalTable.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"
#include "records/FlagData.h"
#include "views/MonthRecords.h"

namespace vr {
namespace {

constexpr const char* kWeekDays[] = {"日", "一", "二", "三", "四", "五", "六"};

// The holiday, festivals and solar term; a festival the holiday already
// names (春节 on 春节) is said once.
std::vector<std::string> SpecialNames(const DayInfo& day) {
  // Only a handful of names are gathered, so a linear search for repeats is enough.
  std::vector<std::string> names;
  const auto add = [&names](const std::string& name) {
    // Empty names and names already present are skipped: a holiday "春节" and a festival "春节" give
    // one "春节".
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  };
  if (day.holiday) add(day.holiday->desc);
  for (const Festival* festival : day.festivals) add(festival->name);
  // A negative solarTerm means the day has no term.
  if (day.solarTerm >= 0) add(SolarTermName(day.solarTerm));
  return names;
}

}  // namespace

std::string DaySpokenName(const DayInfo& day, const DayRecords& records, bool today) {
  std::string name = std::to_string(day.year) + "年" + std::to_string(day.month) + "月" +
                     std::to_string(day.day) + "日";
  // A week day outside 0..6 leaves the week-day part out rather than indexing past the table.
  if (day.weekDay >= 0 && day.weekDay <= 6) name += std::string(" 星期") + kWeekDays[day.weekDay];
  // The lunar part needs both a lunar month and a lunar day of at least 1.
  if (day.lunarMonth >= 1 && day.lunarDay >= 1) {
    name += std::string(" 农历") + (day.leapMonth ? "闰" : "") + LunarMonthName(day.lunarMonth) +
            "月" + LunarDayName(day.lunarDay);
  }
  for (const std::string& special : SpecialNames(day)) name += " " + special;
  if (day.restDay) name += " 休";
  if (day.workDay) name += " 班";
  if (records.HasFlag(kFlagLeave)) name += " 休假";
  if (records.HasFlag(kFlagOvertime)) name += " 加班";
  if (records.HasFlag(kFlagClockIn)) name += " 打卡";
  // E.g. two notes add " 有2条记事".
  if (!records.notes.empty()) name += " 有" + std::to_string(records.notes.size()) + "条记事";
  if (!records.birthdays.empty())
    name += " 有" + std::to_string(records.birthdays.size()) + "个生日";
  if (today) name += " 今天";
  return name;
}

}  // namespace vr
