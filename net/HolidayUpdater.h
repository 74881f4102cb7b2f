#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "net/HolidayFile.h"
#include "net/StopSignal.h"

namespace vr {

// Keeps the holiday schedule current from a public source when no download
// server is configured. The schedule of a new year is published each autumn:
// when neither the shipped file nor the data folder's copy covers the
// current year, or from 1 October on the next one, that year's file is
// fetched, checked and merged into the data folder's holiday.xml (through a
// temporary file; the old file stays whenever anything fails). At most one
// attempt a day; the program reads the new file at midnight or its next start.

// The first check comes shortly after start, the next ones every hour (a
// widget may run for days; the date is all that changes).
inline constexpr std::chrono::milliseconds kHolidayFirstCheck{std::chrono::seconds(30)};
inline constexpr std::chrono::milliseconds kHolidayUpdateCheck{std::chrono::hours(1)};
inline constexpr const char* kHolidayStampName = "holiday-source.stamp";

struct HolidayUpdaterConfig {
  std::string sourceTemplate;      // "{year}" stands for the year
  std::string shippedPath;         // holiday.xml beside the program
  std::string dataPath;            // holiday.xml in the data folder (written)
  std::string stampPath;           // remembers the day of the last attempt
  std::function<int32_t()> today;  // yyyymmdd
  FestivalDayFn festivalDay;
  // The mainland's rules, or a region's (rest days only, its own names; each
  // holiday is then marked on the first day that carries its name, and
  // festivalDay is not used). A region's shipped file is worked out by rule,
  // so its years are fetched all the same and the data folder's copy holds
  // the fetched years only.
  PublishedKind kind = PublishedKind::kMainland;
};

enum class HolidayUpdate {
  kNothingDue,      // the schedules cover what is due
  kAlreadyTried,    // an attempt was made today
  kFetchFailed,     // no answer, or one that failed the checks
  kBaseUnreadable,  // the data folder's copy is there but broken: left alone
  kWriteFailed,
  kUpdated,
};

// One check (and attempt when due) for the day config.today() gives.
HolidayUpdate UpdateHolidaySchedule(const HolidayUpdaterConfig& config,
                                    const std::atomic<bool>* stop);

// The thread's body: a check at each wait, until stopped.
void RunHolidayUpdater(const HolidayUpdaterConfig& config, StopSignal& stop,
                       const ServiceWait& wait);

}  // namespace vr
