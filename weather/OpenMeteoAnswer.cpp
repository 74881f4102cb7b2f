/*
 * Turns Open-Meteo answers into the program's weather records and texts. The Read functions parse
 * the JSON, accept numbers only when finite and below 1e6 in size, and map weather codes, wind
 * degrees and wind speeds to the texts the views show. Each Read function reports false on a
 * missing or malformed required part. The current and daily readers first reset `out`, so a
 * failure leaves an empty record.
 */
#include "weather/OpenMeteoAnswer.h"

#include <cmath>
#include <cstdio>

#include "base/CivilDate.h"
#include "weather/WeatherJson.h"

namespace vr {

std::string WmoWeatherWord(int code) {
  switch (code) {
    case 0:
      return "晴";
    case 1:
      return "晴间多云";
    case 2:
      return "多云";
    case 3:
      return "阴";
    case 45:
      return "雾";
    case 48:
      return "浓雾";  // depositing rime fog
    case 51:
    case 53:
    case 55:
      return "毛毛雨/细雨";
    case 56:
    case 57:
    case 66:
    case 67:
      return "冻雨";
    case 61:
      return "小雨";
    case 63:
      return "中雨";
    case 65:
      return "大雨";
    case 71:
      return "小雪";
    case 73:
      return "中雪";
    case 75:
      return "大雪";
    case 77:
      return "雪";  // snow grains
    case 80:
    case 81:
      return "阵雨";
    case 82:
      return "强阵雨";
    case 85:
    case 86:
      return "阵雪";
    case 95:
      return "雷阵雨";
    case 96:
    case 99:
      return "雷阵雨并伴有冰雹";
    default:
      return "未知";
  }
}

std::string WindDirectionWord(double degrees) {
  static const char* kWords[] = {"北风", "东北风", "东风", "东南风",
                                 "南风", "西南风", "西风", "西北风"};
  // Example: 350 gives floor(372.5 / 45) = 8, and 8 % 8 = 0 is 北风. -90 becomes 270, which gives
  // floor(6.5) = 6, 西风.
  if (!std::isfinite(degrees)) return "";
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  int sector = static_cast<int>(std::floor((d + 22.5) / 45.0)) % 8;
  return kWords[sector];
}

int BeaufortLevel(double metresPerSecond) {
  // Upper bounds of levels 0 to 11 (WMO, m/s).
  static const double kBounds[] = {0.3,  1.6,  3.4,  5.5,  8.0,  10.8,
                                   13.9, 17.2, 20.8, 24.5, 28.5, 32.7};
  if (!(metresPerSecond >= 0)) return 0;  // negative or not a number
  int level = 0;
  // Returns the first level whose bound the speed is below. Example: 9.0 passes 0.3 to 8.0 and
  // stops at 10.8, so level 5. 33.0 passes all twelve bounds and gives 12.
  for (double bound : kBounds) {
    if (metresPerSecond < bound) return level;
    ++level;
  }
  return 12;
}

std::string WindPowerText(double metresPerSecond) {
  int level = BeaufortLevel(metresPerSecond);
  // Levels 0 to 3 share one text. 5.0 m/s is level 3, so "≤3".
  return level <= 3 ? "≤3" : std::to_string(level);
}

namespace {

// Numbers far outside any weather are refused before formatting.
bool Plausible(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }

}  // namespace

std::string WholeText(double value) {
  if (!Plausible(value)) return "";
  long long v = std::llround(value);
  return std::to_string(v);  // -0.4 gives "0", not "-0"
}

std::string OneDecimalText(double value) {
  if (!Plausible(value)) return "";
  double tenths = std::round(value * 10.0) / 10.0;
  // Example: -0.04 rounds to -0.0, which compares equal to 0 and is replaced, giving "0.0".
  if (tenths == 0) tenths = 0;  // no "-0.0"
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", tenths);
  return buf;
}

std::string WeekNumberText(const std::string& date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // A fourth match means text after the date, so only exactly three fields are accepted.
  if (std::sscanf(date.c_str(), "%5d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return "";
  if (y < 1 || !IsValidDate(y, m, d)) return "";
  int w = DayOfWeek(y, m, d);  // 0 Sunday
  // Sunday becomes 7, so the week runs 1 (Monday) to 7.
  return std::to_string(w == 0 ? 7 : w);
}

namespace {

const Json::Value* Member(const Json::Value& object, const char* name) {
  if (!object.isObject()) return nullptr;
  // Null for a non-object or an absent member.
  return object.find(name, name + std::char_traits<char>::length(name));
}

bool Number(const Json::Value* v, double& out) {
  if (!v || !v->isNumeric()) return false;
  out = v->asDouble();
  // Finite but out-of-range values count as missing.
  return Plausible(out);
}

// "2025-01-28T14:00" -> "2025-01-28 14:00:00"; other texts stay as they are.
std::string ReportTime(std::string t) {
  if (t.size() == 16 && t[10] == 'T') return t.substr(0, 10) + " " + t.substr(11) + ":00";
  return t;
}

}  // namespace

bool ReadGeocodeAnswer(std::string_view body, const std::string& countryCode,
                       const std::string& admin1Hint, GeoPlace& out) {
  std::optional<Json::Value> root = ParseJsonObject(body);
  if (!root) return false;
  const Json::Value* results = Member(*root, "results");
  if (!results || !results->isArray()) return false;
  const Json::Value* chosen = nullptr;
  int best = -1;
  for (const Json::Value& r : *results) {
    double lat = 0, lon = 0;
    if (!Number(Member(r, "latitude"), lat) || !Number(Member(r, "longitude"), lon)) continue;
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180) continue;
    // A result scores 2 for the country and 1 more for the admin1 hint, but the hint counts only
    // inside the country. Because of the strict > test, the first result wins among equal scores.
    bool inCountry = !countryCode.empty() && JsonText(r, "country_code") == countryCode;
    bool inAdmin1 =
        !admin1Hint.empty() && JsonText(r, "admin1").find(admin1Hint) != std::string::npos;
    // Example: one result in the country without the hint (2) and one with it (3): the second is
    // chosen.
    int score = (inCountry ? 2 : 0) + (inCountry && inAdmin1 ? 1 : 0);
    if (score > best) {
      best = score;
      chosen = &r;
    }
  }
  // When no result has usable coordinates, `out` is left untouched.
  if (!chosen) return false;
  out = GeoPlace{};
  out.name = JsonText(*chosen, "name");
  out.admin1 = JsonText(*chosen, "admin1");
  // Already checked in the loop, so both reads succeed.
  Number(Member(*chosen, "latitude"), out.latitude);
  Number(Member(*chosen, "longitude"), out.longitude);
  return true;
}

bool ReadOpenMeteoCurrent(std::string_view body, LiveWeather& out) {
  out = LiveWeather{};
  std::optional<Json::Value> root = ParseJsonObject(body);
  if (!root) return false;
  const Json::Value* cur = Member(*root, "current");
  double code = 0, temp = 0;
  if (!cur || !Number(Member(*cur, "weather_code"), code) ||
      !Number(Member(*cur, "temperature_2m"), temp))
    return false;
  out.code = kForecastOk;
  out.weather = WmoWeatherWord(static_cast<int>(code));
  out.temperature = WholeText(temp);
  out.temperature_float = OneDecimalText(temp);
  double v = 0;
  // Optional fields stay empty when absent or implausible.
  if (Number(Member(*cur, "relative_humidity_2m"), v)) {
    out.humidity = WholeText(v);
    out.humidity_float = OneDecimalText(v);
  }
  double speed = 0;
  bool hasSpeed = Number(Member(*cur, "wind_speed_10m"), speed);
  if (hasSpeed) out.windpower = WindPowerText(speed);
  if (Number(Member(*cur, "wind_direction_10m"), v)) out.winddirection = WindDirectionWord(v);
  out.reporttime = ReportTime(JsonText(*cur, "time"));
  return true;
}

namespace {

// Entry `i` of the daily array `name`, when it is a number.
bool DailyNumber(const Json::Value& daily, const char* name, Json::ArrayIndex i, double& out) {
  const Json::Value* a = Member(daily, name);
  if (!a || !a->isArray() || i >= a->size()) return false;
  return Number(&(*a)[i], out);
}

}  // namespace

bool ReadOpenMeteoDaily(std::string_view body, WeatherForecast& out) {
  out = WeatherForecast{};
  std::optional<Json::Value> root = ParseJsonObject(body);
  if (!root) return false;
  const Json::Value* daily = Member(*root, "daily");
  const Json::Value* times = daily ? Member(*daily, "time") : nullptr;
  // The day count comes from the "time" array: it must have 1 to kWeatherMaxDays entries.
  if (!times || !times->isArray() || times->size() == 0 || times->size() > kWeatherMaxDays)
    return false;
  WeatherForecast f;
  f.code = kForecastOk;
  for (Json::ArrayIndex i = 0; i < times->size(); ++i) {
    const Json::Value& t = (*times)[i];
    // One bad entry fails the whole forecast. Days are collected in f and moved into `out` only at
    // the end.
    if (!t.isString()) return false;
    double code = 0, high = 0, low = 0;
    if (!DailyNumber(*daily, "weather_code", i, code) ||
        !DailyNumber(*daily, "temperature_2m_max", i, high) ||
        !DailyNumber(*daily, "temperature_2m_min", i, low))
      return false;
    ForecastDay d;
    d.date = t.asString();
    d.week = WeekNumberText(d.date);
    // Open-Meteo gives one code per day, so day and night share the word. Wind is treated the same
    // way below.
    d.dayweather = d.nightweather = WmoWeatherWord(static_cast<int>(code));
    double v = 0;
    if (DailyNumber(*daily, "wind_direction_10m_dominant", i, v))
      d.daywind = d.nightwind = WindDirectionWord(v);
    if (DailyNumber(*daily, "wind_speed_10m_max", i, v))
      d.daypower = d.nightpower = WindPowerText(v);
    d.daytemp_float = OneDecimalText(high);
    d.nighttemp_float = OneDecimalText(low);
    f.days.push_back(std::move(d));
  }
  out = std::move(f);
  return true;
}

}  // namespace vr
