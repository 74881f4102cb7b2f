/*
 * Picks the weather source. A non-empty weather address in the current network settings selects
 * VendorWeatherSource at that address. Otherwise OpenMeteoSource is used, reading city.xml beside
 * the program, caching in the data folder and using the system time zone.
 */
#include "weather/DefaultWeatherSource.h"

#include "net/NetSettings.h"
#include "platform/Paths.h"
#include "weather/OpenMeteoSource.h"
#include "weather/TimeZoneCity.h"
#include "weather/VendorWeatherSource.h"

namespace vr {

std::unique_ptr<WeatherSource> MakeDefaultWeatherSource(const WeatherRequestBounds& bounds) {
  std::string base = CurrentNetSettings().weather;
  if (!base.empty()) return std::make_unique<VendorWeatherSource>(base, bounds);
  OpenMeteoConfig config;
  config.cityListPath = JoinPath(ProgramFolder(), "city.xml");
  config.cacheFolder = DataFolder();
  config.timeZone = SystemTimeZone();
  return std::make_unique<OpenMeteoSource>(std::move(config), bounds);
}

}  // namespace vr
