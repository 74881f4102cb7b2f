#pragma once
#include <string>

#include "weather/WeatherData.h"

namespace vr {

// The texts the weather views show, from the records of the weather manager.

// The strip's line: the temperature ("N/A" while there is none), "℃ ", the
// weather word.
std::string StripLabel(const LiveWeather& live);
// The strip's icon path: "img\weather\2x\<word>.png" ("未知" without a word,
// "断网" without a word after failed fetches).
std::string StripIconPath(const std::string& weather, bool offline);
// "当前城市：<city>".
std::string CityLine(const std::string& city);
// The city line while the forecast cannot be fetched and the one shown is
// older: "<city> · 离线，HH:MM 的预报", with "M月D日 " before the time when it
// was fetched on another day than `now` (local time); without a known
// fetch time "<city> · 离线".
std::string OfflineCityLine(const std::string& city, int64_t fetchedAt, int64_t now);
// Forecast column titles: "今天", "明天", then the weekday of `week` (the
// number read as an integer, remainder mod 7, 0 "星期天" ... 6 "星期六"; a
// negative remainder or no number gives "").
std::string DayTitle(int index, const std::string& week);
// "01月28日" from "2025-01-28" (also "2025/01/28"); other texts unchanged.
std::string MonthDayText(const std::string& date);
// "<night>~<day>℃", each cut before its first ".".
std::string TempRangeText(const ForecastDay& day);
// The day's wind direction followed by its force.
std::string WindText(const ForecastDay& day);
// The icon name of a weather text: every "/" and "-" removed.
std::string WeatherIconName(const std::string& weather);
// The province key of an adcode: without its last 4 characters when it is
// longer than 4, else the whole code.
std::string ProvinceKey(const std::string& adcode);

}  // namespace vr
