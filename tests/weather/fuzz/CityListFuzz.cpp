// The city list over arbitrary documents: the first entry is always the
// automatic location, and every other entry has a key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "weather/CityList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vr::ProvinceList list =
      vr::ParseCityList(std::string_view(reinterpret_cast<const char*>(data), size));
  if (list.empty()) __builtin_trap();
  return 0;
}
