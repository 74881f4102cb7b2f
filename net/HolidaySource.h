#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vr {

// The official holiday schedule of one year as a public data set publishes
// it: one JSON file per year (the holiday-cn format),
//   {"year": 2027, "days": [{"name": "元旦", "date": "2027-01-01", "isOffDay": true}, ...]}
// listing every rest day of each holiday and every swapped working day.

inline constexpr const char* kDefaultHolidaySource =
    "https://cdn.jsdelivr.net/gh/NateScarlet/holiday-cn@master/{year}.json";

// The governments' own holiday calendars, as iCalendar: Hong Kong's general
// holidays from the 1823 call centre (Simplified Chinese; this and the next
// year), Singapore's public holidays from the Ministry of Manpower (one file
// a year).
inline constexpr const char* kDefaultHongKongHolidaySource =
    "https://www.1823.gov.hk/common/ical/sc.ics";
inline constexpr const char* kDefaultSingaporeHolidaySource =
    "https://www.mom.gov.sg/-/media/mom/documents/employment-practices/public-holidays/"
    "public-holidays-sg-{year}.ics";

// What a published year may hold. The mainland names its holidays as the
// State Council notices do and swaps working days (班); the other regions
// name their own holidays. Hong Kong, Singapore and Malaysia publish rest days
// only, so a working day in their answer is a forgery or a mistake; Taiwan
// works some Saturdays for its bridge days (補行上班).
enum class PublishedKind { kMainland, kRestDaysOnly, kRegionWithWorkDays };

// The longest holiday name a rest-days-only answer may carry (bytes of UTF-8).
inline constexpr size_t kMaxRegionHolidayNameBytes = 64;

struct PublishedDay {
  std::string name;  // one of the known holiday names
  int32_t date = 0;  // yyyymmdd
  bool off = false;  // a rest day; false: a working day
};

struct PublishedYear {
  int year = 0;
  std::vector<PublishedDay> days;  // by date, each date once
};

// The source address for a year: "{year}" in the template replaced by it.
std::string HolidaySourceUrl(const std::string& sourceTemplate, int year);

// Reads and checks one year's file. For the regions the answer may also be a
// government's iCalendar of all-day holidays (Hong Kong's 1823 calendar,
// Singapore's Ministry of Manpower; interop/HolidayIcs.h) or Taiwan's office
// calendar CSV (net/DgpaCalendar.h), told apart by their first bytes; such a
// file may cover other years too, and only the asked year's days count.
// Refused (false, with the reason in
// `why`) unless it is a JSON object for exactly that year whose days carry a
// known holiday name, a real date and a rest/working flag, no date is both a
// rest day and a working day, and the counts are plausible (1 to
// kMaxPublishedRestDays rest days, at most kMaxPublishedWorkDays working
// days). Days dated outside the year are left out. For kRestDaysOnly any
// short well-formed name without control characters is accepted, and a
// working day refuses the whole answer.
inline constexpr size_t kMaxPublishedRestDays = 45;
inline constexpr size_t kMaxPublishedWorkDays = 15;
inline constexpr size_t kMaxPublishedBytes = 256 * 1024;
bool ParsePublishedYear(const std::string& json, int year, PublishedYear* out, std::string* why,
                        PublishedKind kind = PublishedKind::kMainland);

// The names the official notices use ("中秋节、国庆节" names two holidays).
bool IsKnownHolidayName(const std::string& name);
// The single names of a possibly combined one, in order.
std::vector<std::string> SplitHolidayName(const std::string& name);

// Fetches and checks one year (blocking; a set `*stop` aborts). For
// kRegionWithWorkDays a source that is a data set description
// (IsDatasetListingUrl) is read first and the year's file it names fetched.
bool FetchPublishedYear(const std::string& sourceTemplate, int year, const std::atomic<bool>* stop,
                        PublishedYear* out, PublishedKind kind = PublishedKind::kMainland);

}  // namespace vr
