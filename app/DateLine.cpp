/*
 * Builds the top bar's one-line Gregorian and lunar date by filling a DayInfo through
 * BuildDayInfo, then joining its zodiac, lunar month and lunar day names.
 */
#include "app/DateLine.h"

#include <cstdio>

#include "calendar/LunarCalendar.h"

namespace vr {

std::string DateLineText(int year, int month, int day) {
  DayInfo info{};
  BuildDayInfo(year, month, day, info);
  const std::string lunarMonth = (info.leapMonth ? "闰" : "") + LunarMonthName(info.lunarMonth);
  // snprintf cuts off any longer text at the buffer's size.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%d年%d月%d日 %s年%s月%s", year, month, day,
                ZodiacName(info.zodiac).c_str(), lunarMonth.c_str(),
                LunarDayName(info.lunarDay).c_str());
  return buf;
}

}  // namespace vr
