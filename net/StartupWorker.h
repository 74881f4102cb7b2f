#pragma once
#include <chrono>
#include <string>

#include "net/Http.h"
#include "net/StopSignal.h"

namespace vr {

// Fetches the holiday schedule into the data folder once, in the background:
// every kHolidayRetry it asks the download server, until the file is in place
// or the program stops. An existing file is kept while the server reports a
// positive length for it; the running program reads a new file only at its
// next start.

inline constexpr std::chrono::milliseconds kHolidayRetry{5000};
inline constexpr const char* kHolidayRemotePath = "/file/clock/holiday.xml";

// What a downloaded holiday.xml must be to be kept: at most
// kMaxDownloadedHolidayBytes and a plausible schedule (CheckHolidayFile).
EnsureFileChecks HolidayDownloadChecks();

// "<base>/file/clock/holiday.xml?p=<tick>": the tick (milliseconds of the
// monotonic clock, printed as a signed 32-bit number) only keeps caches from
// answering.
std::string HolidayUrl(const std::string& downloadBase, int32_t tick);

// The worker's body. Returns when the file is in place (true) or on stop
// (false). A stop also aborts a download that is running.
bool RunStartupWorker(const std::string& downloadBase, const std::string& holidayPath,
                      StopSignal& stop, const ServiceWait& wait);

}  // namespace vr
