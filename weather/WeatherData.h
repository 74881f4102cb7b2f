#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vr {

// The current weather at the user's city, as the weather service reports it.
// Texts are UTF-8 and kept exactly as sent, except where a source converts
// its own units into these fields.
struct LiveWeather {
  int32_t code = 0;  // the service's status code
  std::string ip;    // the address the service located (bytes as received)
  std::string province;
  std::string city;
  std::string adcode;
  std::string weather;  // a weather word such as 晴 (the icon names)
  std::string temperature;
  std::string winddirection;
  std::string windpower;
  std::string humidity;
  std::string reporttime;
  std::string temperature_float;
  std::string humidity_float;
};

// One day of the forecast; `date` is year-month-day joined by "-", `week` the
// weekday as a number in text (1 Monday ... 7 Sunday).
struct ForecastDay {
  std::string date;
  std::string week;
  std::string dayweather;
  std::string nightweather;
  std::string daywind;
  std::string nightwind;
  std::string daypower;
  std::string nightpower;
  std::string daytemp_float;
  std::string nighttemp_float;
};

inline constexpr int32_t kForecastOk = 200;

struct WeatherForecast {
  int32_t code = 0;  // kForecastOk on success
  std::string ip;
  std::string province;
  std::string city;
  std::string adcode;
  std::string reporttime;
  std::vector<ForecastDay> days;  // the first is today
  int64_t fetchedAt = 0;          // when this program fetched it (Unix seconds); 0 unknown
};

}  // namespace vr
