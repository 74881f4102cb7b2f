#pragma once
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "weather/WeatherData.h"

namespace vr {

// Readers of the weather service's answers. Every answer is untrusted: a body
// that is not a JSON object, a member of the wrong type, too deep or too long
// gives a failed read, never an exception.

// Bodies above this size are not parsed at all.
inline constexpr size_t kWeatherMaxBody = 256 * 1024;
// A forecast longer than this is not a forecast the views could show.
inline constexpr size_t kWeatherMaxDays = 16;

// Parses `body` into a JSON object; nothing for anything else.
std::optional<Json::Value> ParseJsonObject(std::string_view body);

// The member `name` of `object` as text: a string gives its text, a boolean
// "true" or "false", anything else (absent, number, null, object, array) "".
std::string JsonText(const Json::Value& object, const char* name);
// The root's `code`: an integer its value, a real its value truncated (0 when
// it does not fit), a boolean 0 or 1, anything else 0.
int32_t JsonCode(const Json::Value& root);

// The live answer: succeeds when the root is an object holding the object
// `lives`; `out` is filled as far as the answer went.
bool ReadLiveAnswer(std::string_view body, LiveWeather& out);
// The forecast answer: succeeds when `code` is the number 200, `forecast` (if
// present) an object, and `casts` (if an array) holds at most kWeatherMaxDays
// objects. On failure `out` is an empty record with code 0.
bool ReadForecastAnswer(std::string_view body, WeatherForecast& out);

}  // namespace vr
