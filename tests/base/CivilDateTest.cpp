// The one civil-date module, and every path that still turns dates into day
// counts (the engine's Julian days, the wall-clock records of platform and
// records), swept against it.
#include "base/CivilDate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calendar/LunarCalendar.h"
#include "platform/Clock.h"
#include "records/TimeMath.h"

namespace vr {
namespace {

constexpr int64_t kDay2000 = 10957;            // 2000-01-01
constexpr double kJulianDayOfEpoch = 2440588;  // 1970-01-01 at noon

// The same checks run at compile time, so these functions must stay constexpr; day 0 is the epoch,
// and 1970-01-01, a Thursday, is weekday 4, so Sunday counts as 0.
static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 1, 1) == kDay2000);
static_assert(CivilFromDays(-1) == CivilDate{1969, 12, 31});
static_assert(DayOfWeek(1970, 1, 1) == 4);

TEST(CivilDate, EveryDay1900To2100_EveryPath_AgreesWithTheDayCount) {
  int y = 1900, m = 1, d = 1;
  const int64_t first = DaysFromCivil(y, m, d);
  // The record and the clock start at noon of the first day and move one whole day per pass below,
  // so on every pass each must equal the record built afresh for that date.
  TimeRecord record = MakeTimeRecord(y, m, d, 12);
  ManualClock clock(record);
  int64_t n = first;
  // NextDay moves y past 2100 only after 2100-12-31 has been checked, and that ends the loop.
  for (; y <= 2100; ++n) {
    const CivilDate date{y, m, d};
    ASSERT_EQ(DaysFromCivil(y, m, d), n) << y << "-" << m << "-" << d;
    ASSERT_EQ(CivilFromDays(n), date) << n;
    ASSERT_TRUE(IsValidDate(y, m, d));
    ASSERT_EQ(DateFromKey(DateKey(y, m, d)), date);
    const int week = DayOfWeek(y, m, d);
    ASSERT_EQ(week, WeekDayOfDays(n));

    // The astronomical engine: whole days and fractional Julian days.
    ASSERT_EQ(DayNumber(y, m, d), n - kDay2000);
    ASSERT_EQ(WeekDay(y, m, d), week);
    // d + 0.5 is noon of that day, and noon lands on a whole Julian day, so the epoch's JD plus n
    // must match exactly.
    ASSERT_DOUBLE_EQ(ToJulianDay(y, m, d + 0.5), kJulianDayOfEpoch + static_cast<double>(n));
    const CivilTime noon = FromJulianDay(kJulianDayOfEpoch + static_cast<double>(n));
    ASSERT_EQ((CivilDate{noon.year, noon.month, noon.day}), date);

    // The wall-clock records: built, shifted by seconds and by a clock.
    const TimeRecord made = MakeTimeRecord(y, m, d, 12);
    ASSERT_EQ(made.dayOfWeek, week);
    ASSERT_EQ(record, made);
    ASSERT_EQ(clock.Now(), made);

    const CivilDate next = CivilFromDays(n + 1);
    NextDay(y, m, d);
    ASSERT_EQ((CivilDate{y, m, d}), next);
    // Stepping back from the date NextDay just produced must give the date checked on this pass.
    int py = y, pm = m, pd = d;
    PrevDay(py, pm, pd);
    ASSERT_EQ((CivilDate{py, pm, pd}), date);
    record = ShiftSeconds(record, 86400);
    clock.Advance(86400000);
  }
  // 201 years of 365 days is 73365; add the 49 leap years from 1904 to 2096 (1900 and 2100 are not
  // leap years) for 73414.
  EXPECT_EQ(n - first, 73414);
}

TEST(CivilDate, MillionDaysEachWay_RoundTrip_IsExactAndAdvancesByOne) {
  // Seeded with the day before the first, so every pass can step forward from its predecessor and
  // compare.
  CivilDate prev = CivilFromDays(-1000001);
  for (int64_t n = -1000000; n <= 1000000; ++n) {
    const CivilDate date = CivilFromDays(n);
    ASSERT_EQ(DaysFromCivil(date), n);
    ASSERT_TRUE(IsValidDate(date.year, date.month, date.day)) << n;
    int y = prev.year, m = prev.month, d = prev.day;
    NextDay(y, m, d);
    ASSERT_EQ((CivilDate{y, m, d}), date) << n;
    prev = date;
  }
}

struct CarryCase {
  CivilDate written;
  CivilDate meant;
};

TEST(CivilDate, FieldsOutOfRange_DaysFromCivil_CarryLikeAClock) {
  // Months carry into years and days into months: month -25 of 2023 is 25 months before January,
  // November 2020; month 27 is March 2025, and day 400 of it is 399 days after March 1,
  // 2026-04-04.
  const CarryCase cases[] = {
      {{2023, 13, 1}, {2024, 1, 1}}, {{2023, 0, 1}, {2022, 12, 1}}, {{2023, -25, 1}, {2020, 11, 1}},
      {{2024, 3, 0}, {2024, 2, 29}}, {{2023, 1, 32}, {2023, 2, 1}}, {{2023, 27, 400}, {2026, 4, 4}},
  };
  for (const CarryCase& c : cases) {
    EXPECT_EQ(DaysFromCivil(c.written), DaysFromCivil(c.meant))
        << c.written.year << "-" << c.written.month << "-" << c.written.day;
  }
}

TEST(CivilDate, GregorianRule_LeapYearsAndMonthLengths_AreKnownAnswers) {
  EXPECT_TRUE(IsLeapYear(2000));
  // The rule also holds for years before 1: -4 is divisible by 4.
  EXPECT_TRUE(IsLeapYear(-4));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_FALSE(IsValidDate(2023, 13, 1));
  EXPECT_FALSE(IsValidDate(2023, 4, 0));
  EXPECT_EQ(DateKey(2024, 2, 29), 20240229);
  EXPECT_EQ(DateKey(0, 12, 25), 1225);  // an every-year date of the festival table
  // A key below 10000 reads back with year 0.
  EXPECT_EQ(DateFromKey(1225), (CivilDate{0, 12, 25}));
}

TEST(CivilDate, JulianCalendar_DaysAcrossTheSwitch_AreConsecutive) {
  // Julian 1582-10-04 must be followed directly by Gregorian 1582-10-15.
  EXPECT_EQ(DaysFromJulianCalendar(1582, 10, 4) + 1, DaysFromCivil(1582, 10, 15));
  EXPECT_EQ(DaysFromJulianCalendar(1970, 1, 1), 13);  // 13 days behind by then
  // JD 0 is -4712-01-01 noon in the Julian calendar.
  EXPECT_EQ(DaysFromJulianCalendar(-4712, 1, 1), -static_cast<int64_t>(kJulianDayOfEpoch));
}

}  // namespace
}  // namespace vr
