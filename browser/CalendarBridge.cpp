/*
 * Serves calendar facts to page scripts as JSON. SolarTermsOfYear finds each term's moment from
 * the Sun's longitude. DayFacts gathers one day's lunar date, stem-branch text, zodiac, term,
 * festivals and almanac lists. RegisterCalendarFunctions offers both, and the theme, through the
 * bridge, checking arguments first and turning bad input into bridge errors.
 */
#include "browser/CalendarBridge.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "browser/JsonField.h"

#include "calendar/Almanac.h"
#include "calendar/DayInfo.h"
#include "calendar/FestivalTable.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"
#include "calendar/TermNewMoon.h"

namespace vr {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Julian day of the J2000 epoch; it is added to TermInstant's result before the conversion to
// civil time.
constexpr double kJ2000 = 2451545.0;

// Gregorian check over years 1 to 9999. The table allows 29 days for February, and the last line
// then admits the 29th only in leap years, so 1900 fails (divisible by 100 but not 400) and 2000
// passes.
bool ValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day <= 28 || leap;
}

// The call's first `count` arguments, when each is an integer that fits.
std::optional<std::vector<int>> IntArgs(const Json::Value& args, Json::ArrayIndex count) {
  // Arguments past `count` are ignored; a non-array or too few elements gives nullopt.
  if (!args.isArray() || args.size() < count) return std::nullopt;
  std::vector<int> values;
  for (Json::ArrayIndex i = 0; i < count; ++i) {
    // One element that IntValue rejects fails the whole call.
    const std::optional<int> v = IntValue(args[i]);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

}  // namespace

Json::Value SolarTermsOfYear(int year) {
  Json::Value terms(Json::arrayValue);
  if (year < 1 || year > 9999) return terms;
  // The angle starts at 285° and steps 15° per term, so j = 23 lands at 630°, i.e. 270° one turn
  // on.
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
    // The name index runs one ahead of j, so j = 23 takes name 0.
    term["name"] = SolarTermName((j + 1) % 24);
    term["time"] = text;
    terms.append(term);
  }
  return terms;
}

Json::Value DayFacts(int year, int month, int day) {
  // An impossible date gives null JSON, which GetDayInfo reports as an error.
  if (!ValidDate(year, month, day)) return Json::Value();
  DayInfo info{};
  BuildDayInfo(year, month, day, info);
  Json::Value facts(Json::objectValue);
  // A leap lunar month gets the prefix 闰 before the month name, then 月 and the day name.
  facts["lunar"] = (info.leapMonth ? "闰" : "") + LunarMonthName(info.lunarMonth) + "月" +
                   LunarDayName(info.lunarDay);
  facts["ganzhi"] = StemBranchText(info.yearStem, info.yearBranch) + "年 " +
                    StemBranchText(info.monthStem, info.monthBranch) + "月 " +
                    StemBranchText(info.dayStem, info.dayBranch) + "日";
  // A negative zodiac or term index means there is none and gives an empty string.
  facts["zodiac"] = info.zodiac >= 0 ? ZodiacName(info.zodiac) : "";
  facts["term"] = info.solarTerm >= 0 ? SolarTermName(info.solarTerm) : "";
  Json::Value festivals(Json::arrayValue);
  for (const Festival* f : info.festivals) festivals.append(f->name);
  // The holiday's description goes after the festival names.
  if (info.holiday) festivals.append(info.holiday->desc);
  facts["festivals"] = festivals;
  std::string yi, ji;
  // LookupAlmanac fills yi and ji through its reference parameters; both start empty.
  LookupAlmanac(year, month, day, yi, ji);
  facts["yi"] = yi;
  facts["ji"] = ji;
  return facts;
}

void RegisterCalendarFunctions(ScriptBridge& bridge, std::function<bool()> darkTheme) {
  bridge.SetCallFunction("GetDayInfo", [](const Json::Value& args) -> std::optional<Json::Value> {
    const auto ymd = IntArgs(args, 3);
    if (!ymd) return BridgeError("GetDayInfo(year, month, day) takes three integers");
    Json::Value facts = DayFacts((*ymd)[0], (*ymd)[1], (*ymd)[2]);
    if (facts.isNull()) return BridgeError("GetDayInfo: no such date in 1..9999");
    return facts;
  });
  bridge.SetCallFunction("GetSolarTerms",
                         [](const Json::Value& args) -> std::optional<Json::Value> {
                           const auto year = IntArgs(args, 1);
                           // The year range is checked here because SolarTermsOfYear would
                           // otherwise just return an empty array.
                           if (!year || (*year)[0] < 1 || (*year)[0] > 9999)
                             return BridgeError("GetSolarTerms(year) takes a year in 1..9999");
                           return SolarTermsOfYear((*year)[0]);
                         });
  bridge.SetCallFunction(
      "GetTheme", [dark = std::move(darkTheme)](const Json::Value&) -> std::optional<Json::Value> {
        // An empty darkTheme callback counts as light.
        return Json::Value(dark && dark() ? "dark" : "light");
      });
}

}  // namespace vr
