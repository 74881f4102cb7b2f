#include "calendar/NearMidnightNewMoon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calendar/Astronomy.h"
#include "calendar/LunarCalendar.h"

namespace vr {
namespace {

constexpr double kJ2000 = 2451545;

// A second, independent way to the same instants: the zero of the Moon's
// elongation found by Newton steps on the full series (no fitted inverse),
// then converted to Beijing time through ΔT.
double ElongationZero(double guessDayNumber) {
  double t = (guessDayNumber - 1.0 / 3) / 36525;  // TD and UT differ by ΔT: refined below
  for (int step = 0; step < 8; ++step) {
    double e = astro::MoonSunLongitude(t, -1, -1);
    e -= astro::kPi2 * std::round(e / astro::kPi2);  // (-π, π]
    t -= e / (astro::MoonSpeed(t) - astro::EarthSpeed(t));
  }
  const double td = t * 36525;
  return td - astro::DeltaT(td) + 1.0 / 3;
}

// Every lunation of 1900..2100 found by the elongation zeros, then the ones
// within the margin of a Beijing midnight.
std::vector<double> IndependentList() {
  std::vector<double> instants;
  const double first = DayNumber(1900, 1, 1) - 0.5, end = DayNumber(2101, 1, 1) - 0.5;
  // Mean new moons (Meeus' lunation count k from 2000-01-06) are within
  // about 14 hours of the true ones: start from each and let Newton find it.
  const double kFirst = std::floor((first + kJ2000 - 2451550.09766) / 29.530588861) - 1;
  for (double k = kFirst;; ++k) {
    const double mean = 2451550.09766 + 29.530588861 * k - kJ2000 + 1.0 / 3;
    if (mean > end + 2) break;
    const double instant = ElongationZero(mean);
    if (instant < first || instant >= end) continue;
    const double midnight = std::floor(instant + 1) - 0.5;
    if (std::fabs(instant - midnight) < kNearMidnightMinutes / 1440) instants.push_back(instant);
  }
  return instants;
}

TEST(NearMidnightNewMoon, Sweep1900To2100_MatchesElongationZeros) {
  const std::vector<NearMidnightNewMoon> found = FindNearMidnightNewMoons(1900, 2100);
  const std::vector<double> independent = IndependentList();
  ASSERT_EQ(found.size(), independent.size());
  for (size_t i = 0; i < found.size(); ++i) {
    // The two methods agree to a few seconds.
    EXPECT_NEAR(found[i].dayNumber, independent[i], 5.0 / 86400) << InstantText(found[i].instant);
  }
  // The one the almanacs are known to disagree on.
  bool has2057 = false;
  for (const NearMidnightNewMoon& moon : found)
    has2057 |= moon.before.year == 2057 && moon.before.month == 9 && moon.before.day == 28;
  EXPECT_TRUE(has2057);
}

TEST(NearMidnightNewMoon, EachFound_MarksBothDaysOfItsMidnightOnly) {
  for (const NearMidnightNewMoon& moon : FindNearMidnightNewMoons(1900, 2100)) {
    const std::string name = InstantText(moon.instant);
    EXPECT_TRUE(NearMidnightNewMoonOn(moon.before.year, moon.before.month, moon.before.day))
        << name;
    EXPECT_TRUE(NearMidnightNewMoonOn(moon.after.year, moon.after.month, moon.after.day)) << name;
    int y = moon.before.year, m = moon.before.month, d = moon.before.day;
    PrevDay(y, m, d);
    EXPECT_FALSE(NearMidnightNewMoonOn(y, m, d)) << name;
    y = moon.after.year, m = moon.after.month, d = moon.after.day;
    NextDay(y, m, d);
    EXPECT_FALSE(NearMidnightNewMoonOn(y, m, d)) << name;
    // From 1960 on the engine puts the month's first day on the date that
    // holds the instant: the date the program shows is the engine's own.
    if (moon.instant.year >= 1960) {
      DayInfo info{};
      BuildDayInfo(moon.instant.year, moon.instant.month, moon.instant.day, info);
      EXPECT_EQ(info.lunarDay, 1) << name;
    }
  }
}

TEST(NearMidnightNewMoon, OrdinaryNewMoonDay_IsNotMarked) {
  // 2023-01-22 正月初一: the new moon came at 04:53 Beijing time.
  EXPECT_FALSE(NearMidnightNewMoonOn(2023, 1, 22));
  EXPECT_FALSE(NearMidnightNewMoonOn(2023, 1, 21));
}

}  // namespace
}  // namespace vr
