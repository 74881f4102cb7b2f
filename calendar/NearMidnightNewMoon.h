#pragma once
#include <string>
#include <vector>

#include "calendar/LunarCalendar.h"

// New moons whose instant lies so close to a Beijing midnight that the day
// that opens the lunar month cannot be trusted. The engine's instant carries
// two errors: the truncated lunar series (tens of seconds) and ΔT, which is
// measured up to today but extrapolated beyond it, a few minutes off by 2100.
// Published almanacs and libraries each use their own series and ΔT, so near
// midnight they put the month's first day one day apart. The program keeps
// its own engine's day and marks both days around such a midnight.
namespace vr {

// Minutes either side of midnight within which a new moon is uncertain. Ten
// minutes covers the spread of the ΔT extrapolations for 2100 with a margin
// for the series' error.
inline constexpr double kNearMidnightMinutes = 10;

struct NearMidnightNewMoon {
  CivilTime instant;  // Beijing time, precise series
  double dayNumber;   // the instant as a fractional day number
  // The two dates either side of the midnight the instant is nearest to:
  // `before` ends at that midnight, `after` begins there.
  CivilTime before;
  CivilTime after;
};

// The precise Beijing-time instant (fractional day number) of the new moon
// nearest to day number `d`.
double NewMoonInstantNear(double d);

// Every new moon of the Gregorian years [firstYear, lastYear] whose instant
// lies within kNearMidnightMinutes of a Beijing midnight, in time order.
std::vector<NearMidnightNewMoon> FindNearMidnightNewMoons(int firstYear, int lastYear);

// The new moon near a midnight that borders this date (the midnight it
// starts with or ends with), if there is one: the first day of its lunar
// month may be this date or its neighbour, depending on the almanac.
bool NearMidnightNewMoonOn(int year, int month, int day, NearMidnightNewMoon* found = nullptr);

// What the day detail and the command line say on such a date.
inline constexpr const char* kNearMidnightNote =
    "此日朔望时刻接近子夜，月首日期可能与其他历书相差一天";
// "2057-09-28 23:59:07" (Beijing time, to the second).
std::string InstantText(const CivilTime& instant);

}  // namespace vr
