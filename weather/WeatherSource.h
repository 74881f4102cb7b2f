#pragma once
#include <atomic>
#include <string>

#include "weather/WeatherData.h"

namespace vr {

// Where the weather comes from. One object serves the weather thread only:
// each call makes its requests there, blocking, and fills its record. `city`
// is an adcode, empty to let the source locate the user.
class WeatherSource {
 public:
  virtual ~WeatherSource() = default;

  // True when the answer holds the live values; `out` is filled as far as
  // the answer went (an empty record with code 0 after a transport failure).
  virtual bool FetchLive(const std::string& city, LiveWeather& out) = 0;
  // True when the forecast came with code 200; otherwise `out` is an empty
  // record with code 0.
  virtual bool FetchForecast(const std::string& city, WeatherForecast& out) = 0;
};

// Bounds every weather request: small answers, a transfer that cannot hang
// the thread for long, and a stop flag shutdown sets to abort what runs.
struct WeatherRequestBounds {
  long timeoutSeconds = 30;
  const std::atomic<bool>* stop = nullptr;
};

// One bounded GET for the weather sources; false on any failure.
bool WeatherHttpGet(const std::string& url, const WeatherRequestBounds& bounds, std::string& body);

}  // namespace vr
