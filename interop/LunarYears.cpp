/*
 * Walks every day from the first of January of `first` to the end of `last`, filing each date
 * under its lunar month and day.
 */
#include "interop/LunarYears.h"

#include "calendar/LunarCalendar.h"

namespace vr {

LunarYears::LunarYears(int first, int last) {
  DayInfo info{};
  int y = first, m = 1, d = 1;
  while (y <= last) {
    BuildDayInfo(y, m, d, info);
    // Slot (month - 1) * 30 + day - 1, so lunar 3/15 lands in slot 74.
    if (info.lunarMonth >= 1 && info.lunarMonth <= 12 && info.lunarDay >= 1 && info.lunarDay <= 30)
      dates_[(info.lunarMonth - 1) * 30 + info.lunarDay - 1].push_back(CivilDate{y, m, d});
    NextDay(y, m, d);
  }
}

const std::vector<CivilDate>& LunarYears::DatesOf(int month, int day) const {
  static const std::vector<CivilDate> kNone;
  if (month < 1 || month > 12 || day < 1 || day > 30) return kNone;
  return dates_[(month - 1) * 30 + day - 1];
}

}  // namespace vr
