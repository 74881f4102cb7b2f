#include "net/StartupWorker.h"

#include <time.h>

#include <cstdio>

#include "net/HolidayFile.h"
#include "net/Http.h"
#include "net/UrlText.h"
#include "platform/Paths.h"

namespace vr {
namespace {

int32_t TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const int64_t ms = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  return static_cast<int32_t>(static_cast<uint32_t>(ms));  // wraps as a 32-bit tick count does
}

}  // namespace

EnsureFileChecks HolidayDownloadChecks() {
  EnsureFileChecks checks;
  checks.maxBytes = kMaxDownloadedHolidayBytes;
  // An error page with status 200, a truncated or forged file never takes
  // the place of a schedule: once a file is there the worker stops asking.
  checks.valid = [](const std::string& path) {
    std::string why;
    if (IsValidHolidayFile(path, &why)) return true;
    std::fprintf(stderr, "holidays: %s is no usable schedule (%s)\n", path.c_str(), why.c_str());
    return false;
  };
  return checks;
}

std::string HolidayUrl(const std::string& downloadBase, int32_t tick) {
  char query[32];
  std::snprintf(query, sizeof query, "?p=%d", tick);
  return JoinUrl(downloadBase, kHolidayRemotePath) + query;
}

bool RunStartupWorker(const std::string& downloadBase, const std::string& holidayPath,
                      StopSignal& stop, const ServiceWait& wait) {
  if (stop.Stopped()) return false;
  for (;;) {
    if (wait(kHolidayRetry) || stop.Stopped()) return false;
    // The data folder may not exist yet on a first start.
    (void)MakeFolders(
        FolderOf(holidayPath));  // a folder that cannot be made fails the fetch: retried
    if (HttpEnsureFile(holidayPath, HolidayUrl(downloadBase, TickCount()), &stop.Flag(),
                       HolidayDownloadChecks()))
      return true;
  }
}

}  // namespace vr
