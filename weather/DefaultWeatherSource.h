#pragma once
#include <memory>

#include "weather/WeatherSource.h"

namespace vr {

// The source the program uses: the vendor's protocol at net.ini's `weather`
// address when it is set, the public keyless source otherwise.
std::unique_ptr<WeatherSource> MakeDefaultWeatherSource(const WeatherRequestBounds& bounds);

}  // namespace vr
