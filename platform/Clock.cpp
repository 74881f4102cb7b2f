/*
 * Provides calendar arithmetic on TimeRecord by converting it to milliseconds since 1970 and back,
 * which also normalises it and fills in the day of the week. SystemClock reads local wall time.
 * ManualClock moves only when Advance shifts it through the same conversion.
 */
#include "platform/Clock.h"

#include <ctime>

#include "base/CivilDate.h"

namespace vr {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// std::tm counts years from 1900 and months from 0, hence the +1900 and +1 offsets. The weekday
// keeps tm's 0-based count.
TimeRecord FromTm(const std::tm& tm, int milliseconds) {
  TimeRecord t;
  t.year = static_cast<uint16_t>(tm.tm_year + 1900);
  t.month = static_cast<uint16_t>(tm.tm_mon + 1);
  t.dayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  t.day = static_cast<uint16_t>(tm.tm_mday);
  t.hour = static_cast<uint16_t>(tm.tm_hour);
  t.minute = static_cast<uint16_t>(tm.tm_min);
  t.second = static_cast<uint16_t>(tm.tm_sec);
  t.milliseconds = static_cast<uint16_t>(milliseconds);
  return t;
}

// Milliseconds since 1970 of a record read as UTC; used only for arithmetic,
// so no time zone enters. Every field carries into the next larger one.
int64_t ToEpochMs(const TimeRecord& t) {
  const int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return (((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
}

TimeRecord FromEpochMs(int64_t ms) {
  // Division truncates toward zero, so a negative input needs the fix-up. With ms = -1, days
  // starts at 0 and rest at -1, then becomes day -1 at 86399999, the last millisecond before 1970.
  int64_t days = ms / kMsPerDay;
  int64_t rest = ms % kMsPerDay;  // [0, 86399999] after the fix-up
  if (rest < 0) {
    rest += kMsPerDay;
    days -= 1;
  }
  const CivilDate date = CivilFromDays(days);
  TimeRecord t;
  t.year = static_cast<uint16_t>(date.year);
  t.month = static_cast<uint16_t>(date.month);
  t.day = static_cast<uint16_t>(date.day);
  t.dayOfWeek = static_cast<uint16_t>(WeekDayOfDays(days));
  // rest is under one day, so the hour is 0 to 23 with no modulo needed.
  t.hour = static_cast<uint16_t>(rest / 3600000);
  t.minute = static_cast<uint16_t>(rest / 60000 % 60);
  t.second = static_cast<uint16_t>(rest / 1000 % 60);
  t.milliseconds = static_cast<uint16_t>(rest % 1000);
  return t;
}

}  // namespace

// Each field is cast to uint16_t before the arithmetic. Overflowing time fields then carry through
// the round trip: hour 25 yields hour 1 of the next day.
TimeRecord MakeTimeRecord(int year, int month, int day, int hour, int minute, int second,
                          int milliseconds) {
  TimeRecord t;
  t.year = static_cast<uint16_t>(year);
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(day);
  t.hour = static_cast<uint16_t>(hour);
  t.minute = static_cast<uint16_t>(minute);
  t.second = static_cast<uint16_t>(second);
  t.milliseconds = static_cast<uint16_t>(milliseconds);
  return FromEpochMs(ToEpochMs(t));  // normalises and fills the day of week
}

// A negative shift crosses midnight correctly because FromEpochMs floors toward the earlier day.
TimeRecord ShiftMilliseconds(const TimeRecord& t, int64_t milliseconds) {
  return FromEpochMs(ToEpochMs(t) + milliseconds);
}

TimeRecord SystemClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  // tv_nsec is below one billion, so this yields 0 to 999 milliseconds.
  return FromTm(tm, static_cast<int>(ts.tv_nsec / 1000000));
}

void ManualClock::Advance(int64_t milliseconds) { now_ = ShiftMilliseconds(now_, milliseconds); }

}  // namespace vr
