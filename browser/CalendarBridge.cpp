#include "browser/CalendarBridge.h"

#include <cmath>
#include <cstdio>

#include "calendar/Almanac.h"
#include "calendar/DayInfo.h"
#include "calendar/FestivalTable.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"
#include "calendar/TermNewMoon.h"

namespace vr {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kJ2000 = 2451545.0;

bool ValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day <= 28 || leap;
}

int Arg(const Json::Value& args, Json::ArrayIndex i) {
  return i < args.size() && args[i].isNumeric() ? args[i].asInt() : 0;
}

}  // namespace

Json::Value SolarTermsOfYear(int year) {
  Json::Value terms(Json::arrayValue);
  if (year < 1 || year > 9999) return terms;
  for (int j = 0; j < 24; ++j) {
    // 小寒 lies at 285° of the Sun's longitude; the angle counts on from the
    // year 2000's start.
    const double w = (year - 2000) * 2 * kPi + (285.0 + 15.0 * j) * kPi / 180.0;
    // Rounded to the second before splitting, so 59.9996 s never shows as 60.
    const double instant = std::round((TermInstant(w) + kJ2000) * 86400.0) / 86400.0;
    const CivilTime t = FromJulianDay(instant);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, static_cast<int>(std::lround(t.second)) % 60);
    Json::Value term(Json::objectValue);
    term["name"] = SolarTermName((j + 1) % 24);
    term["time"] = text;
    terms.append(term);
  }
  return terms;
}

Json::Value DayFacts(int year, int month, int day) {
  if (!ValidDate(year, month, day)) return Json::Value();
  DayInfo info{};
  BuildDayInfo(year, month, day, info);
  Json::Value facts(Json::objectValue);
  facts["lunar"] = (info.leapMonth ? "闰" : "") + LunarMonthName(info.lunarMonth) + "月" +
                   LunarDayName(info.lunarDay);
  facts["ganzhi"] = StemBranchText(info.yearStem, info.yearBranch) + "年 " +
                    StemBranchText(info.monthStem, info.monthBranch) + "月 " +
                    StemBranchText(info.dayStem, info.dayBranch) + "日";
  facts["zodiac"] = info.zodiac >= 0 ? ZodiacName(info.zodiac) : "";
  facts["term"] = info.solarTerm >= 0 ? SolarTermName(info.solarTerm) : "";
  Json::Value festivals(Json::arrayValue);
  for (const Festival* f : info.festivals) festivals.append(f->name);
  if (info.holiday) festivals.append(info.holiday->desc);
  facts["festivals"] = festivals;
  std::string yi, ji;
  LookupAlmanac(year, month, day, yi, ji);
  facts["yi"] = yi;
  facts["ji"] = ji;
  return facts;
}

void RegisterCalendarFunctions(ScriptBridge& bridge, std::function<bool()> darkTheme) {
  bridge.SetCallFunction("GetDayInfo", [](const Json::Value& args) -> std::optional<Json::Value> {
    return DayFacts(Arg(args, 0), Arg(args, 1), Arg(args, 2));
  });
  bridge.SetCallFunction("GetSolarTerms",
                         [](const Json::Value& args) -> std::optional<Json::Value> {
                           return SolarTermsOfYear(Arg(args, 0));
                         });
  bridge.SetCallFunction(
      "GetTheme", [dark = std::move(darkTheme)](const Json::Value&) -> std::optional<Json::Value> {
        return Json::Value(dark && dark() ? "dark" : "light");
      });
}

}  // namespace vr
