/*
 * Turns a chosen adcode, or the system time zone when no adcode is given, into coordinates, and
 * then into live and daily weather records. FetchLive and FetchForecast each call Locate, which
 * takes names from the city list (loaded on first use) and tries them through Geocode. Geocode
 * looks in an in-memory cache that is loaded once from the data folder, asks the geocoding API on
 * a miss, and rewrites the whole cache file after each new entry. The coordinates then build a
 * forecast URL, and the place names go into the record only after its answer was read.
 */
#include "weather/OpenMeteoSource.h"

#include <json/value.h>
#include <json/writer.h>

#include <cstdio>

#include "net/UrlText.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "weather/TimeZoneCity.h"
#include "weather/WeatherJson.h"

namespace vr {
namespace {

// The most bytes read from the cache file.
constexpr size_t kMaxCacheBytes = 1 << 20;
// Caps the cache both when loading and when adding; once it is full, new places are still returned
// but not remembered.
constexpr size_t kMaxCachePlaces = 512;

// The name must be strictly longer than the tail, so a name that is only a kind (such as "市") is
// never stripped to nothing.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A division's name without its kind ("南京市" -> "南京"), which is how the
// geocoding index knows most places.
std::string Stem(const std::string& name) {
  // The first matching kind wins, so each longer kind comes before the shorter one it ends with:
  // "浦东新区" becomes "浦东", not "浦东新".
  static const char* kKinds[] = {"特别行政区", "自治州", "自治县", "地区", "新区",
                                 "林区",       "盟",     "市",     "区",   "县"};
  for (const char* kind : kKinds)
    if (EndsWith(name, kind)) return name.substr(0, name.size() - std::string(kind).size());
  return name;
}

// The ISO country of the zones automatic location maps to a Chinese city.
std::string CountryOfCity(const std::string& city) {
  // An empty result leaves the country unpreferred in ReadGeocodeAnswer.
  if (city == "香港") return "HK";
  if (city == "澳门") return "MO";
  if (city == "台北") return "TW";
  if (city == "北京" || city == "乌鲁木齐") return "CN";
  return "";
}

}  // namespace

OpenMeteoSource::OpenMeteoSource(OpenMeteoConfig config, WeatherRequestBounds bounds)
    : config_(std::move(config)), bounds_(bounds) {}

std::optional<OpenMeteoSource::Place> OpenMeteoSource::Locate(const std::string& adcode) {
  Place place;
  place.adcode = adcode;
  // Fails when the adcode's province is not in the list; an adcode naming a province itself uses
  // the province name as the city.
  if (!adcode.empty()) {
    if (!cities_) cities_ = LoadCityList(config_.cityListPath);
    auto [province, city] = FindCity(*cities_, adcode);
    if (!province) return std::nullopt;
    place.province = province->name;
    place.city = city ? city->name : province->name;
    // The city itself, then its province (a district the index does not
    // know still has the weather of its city).
    std::string hint = Stem(province->name);
    // The first candidate that geocodes wins; each is asked in CN with the province stem as the
    // admin1 hint.
    for (const std::string& name : {place.city, Stem(place.city), province->name, hint}) {
      if (!name.empty() && Geocode(name, "CN", hint, place.geo)) return place;
    }
    return std::nullopt;
  }
  // Without an adcode, the zone's city is used with its country, or with no country preference;
  // the shown city prefers the geocoder's own name.
  std::string name = TimeZoneCity(config_.timeZone);
  if (!Geocode(name, CountryOfCity(name), "", place.geo)) return std::nullopt;
  place.city = place.geo.name.empty() ? name : place.geo.name;
  place.province = place.geo.admin1;
  return place;
}

bool OpenMeteoSource::Geocode(const std::string& name, const std::string& country,
                              const std::string& admin1, GeoPlace& out) {
  LoadCache();
  // The admin1 hint is not part of the key, so a hit returns whatever place was first found under
  // that country and name.
  std::string key = country + "|" + name;
  if (auto it = cache_.find(key); it != cache_.end()) {
    out = it->second;
    return true;
  }
  std::string url = config_.geocodingBase + "/v1/search?name=" + UrlEncode(name) +
                    "&count=10&language=zh&format=json";
  std::string body;
  if (!WeatherHttpGet(url, bounds_, body)) return false;
  if (!ReadGeocodeAnswer(body, country, admin1, out)) return false;
  if (cache_.size() < kMaxCachePlaces) {
    cache_[key] = out;
    SaveCache();
  }
  return true;
}

void OpenMeteoSource::LoadCache() {
  if (cacheLoaded_) return;
  cacheLoaded_ = true;
  if (config_.cacheFolder.empty()) return;
  std::optional<std::string> text =
      ReadWholeFile(JoinPath(config_.cacheFolder, kCacheFile), kMaxCacheBytes);
  if (!text) return;
  std::optional<Json::Value> root = ParseJsonObject(*text);
  if (!root) return;  // a broken file is asked again, then rewritten
  for (const std::string& key : root->getMemberNames()) {
    const Json::Value& v = (*root)[key];
    // Entries without numeric coordinates, or outside ±90/±180, are dropped one by one and the
    // rest still load.
    if (!v.isObject() || !v["latitude"].isNumeric() || !v["longitude"].isNumeric()) continue;
    GeoPlace p;
    p.name = JsonText(v, "name");
    p.admin1 = JsonText(v, "admin1");
    p.latitude = v["latitude"].asDouble();
    p.longitude = v["longitude"].asDouble();
    if (p.latitude < -90 || p.latitude > 90 || p.longitude < -180 || p.longitude > 180) continue;
    if (cache_.size() < kMaxCachePlaces) cache_[key] = p;
  }
}

void OpenMeteoSource::SaveCache() const {
  if (config_.cacheFolder.empty()) return;
  Json::Value root(Json::objectValue);
  for (const auto& [key, p] : cache_) {
    Json::Value v(Json::objectValue);
    v["name"] = p.name;
    v["admin1"] = p.admin1;
    v["latitude"] = p.latitude;
    v["longitude"] = p.longitude;
    root[key] = v;
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = " ";
  writer["emitUTF8"] = true;
  // Nine significant digits keep the four decimals the forecast URL uses, e.g. 118.7969.
  writer["precision"] = 9;
  // The coordinates stay in memory either way; a cache that cannot be written
  // only means the next start asks the geocoder once more.
  (void)MakeFolders(config_.cacheFolder);
  (void)WriteFileAtomically(JoinPath(config_.cacheFolder, kCacheFile),
                            Json::writeString(writer, root), 0600);
}

std::string OpenMeteoSource::ForecastUrl(const GeoPlace& at, bool daily) const {
  char coords[96];
  // Coordinates go into the query with four decimals, e.g. 32.0603.
  std::snprintf(coords, sizeof coords, "latitude=%.4f&longitude=%.4f", at.latitude, at.longitude);
  std::string url = config_.forecastBase + "/v1/forecast?" + coords;
  if (daily) {
    url +=
        "&daily=weather_code,temperature_2m_max,temperature_2m_min,wind_speed_10m_max,"
        "wind_direction_10m_dominant&forecast_days=" +
        std::to_string(kForecastDays);
  } else {
    url +=
        "&current=temperature_2m,relative_humidity_2m,weather_code,wind_speed_10m,"
        "wind_direction_10m";
  }
  // Metres per second is what BeaufortLevel and WindPowerText take; timezone=auto makes the daily
  // dates local to the place.
  return url + "&wind_speed_unit=ms&timezone=auto";
}

bool OpenMeteoSource::FetchLive(const std::string& city, LiveWeather& out) {
  // The record is reset first, so any failed step leaves an empty record.
  out = LiveWeather{};
  std::optional<Place> place = Locate(city);
  if (!place) return false;
  std::string body;
  if (!WeatherHttpGet(ForecastUrl(place->geo, false), bounds_, body)) return false;
  if (!ReadOpenMeteoCurrent(body, out)) return false;
  out.province = place->province;
  out.city = place->city;
  out.adcode = place->adcode;
  return true;
}

bool OpenMeteoSource::FetchForecast(const std::string& city, WeatherForecast& out) {
  out = WeatherForecast{};
  std::optional<Place> place = Locate(city);
  if (!place) return false;
  std::string body;
  if (!WeatherHttpGet(ForecastUrl(place->geo, true), bounds_, body)) return false;
  if (!ReadOpenMeteoDaily(body, out)) return false;
  out.province = place->province;
  out.city = place->city;
  out.adcode = place->adcode;
  return true;
}

}  // namespace vr
