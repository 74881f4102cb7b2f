#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "calendar/CalendarData.h"
#include "calendar/HolidayRegion.h"
#include "calendar/cli/CalCommand.h"
#include "platform/Paths.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vr::cal::CalDate today{2000, 1, 1};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  // Large outputs (days --csv over centuries) go out in big blocks.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  // The holiday schedule and almanac the widget shows: the copies beside this
  // executable, or a downloaded holiday file in the user's data folder.
  // `--region hk` (cn, hk, tw, sg, my) picks whose public holidays.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--region") continue;
    vr::SetCurrentHolidayRegion(vr::ParseHolidayRegion(args[i + 1]));
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    break;
  }
  vr::LoadCalendarData(vr::ProgramFolder(), vr::DataFolder());
  int rc = vr::cal::RunCalCommand(args, today, stdout, stderr);
  if (std::fflush(stdout) != 0) return 1;
  return rc;
}
