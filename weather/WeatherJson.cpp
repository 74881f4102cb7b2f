/*
 * Turns weather service bodies into LiveWeather and WeatherForecast records. ParseJsonObject
 * bounds size and nesting and requires an object root, and JsonText and JsonCode read single
 * members leniently. The live reader writes into out as it goes, so a missing lives object still
 * leaves code and ip set. The forecast reader builds a separate record and moves it into out only
 * after every check passed.
 */
#include "weather/WeatherJson.h"

#include "net/JsonRead.h"

#include <cmath>
#include <limits>
#include <memory>

namespace vr {
namespace {

// Nesting deeper than any answer needs is refused before it costs stack.
constexpr int kMaxDepth = 32;

}  // namespace

std::optional<Json::Value> ParseJsonObject(std::string_view body) {
  if (body.size() > kWeatherMaxBody) return std::nullopt;
  Json::Value root;
  if (!ReadJson(body, &root, kMaxDepth) || !root.isObject()) return std::nullopt;
  return root;
}

std::string JsonText(const Json::Value& object, const char* name) {
  if (!object.isObject()) return {};
  // The end pointer lets find look the name up by its length.
  const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
  if (!member) return {};
  if (member->isString()) return member->asString();
  if (member->isBool()) return member->asBool() ? "true" : "false";
  return {};
}

int32_t JsonCode(const Json::Value& root) {
  if (!root.isObject()) return 0;
  const Json::Value* code = root.find("code", "code" + 4);
  if (!code) return 0;
  if (code->isBool()) return code->asBool() ? 1 : 0;
  if (code->isInt()) return code->asInt();
  // Reached by integers that do not fit int and by reals: 200.9 truncates to 200, while 3e10
  // exceeds int32 and gives 0.
  if (code->isIntegral() || code->isDouble()) {
    // Out of range (or not a number at all): nothing a status could be.
    double v = std::trunc(code->asDouble());
    if (!std::isfinite(v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
      return 0;
    return static_cast<int32_t>(v);
  }
  return 0;
}

bool ReadLiveAnswer(std::string_view body, LiveWeather& out) {
  // Reset first, so a failed read never leaves fields from an earlier answer.
  out = LiveWeather{};
  std::optional<Json::Value> root = ParseJsonObject(body);
  if (!root) return false;
  out.code = JsonCode(*root);
  out.ip = JsonText(*root, "ip");
  const Json::Value* lives = root->find("lives", "lives" + 5);
  if (!lives || !lives->isObject()) return false;
  out.province = JsonText(*lives, "province");
  out.city = JsonText(*lives, "city");
  out.adcode = JsonText(*lives, "adcode");
  out.weather = JsonText(*lives, "weather");
  out.temperature = JsonText(*lives, "temperature");
  out.winddirection = JsonText(*lives, "winddirection");
  out.windpower = JsonText(*lives, "windpower");
  out.humidity = JsonText(*lives, "humidity");
  out.reporttime = JsonText(*lives, "reporttime");
  out.temperature_float = JsonText(*lives, "temperature_float");
  out.humidity_float = JsonText(*lives, "humidity_float");
  return true;
}

namespace {

bool ReadCasts(const Json::Value& casts, std::vector<ForecastDay>& days) {
  // A casts member that is not an array adds no days but does not fail the forecast.
  if (!casts.isArray()) return true;  // no days
  // Checked before the loop so an oversized array copies nothing. A non-object entry fails the
  // read, and the days already added stay in the caller's local record only.
  if (casts.size() > kWeatherMaxDays) return false;
  for (const Json::Value& c : casts) {
    if (!c.isObject()) return false;
    ForecastDay d;
    d.date = JsonText(c, "date");
    d.week = JsonText(c, "week");
    d.dayweather = JsonText(c, "dayweather");
    d.nightweather = JsonText(c, "nightweather");
    d.daywind = JsonText(c, "daywind");
    d.nightwind = JsonText(c, "nightwind");
    d.daypower = JsonText(c, "daypower");
    d.nightpower = JsonText(c, "nightpower");
    d.daytemp_float = JsonText(c, "daytemp_float");
    d.nighttemp_float = JsonText(c, "nighttemp_float");
    days.push_back(std::move(d));
  }
  return true;
}

}  // namespace

bool ReadForecastAnswer(std::string_view body, WeatherForecast& out) {
  out = WeatherForecast{};
  std::optional<Json::Value> root = ParseJsonObject(body);
  if (!root) return false;
  // Only a number counts: a code sent as text is not the service's success.
  const Json::Value* code = root->find("code", "code" + 4);
  if (!code || !code->isNumeric() || JsonCode(*root) != kForecastOk) return false;
  WeatherForecast f;
  f.code = kForecastOk;
  f.ip = JsonText(*root, "ip");
  // A missing forecast member still succeeds, with empty place fields and no days.
  if (const Json::Value* fc = root->find("forecast", "forecast" + 8)) {
    if (!fc->isObject()) return false;
    f.province = JsonText(*fc, "province");
    f.city = JsonText(*fc, "city");
    f.adcode = JsonText(*fc, "adcode");
    f.reporttime = JsonText(*fc, "reporttime");
    if (const Json::Value* casts = fc->find("casts", "casts" + 5))
      if (!ReadCasts(*casts, f.days)) return false;
  }
  out = std::move(f);
  return true;
}

}  // namespace vr
