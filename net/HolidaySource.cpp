/*
 * Downloads and checks one year's published public-holiday schedule. FetchPublishedYear fills in
 * the address template; for Taiwan it may first resolve a data set description to a file and
 * convert that file from Big5. It then passes the text to ParsePublishedYear, which picks a reader
 * by source kind and first bytes: holiday-cn JSON, iCalendar or office-calendar CSV. Names, flags,
 * duplicates and counts are then checked, and the days are returned sorted by date.
 * SplitHolidayName and IsKnownHolidayName are also used by HolidayFile's checks.
 */
#include "net/HolidaySource.h"

#include <json/json.h>
#include <strings.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "base/CivilDate.h"
#include "base/Utf8.h"
#include "interop/HolidayIcs.h"
#include "net/DgpaCalendar.h"
#include "net/DgpaDatasetListing.h"
#include "net/Http.h"
#include "net/JsonRead.h"

namespace vr {
namespace {

constexpr const char* kKnownNames[] = {"元旦",   "春节",   "清明节", "劳动节",
                                       "端午节", "中秋节", "国庆节"};
constexpr const char* kNameSeparator = "、";

// "2027-01-01" → 20270101; 0 when the text is not exactly such a real date.
int32_t ParseIsoDate(const std::string& text) {
  // The layout is fixed at yyyy-mm-dd with dashes at offsets 4 and 7, so "2027-01-01" gives the
  // parts 2027, 1 and 1.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return 0;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  // "2027-02-29" passes the digit checks but is no real date, so it gives 0.
  if (!IsValidDate(parts[0], parts[1], parts[2])) return 0;
  return DateKey(parts[0], parts[1], parts[2]);
}

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// A region's own holiday name: short, well-formed, no control characters.
bool IsPlausibleRegionName(const std::string& name) {
  // The name is decoded as UTF-8. A malformed sequence (length 0), a control character below 0x20
  // or DEL rejects it.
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
    // "元旦、春节" splits into "元旦" and "春节", and a name with no separator returns itself. An empty
    // name gives one empty part, and a trailing separator adds an empty part.
    const size_t at = name.find(sep, start);
    parts.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + sep.size();
  }
  return parts;
}

bool IsKnownHolidayName(const std::string& name) {
  const std::vector<std::string> parts = SplitHolidayName(name);
  // Every part must be in kKnownNames, so any empty part makes the whole name unknown.
  return std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
    return std::any_of(std::begin(kKnownNames), std::end(kKnownNames),
                       [&](const char* known) { return part == known; });
  });
}

std::string HolidaySourceUrl(const std::string& sourceTemplate, int year) {
  std::string url = sourceTemplate;
  const std::string mark = "{year}";
  // Every "{year}" is replaced, and the search resumes at the inserted digits, which cannot form
  // the mark. "…/{year}.json" with 2026 becomes "…/2026.json"; a template without the mark comes
  // back unchanged.
  for (size_t at = url.find(mark); at != std::string::npos; at = url.find(mark, at))
    url.replace(at, mark.size(), std::to_string(year));
  return url;
}

namespace {

// The days of the holiday-cn JSON format; nullopt when it is not that.
std::optional<std::vector<PublishedDay>> ReadYearJson(const std::string& json, int year,
                                                      std::string* why) {
  Json::Value root;
  if (!ReadJson(json, &root, 20) || !root.isObject()) {
    Refuse(why, "not a JSON object");
    return std::nullopt;
  }
  // The file's own year field must be an integer equal to the requested year.
  if (!root["year"].isInt() || root["year"].asInt() != year) {
    Refuse(why, "another year");
    return std::nullopt;
  }
  const Json::Value& days = root["days"];
  if (!days.isArray()) {
    Refuse(why, "no days");
    return std::nullopt;
  }
  std::vector<PublishedDay> out;
  for (const Json::Value& d : days) {
    // One malformed day rejects the whole file, with the reason in `why`.
    if (!d.isObject() || !d["name"].isString() || !d["date"].isString() ||
        !d["isOffDay"].isBool()) {
      Refuse(why, "a day without name, date or flag");
      return std::nullopt;
    }
    const int32_t date = ParseIsoDate(d["date"].asString());
    if (date == 0) {
      Refuse(why, "not a date");
      return std::nullopt;
    }
    out.push_back({d["name"].asString(), date, d["isOffDay"].asBool()});
  }
  return out;
}

// A government's iCalendar of public holidays: every event a rest day.
std::optional<std::vector<PublishedDay>> ReadYearIcs(const std::string& text, std::string* why) {
  const std::optional<std::vector<IcsHolidayDay>> events = ReadHolidayIcs(text);
  if (!events) {
    Refuse(why, "not a calendar of all-day holidays");
    return std::nullopt;
  }
  std::vector<PublishedDay> out;
  // Every event becomes a rest day, because this format carries no working days.
  for (const IcsHolidayDay& e : *events) out.push_back({e.name, e.date, true});
  return out;
}

bool IsIcsText(const std::string& text) {
  // After an optional byte order mark and blanks, the text must begin with BEGIN:VCALENDAR in any
  // case.
  const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  const size_t at = text.find_first_not_of(" \t\r\n", start);
  return at != std::string::npos && strncasecmp(text.c_str() + at, "BEGIN:VCALENDAR", 15) == 0;
}

}  // namespace

bool ParsePublishedYear(const std::string& text, int year, PublishedYear* out, std::string* why,
                        PublishedKind kind) {
  // The size limit is applied before any parsing.
  if (text.size() > kMaxPublishedBytes) return Refuse(why, "too large");
  std::optional<std::vector<PublishedDay>> read;
  // Each source's own format, told by its first bytes: the mainland's and a
  // configured source's yearly JSON, or a government's iCalendar or office
  // calendar (CSV) for the other regions.
  if (kind != PublishedKind::kMainland && IsIcsText(text)) {
    read = ReadYearIcs(text, why);
  } else if (kind != PublishedKind::kMainland && LooksLikeDgpaCalendar(text)) {
    read = ReadDgpaCalendar(text);
    if (!read) Refuse(why, "not an office calendar");
  } else {
    read = ReadYearJson(text, year, why);
  }
  if (!read) return false;
  std::map<int32_t, PublishedDay> byDate;
  for (PublishedDay& day : *read) {
    // Names and flags are checked for every day, including days the next step skips as another
    // year's.
    if (kind == PublishedKind::kMainland ? !IsKnownHolidayName(day.name)
                                         : !IsPlausibleRegionName(day.name))
      return Refuse(why, "an unknown holiday name");
    if (kind == PublishedKind::kRestDaysOnly && !day.off)
      return Refuse(why, "a working day where none are swapped");
    if (day.date / 10000 != year) continue;  // another year's notice covers it
    // The map orders days by date and keeps the first of two identical entries. The same date with
    // different flags is refused.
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
  // At least one rest day is required. `out` is written only after every check passes, so a
  // refused text leaves it unchanged.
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
  std::string url = HolidaySourceUrl(sourceTemplate, year);
  bool big5 = false;
  // Taiwan's office calendar has no lasting address per year: the data set's
  // description names each year's file.
  if (kind == PublishedKind::kRegionWithWorkDays && IsDatasetListingUrl(url)) {
    // The description gets its own size limit. `body` is reused for the file download that
    // follows.
    HttpGetLimits listingLimits = limits;
    listingLimits.maxBytes = kMaxListingBytes;
    if (!HttpGet(url, body, listingLimits)) return false;
    const std::optional<DgpaResource> file = PickDgpaResource(body, year);
    if (!file) return false;  // not published yet: the year stays as it is
    url = file->url;
    big5 = file->big5;
  }
  if (!HttpGet(url, body, limits)) return false;
  // The conversion runs before parsing, so every reader sees UTF-8.
  if (big5) {
    std::optional<std::string> text = Big5ToUtf8(body);
    if (!text) return false;
    body = std::move(*text);
  }
  // No `why` is passed, so the reason for a refusal is not kept.
  return ParsePublishedYear(body, year, out, nullptr, kind);
}

}  // namespace vr
