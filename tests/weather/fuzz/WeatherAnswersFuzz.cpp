// Feeds arbitrary bodies to every reader of the weather services' answers:
// the vendor's live and forecast answers, Open-Meteo's current and daily
// blocks and its geocoding results, and the accessors they share.
#include <cstddef>
#include <cstdint>
#include <string>

#include "weather/OpenMeteoAnswer.h"
#include "weather/WeatherJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  vr::LiveWeather live;
  vr::ReadLiveAnswer(body, live);
  vr::WeatherForecast forecast;
  vr::ReadForecastAnswer(body, forecast);
  if (forecast.days.size() > vr::kWeatherMaxDays) __builtin_trap();
  vr::ReadOpenMeteoCurrent(body, live);
  vr::ReadOpenMeteoDaily(body, forecast);
  if (forecast.days.size() > vr::kWeatherMaxDays) __builtin_trap();
  vr::GeoPlace place;
  vr::ReadGeocodeAnswer(body, "CN", "江苏", place);
  if (std::optional<Json::Value> root = vr::ParseJsonObject(body)) {
    vr::JsonCode(*root);
    for (const std::string& name : root->getMemberNames()) vr::JsonText(*root, name.c_str());
  }
  vr::WeekNumberText(body);
  return 0;
}
