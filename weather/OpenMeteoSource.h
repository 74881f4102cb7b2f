#pragma once
#include <map>
#include <optional>
#include <string>

#include "weather/CityList.h"
#include "weather/OpenMeteoAnswer.h"
#include "weather/WeatherSource.h"

namespace vr {

// Where the public source asks and keeps things.
struct OpenMeteoConfig {
  std::string forecastBase = "https://api.open-meteo.com";
  std::string geocodingBase = "https://geocoding-api.open-meteo.com";
  std::string cityListPath;  // city.xml: the chosen adcode's name and province
  std::string cacheFolder;   // the data folder: found coordinates are kept there
  std::string timeZone;      // the system's zone, for automatic location
};

// Open-Meteo, which needs no key: the chosen city (an adcode of city.xml) or,
// for automatic location, the main city of the system's time zone is found
// once through the geocoding API and its coordinates kept in the data folder
// ("weathergeo.json"); the forecast API then gives the current values and
// four days. Its answers fill the same records as the vendor's protocol.
class OpenMeteoSource final : public WeatherSource {
 public:
  static constexpr const char* kCacheFile = "weathergeo.json";
  static constexpr int kForecastDays = 4;

  OpenMeteoSource(OpenMeteoConfig config, WeatherRequestBounds bounds);

  bool FetchLive(const std::string& city, LiveWeather& out) override;
  bool FetchForecast(const std::string& city, WeatherForecast& out) override;

 private:
  // A place the forecast is asked for, with the names the views show.
  struct Place {
    GeoPlace geo;
    std::string province;
    std::string city;
    std::string adcode;
  };
  std::optional<Place> Locate(const std::string& adcode);
  bool Geocode(const std::string& name, const std::string& country, const std::string& admin1,
               GeoPlace& out);
  std::string ForecastUrl(const GeoPlace& at, bool daily) const;
  void LoadCache();
  void SaveCache() const;

  OpenMeteoConfig config_;
  WeatherRequestBounds bounds_;
  std::optional<ProvinceList> cities_;  // read on first use
  bool cacheLoaded_ = false;
  std::map<std::string, GeoPlace> cache_;  // query name -> place
};

}  // namespace vr
