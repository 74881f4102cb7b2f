#include "weather/CityList.h"

#include <pugixml.hpp>

#include <map>

#include "base/Utf8.h"
#include "platform/ReadFile.h"

namespace vr {
namespace {

// Adcodes are ASCII digits; counting code points keeps a stray non-ASCII
// code from being cut inside a character.
std::string KeyOf(const std::string& adcode) {
  size_t n = CountCodePoints(adcode);
  if (n <= 4) return {};
  return adcode.substr(0, CodePointPrefixBytes(adcode, n - 4));
}

}  // namespace

ProvinceList LoadCityList(const std::string& path) {
  // Read by the one reader of outside files (kind checked, size bounded), so
  // a FIFO or a huge file in its place costs nothing.
  return ParseCityList(ReadWholeFile(path, kMaxCityListBytes).value_or(""));
}

ProvinceList ParseCityList(std::string_view xml) {
  ProvinceList list;
  CityRecord autoLocate;
  autoLocate.name = kAutoLocateName;
  CityRecord autoCity;
  autoCity.name = kAutoLocateName;
  autoLocate.cities.push_back(autoCity);
  list.push_back(autoLocate);

  pugi::xml_document doc;
  if (xml.empty() || !doc.load_buffer(xml.data(), xml.size())) return list;
  std::map<std::string, size_t> byKey;  // key -> index in list
  for (pugi::xml_node rec : doc.child("dataset").children("record")) {
    CityRecord r;
    r.name = SanitizeUtf8(rec.child("name").text().get());
    r.adcode = SanitizeUtf8(rec.child("adcode").text().get());
    r.citycode = SanitizeUtf8(rec.child("citycode").text().get());
    std::string key = KeyOf(r.adcode);
    if (key.empty()) continue;
    auto it = byKey.find(key);
    if (it == byKey.end()) {
      byKey.emplace(key, list.size());
      list.push_back(std::move(r));
    } else {
      list[it->second].cities.push_back(std::move(r));
    }
  }
  return list;
}

std::pair<const CityRecord*, const CityRecord*> FindCity(const ProvinceList& list,
                                                         const std::string& adcode) {
  if (adcode.empty()) return {nullptr, nullptr};
  for (const CityRecord& p : list) {
    for (const CityRecord& c : p.cities)
      if (c.adcode == adcode) return {&p, &c};
    if (p.adcode == adcode) return {&p, nullptr};
  }
  return {nullptr, nullptr};
}

}  // namespace vr
