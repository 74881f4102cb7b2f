#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/support/EnvGuard.h"

namespace vr {
namespace {

TEST(ManualClock, Advance_PastMidnightOfYearEnd_RollsDateAndWeekDay) {
  ManualClock clock(MakeTimeRecord(2023, 12, 31, 23, 59, 59, 950));
  clock.Advance(100);
  TimeRecord t = clock.Now();
  EXPECT_EQ(t, MakeTimeRecord(2024, 1, 1, 0, 0, 0, 50));
  EXPECT_EQ(t.dayOfWeek, 1);  // 2024-01-01 was a Monday
}

TEST(ManualClock, Advance_Backwards_CrossesLeapDay) {
  ManualClock clock(MakeTimeRecord(2024, 3, 1, 0, 0, 0, 0));
  clock.Advance(-1);
  EXPECT_EQ(clock.Now(), MakeTimeRecord(2024, 2, 29, 23, 59, 59, 999));
}

TEST(MakeTimeRecord, KnownDates_HaveTheirWeekDay) {
  EXPECT_EQ(MakeTimeRecord(2000, 1, 1).dayOfWeek, 6);
  EXPECT_EQ(MakeTimeRecord(2023, 1, 22).dayOfWeek, 0);
}

// The local time of the zone in $TZ at the instant `seconds` (an offset east
// of UTC given in hours, as the zones below have no summer time).
TimeRecord LocalRecord(time_t seconds, int hoursEast, int milliseconds) {
  const time_t shifted = seconds + hoursEast * 3600;
  std::tm tm{};
  gmtime_r(&shifted, &tm);
  return MakeTimeRecord(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec, milliseconds);
}

// The seconds of the clock the program reads: time() may answer from a coarser
// clock that still shows the previous second for a few milliseconds.
time_t RealtimeSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

TEST(SystemClock, Now_IsTheLocalTimeOfTheProcessZone) {
  // POSIX zone strings, so no time-zone database is needed: "CST-8" is eight
  // hours east of UTC, "EST5" five hours west.
  const struct {
    const char* tz;
    int hoursEast;
  } zones[] = {{"CST-8", 8}, {"EST5", -5}};
  for (const auto& zone : zones) {
    SCOPED_TRACE(zone.tz);
    {
      test::EnvGuard tz("TZ", zone.tz);
      tzset();
      const time_t before = RealtimeSeconds();
      const TimeRecord t = SystemClock().Now();
      const time_t after = RealtimeSeconds();
      EXPECT_LT(t.milliseconds, 1000);
      // The second may tick between the readings; the day of week is compared too.
      EXPECT_TRUE(t == LocalRecord(before, zone.hoursEast, t.milliseconds) ||
                  t == LocalRecord(after, zone.hoursEast, t.milliseconds));
    }
    tzset();  // back to the zone the guard restored
  }
}

}  // namespace
}  // namespace vr
