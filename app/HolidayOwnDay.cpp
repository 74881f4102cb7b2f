/*
 * Finds the date key of the day a named holiday falls on in a given year. Fixed dates are returned
 * directly, while the lunar festivals and Qingming are found by scanning every day of the year
 * through BuildDayInfo. HolidayOwnDayTable runs those scans once for seven names over a range of
 * years and returns a lookup over the stored results.
 */
#include "app/HolidayOwnDay.h"

#include <map>
#include <utility>

#include "base/CivilDate.h"
#include "calendar/DayInfo.h"
#include "calendar/LunarCalendar.h"

namespace vr {
namespace {

// The first day of the year whose record passes `match`; 0 when none does.
template <typename Match>
int32_t FirstDay(int year, Match match) {
  DayInfo info;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= DaysInMonth(year, month); ++day) {
      // Reset each day so no field from the previous day's record carries into the next match.
      info = DayInfo();
      BuildDayInfo(year, month, day, info);
      if (match(info)) return DateKey(year, month, day);
    }
  }
  return 0;
}

int32_t LunarDay(int year, int lunarMonth, int lunarDay) {
  return FirstDay(year, [&](const DayInfo& d) {
    return !d.leapMonth && d.lunarMonth == lunarMonth && d.lunarDay == lunarDay &&
           d.lunarYear == year;
  });
}

}  // namespace

int32_t HolidayOwnDay(const std::string& name, int year) {
  if (name == "元旦") return DateKey(year, 1, 1);
  if (name == "劳动节") return DateKey(year, 5, 1);
  if (name == "国庆节") return DateKey(year, 10, 1);
  if (name == "春节") return LunarDay(year, 1, 1);
  if (name == "端午节") return LunarDay(year, 5, 5);
  if (name == "中秋节") return LunarDay(year, 8, 15);
  if (name == "清明节") {
    return FirstDay(year, [](const DayInfo& d) {
      return d.solarTerm >= 0 && SolarTermName(d.solarTerm) == "清明";
    });
  }
  // Any other name, other spellings included, gives 0, as does a year in which the scan finds
  // nothing.
  return 0;
}

FestivalDayFn HolidayOwnDayTable(int firstYear, int years) {
  std::map<std::pair<std::string, int>, int32_t> table;
  for (int year = firstYear; year < firstYear + years; ++year) {
    for (const char* name : {"元旦", "春节", "清明节", "劳动节", "端午节", "中秋节", "国庆节"})
      table[{name, year}] = HolidayOwnDay(name, year);
  }
  // The lambda holds its own copy of the table; names or years outside it give 0.
  return [table](const std::string& name, int year) {
    auto it = table.find({name, year});
    return it == table.end() ? 0 : it->second;
  };
}

}  // namespace vr
