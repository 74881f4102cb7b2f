#pragma once
#include <string>
#include <string_view>

#include "weather/WeatherData.h"

namespace vr {

// Open-Meteo's answers (forecast and geocoding APIs) turned into the records
// the views read: WMO weather codes become the weather words of the icons,
// wind in metres per second becomes a direction word and a Beaufort level,
// temperatures become texts. Every answer is untrusted: anything unexpected
// is a failed read.

// The weather word of a WMO weather code; "未知" for codes it does not know.
std::string WmoWeatherWord(int code);
// One of 北风, 东北风, 东风, 东南风, 南风, 西南风, 西风, 西北风 (45° sectors
// centred on the direction the wind comes from).
std::string WindDirectionWord(double degrees);
// The Beaufort level of a wind speed in m/s (0 to 12).
int BeaufortLevel(double metresPerSecond);
// "≤3" up to level 3, the level's number above, as the vendor writes 风力.
std::string WindPowerText(double metresPerSecond);
// A temperature rounded to whole degrees ("-6", "25"), and with one decimal
// ("-6.3", "25.0").
std::string WholeText(double value);
std::string OneDecimalText(double value);
// 1 Monday ... 7 Sunday, for "year-month-day"; "" for anything else.
std::string WeekNumberText(const std::string& date);

// Where a city is: what the geocoding API found for it.
struct GeoPlace {
  std::string name;    // as the API names it
  std::string admin1;  // its province or state
  double latitude = 0;
  double longitude = 0;
};

// The best result of a geocoding answer: one in `countryCode` whose admin1
// contains `admin1Hint` first, then one in the country, then the first
// (empty preferences are ignored). False when there is none or the answer is
// broken.
bool ReadGeocodeAnswer(std::string_view body, const std::string& countryCode,
                       const std::string& admin1Hint, GeoPlace& out);

// The `current` block of a forecast answer (code 200 on success). Place
// fields (province, city, adcode) are the caller's.
bool ReadOpenMeteoCurrent(std::string_view body, LiveWeather& out);
// The `daily` block: one day per entry of daily.time, at most kWeatherMaxDays.
// On failure `out` is an empty record with code 0.
bool ReadOpenMeteoDaily(std::string_view body, WeatherForecast& out);

}  // namespace vr
