#pragma once
#include <string>

#include "weather/WeatherSource.h"

namespace vr {

// The vendor's weather protocol at a configured base URL (net.ini `weather`):
// "<base>/?ct=api&ac=getWeather&type=base" for the live values, "type=all"
// for the forecast, each followed by "&adcode=<city>" when a city is chosen.
class VendorWeatherSource final : public WeatherSource {
 public:
  VendorWeatherSource(std::string baseUrl, WeatherRequestBounds bounds);

  bool FetchLive(const std::string& city, LiveWeather& out) override;
  bool FetchForecast(const std::string& city, WeatherForecast& out) override;

  // The request URL of either kind ("base" or "all").
  std::string RequestUrl(const char* type, const std::string& city) const;

 private:
  std::string base_;  // without a trailing "/"
  WeatherRequestBounds bounds_;
};

}  // namespace vr
