#include "net/HolidaySource.h"

#include <json/json.h>

#include <algorithm>
#include <map>
#include <memory>

#include "base/CivilDate.h"
#include "base/Utf8.h"
#include "net/Http.h"
#include "net/JsonRead.h"

namespace vr {
namespace {

constexpr const char* kKnownNames[] = {"元旦",   "春节",   "清明节", "劳动节",
                                       "端午节", "中秋节", "国庆节"};
constexpr const char* kNameSeparator = "、";

// "2027-01-01" → 20270101; 0 when the text is not exactly such a real date.
int32_t ParseIsoDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return 0;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  if (!IsValidDate(parts[0], parts[1], parts[2])) return 0;
  return DateKey(parts[0], parts[1], parts[2]);
}

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// A region's own holiday name: short, well-formed, no control characters.
bool IsPlausibleRegionName(const std::string& name) {
  if (name.empty() || name.size() > kMaxRegionHolidayNameBytes) return false;
  for (size_t at = 0; at < name.size();) {
    const Utf8Sequence seq = DecodeUtf8At(name, at);
    if (seq.length == 0 || seq.codePoint < 0x20 || seq.codePoint == 0x7f) return false;
    at += seq.length;
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitHolidayName(const std::string& name) {
  std::vector<std::string> parts;
  const std::string sep = kNameSeparator;
  size_t start = 0;
  for (;;) {
    const size_t at = name.find(sep, start);
    parts.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + sep.size();
  }
  return parts;
}

bool IsKnownHolidayName(const std::string& name) {
  const std::vector<std::string> parts = SplitHolidayName(name);
  return std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
    return std::any_of(std::begin(kKnownNames), std::end(kKnownNames),
                       [&](const char* known) { return part == known; });
  });
}

std::string HolidaySourceUrl(const std::string& sourceTemplate, int year) {
  std::string url = sourceTemplate;
  const std::string mark = "{year}";
  for (size_t at = url.find(mark); at != std::string::npos; at = url.find(mark, at))
    url.replace(at, mark.size(), std::to_string(year));
  return url;
}

bool ParsePublishedYear(const std::string& json, int year, PublishedYear* out, std::string* why,
                        PublishedKind kind) {
  if (json.size() > kMaxPublishedBytes) return Refuse(why, "too large");
  Json::Value root;
  if (!ReadJson(json, &root, 20) || !root.isObject()) return Refuse(why, "not a JSON object");
  if (!root["year"].isInt() || root["year"].asInt() != year) return Refuse(why, "another year");
  const Json::Value& days = root["days"];
  if (!days.isArray()) return Refuse(why, "no days");
  std::map<int32_t, PublishedDay> byDate;
  for (const Json::Value& d : days) {
    if (!d.isObject() || !d["name"].isString() || !d["date"].isString() || !d["isOffDay"].isBool())
      return Refuse(why, "a day without name, date or flag");
    PublishedDay day;
    day.name = d["name"].asString();
    day.date = ParseIsoDate(d["date"].asString());
    day.off = d["isOffDay"].asBool();
    if (kind == PublishedKind::kMainland ? !IsKnownHolidayName(day.name)
                                         : !IsPlausibleRegionName(day.name))
      return Refuse(why, "an unknown holiday name");
    if (kind == PublishedKind::kRestDaysOnly && !day.off)
      return Refuse(why, "a working day where none are swapped");
    if (day.date == 0) return Refuse(why, "not a date");
    if (day.date / 10000 != year) continue;  // another year's notice covers it
    auto [it, added] = byDate.emplace(day.date, day);
    if (!added && it->second.off != day.off) return Refuse(why, "a day both off and on");
  }
  PublishedYear result;
  result.year = year;
  size_t rest = 0, work = 0;
  for (const auto& [date, day] : byDate) {
    (day.off ? rest : work)++;
    result.days.push_back(day);
  }
  if (rest == 0 || rest > kMaxPublishedRestDays || work > kMaxPublishedWorkDays)
    return Refuse(why, "implausible counts");
  *out = std::move(result);
  return true;
}

bool FetchPublishedYear(const std::string& sourceTemplate, int year, const std::atomic<bool>* stop,
                        PublishedYear* out, PublishedKind kind) {
  std::string body;
  HttpGetLimits limits;
  limits.maxBytes = kMaxPublishedBytes;
  limits.timeoutSeconds = 120;  // a year's file is a few KB
  limits.stop = stop;
  if (!HttpGet(HolidaySourceUrl(sourceTemplate, year), body, limits)) return false;
  return ParsePublishedYear(body, year, out, nullptr, kind);
}

}  // namespace vr
