#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vr {

// A province or city of city.xml; a province holds its cities in file order.
struct CityRecord {
  std::string name;
  std::string adcode;
  std::string citycode;
  std::vector<CityRecord> cities;
};

using ProvinceList = std::vector<CityRecord>;

// The name of the special first province and its only city: locate the user
// automatically (an empty adcode).
inline constexpr const char* kAutoLocateName = "自动定位";

// Reads city.xml (root `dataset`, `record` elements with `name`, `adcode`,
// `citycode`). The list starts with "自动定位"; records whose adcode has at
// most 4 characters are left out; the first record of each adcode-without-
// its-last-4-characters key becomes a province, later ones its cities. A
// missing or broken file gives the "自动定位" entry alone.
ProvinceList LoadCityList(const std::string& path);
// The same from the document's text (what LoadCityList reads).
ProvinceList ParseCityList(std::string_view xml);
// A city list larger than this is not read (the shipped one is about 40 KB).
inline constexpr size_t kMaxCityListBytes = 8u << 20;

// The province (first) and city (second) of `adcode` in `list`, or nulls.
// A province's own adcode finds the province with a null city.
std::pair<const CityRecord*, const CityRecord*> FindCity(const ProvinceList& list,
                                                         const std::string& adcode);

}  // namespace vr
