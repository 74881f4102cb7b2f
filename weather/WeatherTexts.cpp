/*
 * Formats the weather views' texts from the weather records using string operations. The one time
 * conversion, in OfflineCityLine, goes through localtime_r, so its dates follow the local zone.
 */
#include "weather/WeatherTexts.h"

#include <ctime>

#include <cstdio>

#include <cstdlib>
#include <vector>

#include "base/Utf8.h"

namespace vr {
namespace {

// Keeps empty pieces: "a--b" split on '-' gives "a", "" and "b", and an empty text gives one empty
// piece.
std::vector<std::string> SplitAll(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// Without a dot, find returns npos and the whole text stays; "12.5" gives "12".
std::string CutAtDot(const std::string& t) { return t.substr(0, t.find('.')); }

// The leading integer of a text as atoi reads it, without overflow.
bool LeadingInt(const std::string& text, long long& out) {
  const char* p = text.c_str();
  char* end = nullptr;
  // strtoll clamps out-of-range values instead of overflowing, and end equal to p means no digits
  // were read.
  out = std::strtoll(p, &end, 10);
  return end != p;
}

}  // namespace

std::string StripLabel(const LiveWeather& live) {
  return (live.temperature.empty() ? std::string("N/A") : live.temperature) + "℃ " + live.weather;
}

std::string StripIconPath(const std::string& weather, bool offline) {
  std::string name = weather.empty() ? (offline ? "断网" : "未知") : weather;
  return "img\\weather\\2x\\" + name + ".png";
}

std::string CityLine(const std::string& city) { return "当前城市：" + city; }

std::string OfflineCityLine(const std::string& city, int64_t fetchedAt, int64_t now) {
  std::string line = city + " · 离线";
  if (fetchedAt <= 0) return line;
  const time_t then = static_cast<time_t>(fetchedAt), today = static_cast<time_t>(now);
  std::tm f{}, n{};
  if (!localtime_r(&then, &f) || !localtime_r(&today, &n)) return line;
  char text[64];
  // Compared by year and day of year, so a forecast fetched yesterday evening shows its month and
  // day.
  if (f.tm_year == n.tm_year && f.tm_yday == n.tm_yday)
    std::snprintf(text, sizeof text, "，%02d:%02d 的预报", f.tm_hour, f.tm_min);
  else
    std::snprintf(text, sizeof text, "，%d月%d日 %02d:%02d 的预报", f.tm_mon + 1, f.tm_mday,
                  f.tm_hour, f.tm_min);
  return line + text;
}

std::string DayTitle(int index, const std::string& week) {
  if (index == 0) return "今天";
  if (index == 1) return "明天";
  static const char* kNames[] = {"星期天", "星期一", "星期二", "星期三",
                                 "星期四", "星期五", "星期六"};
  long long n = 0;
  LeadingInt(week, n);  // no number reads as 0, as atoi does
  // For example, "7" gives 0 (星期天) and "3" gives 星期三. Only a negative number can give a negative
  // remainder.
  long long r = n % 7;
  if (r < 0) return "";
  return kNames[r];
}

std::string MonthDayText(const std::string& date) {
  std::vector<std::string> parts = SplitAll(date, '-');
  if (parts.size() != 3) parts = SplitAll(date, '/');
  if (parts.size() != 3) return date;
  return parts[1] + "月" + parts[2] + "日";
}

std::string TempRangeText(const ForecastDay& day) {
  return CutAtDot(day.nighttemp_float) + "~" + CutAtDot(day.daytemp_float) + "℃";
}

std::string WindText(const ForecastDay& day) { return day.daywind + day.daypower; }

std::string WeatherIconName(const std::string& weather) {
  std::string out;
  for (char c : weather)
    if (c != '/' && c != '-') out += c;
  return out;
}

std::string ProvinceKey(const std::string& adcode) {
  size_t n = CountCodePoints(adcode);
  if (n <= 4) return adcode;
  // Counts code points rather than bytes, so the result keeps whole characters: "110105" has 6
  // points and yields its first 2, "11".
  return adcode.substr(0, CodePointPrefixBytes(adcode, n - 4));
}

}  // namespace vr
