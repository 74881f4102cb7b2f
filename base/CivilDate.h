#pragma once
#include <cstdint>

// Whole-date arithmetic of the proleptic Gregorian calendar over one day
// count: days since 1970-01-01 (day 0, a Thursday; negative before it). Every
// subsystem converts dates here; the astronomical engine keeps its fractional
// Julian days only where an instant needs a time of day. Pure and constexpr.
//
// The day counts (DaysFromCivil, DaysFromJulianCalendar) take any fields, as a
// wall clock's fields carry: a month outside 1..12 carries into the year
// (month 13 of 2023 is January 2024, month 0 December of 2022), and a day
// outside its month counts on linearly (day 0 is the last day of the month
// before, 32 January is 1 February).
namespace vr {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  bool operator==(const CivilDate&) const = default;
};

namespace civil_detail {

// Quotient and remainder rounded toward minus infinity (m > 0).
constexpr int64_t FloorDiv(int64_t x, int64_t m) { return (x >= 0 ? x : x - (m - 1)) / m; }
constexpr int64_t FloorMod(int64_t x, int64_t m) { return x - FloorDiv(x, m) * m; }

// A date counted from 1 March: the year that holds that March (January and
// February belong to the year before, so the leap day ends the year) and the
// day of that year, 1 March being 0. A month outside 1..12 carries into the
// year first.
struct MarchDate {
  int64_t year;
  int64_t dayOfYear;  // [0, 365] for a valid day
};
constexpr MarchDate ToMarchDate(int year, int month, int day) {
  const int64_t months = static_cast<int64_t>(month) - 1;
  const int64_t y = year + FloorDiv(months, 12);
  const int64_t m = FloorMod(months, 12) + 1;  // [1, 12]
  return {y - (m <= 2 ? 1 : 0), (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1};
}

}  // namespace civil_detail

// ---- Years and months ------------------------------------------------------

constexpr bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 28..31; 30 for a month outside 1..12, so that a walk through a bad month
// still moves on.
constexpr int DaysInMonth(int year, int month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 30;
  }
}

// True for a real calendar date (29 February only in leap years).
constexpr bool IsValidDate(int year, int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// ---- The day count ---------------------------------------------------------

// Days since 1970-01-01 (eras of 400 years, 146097 days, starting on 1 March).
constexpr int64_t DaysFromCivil(int year, int month, int day) {
  const civil_detail::MarchDate d = civil_detail::ToMarchDate(year, month, day);
  const int64_t era = civil_detail::FloorDiv(d.year, 400);
  const int64_t yoe = d.year - era * 400;                             // [0, 399]
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + d.dayOfYear;  // [0, 146096]
  return era * 146097 + doe - 719468;  // 719468: 0000-03-01 to 1970-01-01
}

constexpr int64_t DaysFromCivil(const CivilDate& d) {
  return DaysFromCivil(d.year, d.month, d.day);
}

// The date of a day count; inverse of DaysFromCivil for valid dates. Years are
// exact while they fit an int (about ±5.8 million years of days).
constexpr CivilDate CivilFromDays(int64_t days) {
  using civil_detail::FloorDiv;
  const int64_t z = days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;                                       // [0, 146096]
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const int64_t mp = (5 * doy + 2) / 153;  // [0, 11], March first
  CivilDate d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);  // [1, 31]
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);   // [1, 12]
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

// Days since 1970-01-01 (Gregorian) of a date of the Julian calendar (leap
// year every fourth year), for the engine's dates before 1582-10-15.
constexpr int64_t DaysFromJulianCalendar(int year, int month, int day) {
  const civil_detail::MarchDate d = civil_detail::ToMarchDate(year, month, day);
  const int64_t cycle = civil_detail::FloorDiv(d.year, 4);  // cycles of 4 years, 1461 days
  const int64_t yoc = d.year - cycle * 4;                   // [0, 3]
  // Julian 0000-03-01 is Gregorian 0000-02-28, two days before 0000-03-01.
  return cycle * 1461 + yoc * 365 + d.dayOfYear - 719470;
}

// ---- Week days ---------------------------------------------------------------

// 0 = Sunday .. 6 = Saturday; day 0 (1970-01-01) was a Thursday.
constexpr int WeekDayOfDays(int64_t days) {
  return static_cast<int>(civil_detail::FloorMod(days + 4, 7));
}

constexpr int DayOfWeek(int year, int month, int day) {
  return WeekDayOfDays(DaysFromCivil(year, month, day));
}

// ---- Stepping a day --------------------------------------------------------

// Plain month arithmetic on the fields (no calendar switch).
constexpr void NextDay(int& year, int& month, int& day) {
  if (++day <= DaysInMonth(year, month)) return;
  day = 1;
  if (++month <= 12) return;
  month = 1;
  ++year;
}

constexpr void PrevDay(int& year, int& month, int& day) {
  if (--day >= 1) return;
  if (--month < 1) {
    month = 12;
    --year;
  }
  day = DaysInMonth(year, month);
}

// ---- The date key ------------------------------------------------------------

// year * 10000 + month * 100 + day: the integer form of a date in the
// records' tables, the almanac database and the holiday file; it sorts as the
// dates do. Year 0 gives a key of month and day alone (an every-year date).
constexpr int32_t DateKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }

constexpr CivilDate DateFromKey(int32_t key) { return {key / 10000, key / 100 % 100, key % 100}; }

}  // namespace vr
