/*
 * Builds the vendor's request URLs and fetches them through WeatherHttpGet. The Open-Meteo source
 * uses that same helper, which caps the body at kWeatherMaxBody and takes its timeout and stop
 * flag from the bounds. Each fetch resets its record, so a failed request or read leaves an empty
 * one.
 */
#include "weather/VendorWeatherSource.h"

#include "net/Http.h"
#include "net/UrlText.h"
#include "weather/WeatherJson.h"

namespace vr {
namespace {}  // namespace

bool WeatherHttpGet(const std::string& url, const WeatherRequestBounds& bounds, std::string& body) {
  HttpGetLimits limits;
  limits.maxBytes = kWeatherMaxBody;
  limits.timeoutSeconds = bounds.timeoutSeconds;
  limits.stop = bounds.stop;
  return HttpGet(url, body, limits);
}

VendorWeatherSource::VendorWeatherSource(std::string baseUrl, WeatherRequestBounds bounds)
    : base_(std::move(baseUrl)), bounds_(bounds) {
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

std::string VendorWeatherSource::RequestUrl(const char* type, const std::string& city) const {
  std::string url = base_ + "/?ct=api&ac=getWeather&type=" + type;
  // Adcodes are digits; anything else is encoded so it cannot change the query.
  if (!city.empty()) url += "&adcode=" + UrlEncode(city);
  return url;
}

bool VendorWeatherSource::FetchLive(const std::string& city, LiveWeather& out) {
  out = LiveWeather{};
  std::string body;
  if (!WeatherHttpGet(RequestUrl("base", city), bounds_, body)) return false;
  return ReadLiveAnswer(body, out);
}

bool VendorWeatherSource::FetchForecast(const std::string& city, WeatherForecast& out) {
  out = WeatherForecast{};
  std::string body;
  if (!WeatherHttpGet(RequestUrl("all", city), bounds_, body)) return false;
  return ReadForecastAnswer(body, out);
}

}  // namespace vr
