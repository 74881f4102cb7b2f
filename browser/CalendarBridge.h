#pragma once
#include <json/value.h>

#include <functional>

#include "browser/ScriptBridge.h"

namespace vr {

// The year's 24 solar terms from 小寒 to 冬至, each {"name", "time"} with the
// Beijing time of the exact moment as "YYYY-MM-DD HH:MM:SS".
Json::Value SolarTermsOfYear(int year);

// One day's calendar facts: {"lunar", "ganzhi", "zodiac", "term", "festivals",
// "yi", "ji"}. Null for a date outside 1..9999 or not in the calendar.
Json::Value DayFacts(int year, int month, int day);

// Offers page scripts read-only calendar facts through the bridge (answers
// go to the callback of vesko_call):
//   GetDayInfo(year, month, day)  → DayFacts
//   GetSolarTerms(year)           → SolarTermsOfYear
//   GetTheme()                    → "dark" or "light"
void RegisterCalendarFunctions(ScriptBridge& bridge, std::function<bool()> darkTheme);

}  // namespace vr
