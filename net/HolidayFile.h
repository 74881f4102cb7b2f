#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/HolidaySource.h"

namespace vr {

// holiday.xml as the updater edits it: every entry of the three sections,
// kept whole, so a merge writes back everything it read.
struct HolidayFileEntry {
  enum Kind { kFest, kDuty, kFree } kind = kFest;
  int32_t day = 0;   // yyyymmdd
  std::string desc;  // Fest entries only
};

struct HolidayFileData {
  std::vector<HolidayFileEntry> entries;
  std::set<int> Years() const;  // the years any entry falls in
};

// Reads the text of a holiday.xml; nullopt when it is no such document.
std::optional<HolidayFileData> ParseHolidayFile(const std::string& xml);
std::optional<HolidayFileData> ReadHolidayFile(const std::string& path);
// The document for the entries: sections sorted by date, ids from 1.
std::string FormatHolidayFile(const HolidayFileData& data);

// Whether a holiday.xml from a server may take the place of the one in use:
// a Holiday document with at least one entry, every date real (1900 to
// 2200), every holiday named as the official notices name them, no date both
// a rest day and a working day, and plausible counts in each year (at most
// kMaxPublishedRestDays rest days, kMaxPublishedWorkDays working days and
// kMaxHolidaysPerYear holidays). False, with the reason in `why`, otherwise.
inline constexpr size_t kMaxHolidaysPerYear = 16;
// A downloaded holiday.xml larger than this is refused (the shipped one,
// covering 23 years, is about 35 KB).
inline constexpr size_t kMaxDownloadedHolidayBytes = 1u << 20;
bool CheckHolidayFile(const HolidayFileData& data, std::string* why);
// The same for a file on disk (read within kMaxDownloadedHolidayBytes).
bool IsValidHolidayFile(const std::string& path, std::string* why = nullptr);

// The date of a holiday's own day in a year (春节 on 正月初一, 清明节 on the
// solar term, ...), which the calendar engine knows; 0 when unknown.
using FestivalDayFn = std::function<int32_t(const std::string& name, int year)>;

// `base` with `year` replaced by the published schedule: its rest days
// (Free), working days (Duty) and, where `festivalDay` knows them, each
// holiday's own day (Fest). Entries of other years stay as they are.
HolidayFileData MergePublishedYear(const HolidayFileData& base, const PublishedYear& year,
                                   const FestivalDayFn& festivalDay);

// The year whose schedule is missing and due: the current year when no file
// covers it, else the next year from 1 October on; 0 when nothing is due.
int YearToFetch(int32_t today, const std::set<int>& coveredYears);

}  // namespace vr
