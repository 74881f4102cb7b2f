#include "calendar/NearMidnightNewMoon.h"

#include <cmath>
#include <cstdio>

#include "calendar/Astronomy.h"

namespace vr {
namespace {

constexpr double kJ2000 = 2451545;     // JD of day number 0
constexpr double kOneThird = 1.0 / 3;  // Beijing time is UT + 8 h
constexpr double kSynodicMonth = 29.5306;
constexpr double kNewMoonEpoch = 2451551;  // JD of the new moon of 2000-01-07
constexpr double kMarginDays = kNearMidnightMinutes / 1440;

// Day number of the Beijing midnight nearest to an instant: midnights lie at
// whole day numbers minus one half.
double NearestMidnight(double instant) { return std::floor(instant + 0.5 + 0.5) - 0.5; }

CivilTime DateOfDayNumber(double dayNumber) { return FromJulianDay(dayNumber + kJ2000); }

NearMidnightNewMoon Describe(double instant) {
  const double midnight = NearestMidnight(instant);
  NearMidnightNewMoon moon{};
  moon.dayNumber = instant;
  moon.instant = DateOfDayNumber(instant);
  moon.before = DateOfDayNumber(midnight - 0.5);
  moon.after = DateOfDayNumber(midnight + 0.5);
  return moon;
}

bool NearMidnight(double instant) {
  return std::fabs(instant - NearestMidnight(instant)) < kMarginDays;
}

// Instant of the new moon with elongation angle index `k` (k × 2π counted
// from the new moon of 2000-01-07).
double InstantOfLunation(double k) {
  const double t = astro::NewMoonTimePrecise(k * astro::kPi2) * 36525;
  return t - astro::DeltaT(t) + kOneThird;
}

}  // namespace

double NewMoonInstantNear(double d) {
  return InstantOfLunation(std::floor((d + kJ2000 + 14 - kNewMoonEpoch) / kSynodicMonth));
}

std::vector<NearMidnightNewMoon> FindNearMidnightNewMoons(int firstYear, int lastYear) {
  std::vector<NearMidnightNewMoon> found;
  const double first = DayNumber(firstYear, 1, 1) - 0.5;
  const double end = DayNumber(lastYear + 1, 1, 1) - 0.5;
  double k = std::floor((first + kJ2000 - kNewMoonEpoch) / kSynodicMonth) - 1;
  for (;; ++k) {
    const double instant = InstantOfLunation(k);
    if (instant >= end) break;
    if (instant >= first && NearMidnight(instant)) found.push_back(Describe(instant));
  }
  return found;
}

bool NearMidnightNewMoonOn(int year, int month, int day, NearMidnightNewMoon* found) {
  const double d = DayNumber(year, month, day);
  const double instant = NewMoonInstantNear(d);
  // Only the midnights that open and close this date count.
  if (!NearMidnight(instant)) return false;
  const double midnight = NearestMidnight(instant);
  if (midnight != d - 0.5 && midnight != d + 0.5) return false;
  if (found) *found = Describe(instant);
  return true;
}

std::string InstantText(const CivilTime& instant) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", instant.year, instant.month,
                instant.day, instant.hour, instant.minute, static_cast<int>(instant.second));
  return text;
}

}  // namespace vr
