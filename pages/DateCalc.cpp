/*
 * Date arithmetic for the date calculator page: day differences, offsets kept inside kFirstYear to
 * kLastYear, and the result texts. WorkingDays merges the holiday table's rest and make-up work
 * days with the weekday rule. Its counts and offsets work only inside the years the table names.
 * Dates become signed day numbers through DaysFromCivil and come back through CivilFromDays.
 */
#include "pages/DateCalc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "calendar/HolidayTable.h"

namespace vr::date_calc {
namespace {

int64_t FirstDay() { return DaysFromCivil(kFirstYear, 1, 1); }
int64_t LastDay() { return DaysFromCivil(kLastYear, 12, 31); }

std::string DateText(const CivilDate& d) {
  char buf[64];
  // For example, "2024年3月5日", with no leading zeros.
  std::snprintf(buf, sizeof buf, "%d年%d月%d日", d.year, d.month, d.day);
  return buf;
}

}  // namespace

bool InRange(const CivilDate& date) {
  return IsValidDate(date.year, date.month, date.day) && date.year >= kFirstYear &&
         date.year <= kLastYear;
}

int64_t DayDifference(const CivilDate& from, const CivilDate& to) {
  // The result is signed: from Jan 2 to Jan 1 is -1.
  return DaysFromCivil(to) - DaysFromCivil(from);
}

std::optional<CivilDate> OffsetDate(const CivilDate& start, int64_t days) {
  if (!InRange(start)) return std::nullopt;
  const int64_t base = DaysFromCivil(start);
  // Compared before adding, so that no count can overflow.
  if (days > LastDay() - base || days < FirstDay() - base) return std::nullopt;
  return CivilFromDays(base + days);
}

std::optional<int64_t> ParseDayCount(std::string_view text) {
  int64_t n = 0;
  for (char c : text) {
    // Reading stops at the first non-digit: "12ab" gives 12, and an empty text gives 0.
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');  // checked at every digit: never past 10 x kMaxDayCount
    if (n > kMaxDayCount) return std::nullopt;
  }
  return n;
}

std::string TooLargeCountText() {
  return "计算结果：天数太大，" + std::to_string(kFirstYear) + "年至" + std::to_string(kLastYear) +
         "年之间最多相差" + std::to_string(kMaxDayCount) + "天";
}

std::string DifferenceText(const CivilDate& from, const CivilDate& to) {
  return "计算结果：" + DateText(from) + "与" + DateText(to) + " 相差 {" +
         std::to_string(DayDifference(from, to)) + "} 天";
}

std::string OffsetText(const CivilDate& start, const std::string& direction, int64_t days,
                       const std::optional<CivilDate>& result) {
  std::string text =
      "计算结果：" + DateText(start) + " " + direction + " {" + std::to_string(days) + "天} ";
  if (result) return text + "是 {" + DateText(*result) + "}";
  return text + "超出1900年至2100年，没有结果";
}

std::string WorkingOffsetText(const CivilDate& start, const std::string& direction, int64_t count,
                              const std::optional<CivilDate>& result) {
  std::string text = "计算结果：" + DateText(start) + " " + direction + " {" +
                     std::to_string(count) + "个工作日} ";
  if (result) return text + "是 {" + DateText(*result) + "}";
  return text + "超出节假日安排的年份，无法计算";
}

// --- Working days ------------------------------------------------------------------------

WorkingDays::WorkingDays(const HolidayTable& schedule) {
  for (const ScheduleDay& day : schedule.RestDays()) {
    restDays_.insert(day.day);
    // A day key divided by 10000 gives its year, and years_ holds every year the schedule names at
    // least one day in.
    years_.insert(day.day / 10000);
  }
  for (const ScheduleDay& day : schedule.WorkDays()) {
    workDays_.insert(day.day);
    years_.insert(day.day / 10000);
  }
}

bool WorkingDays::IsWorkingDay(const CivilDate& date) const {
  const int32_t key = DateKey(date.year, date.month, date.day);
  // A make-up work day wins even on a weekend, so work days are checked before rest days.
  if (workDays_.count(key)) return true;
  if (restDays_.count(key)) return false;
  const int weekDay = DayOfWeek(date.year, date.month, date.day);
  // Week days 0 and 6 are rest days unless the schedule says otherwise.
  return weekDay != 0 && weekDay != 6;
}

bool WorkingDays::Covers(const CivilDate& a, const CivilDate& b) const {
  const int first = std::min(a.year, b.year);
  const int last = std::max(a.year, b.year);
  for (int year = first; year <= last; ++year) {
    // A gap year fails the range even when both end years are covered.
    if (!years_.count(year)) return false;
  }
  return true;
}

std::optional<int64_t> WorkingDays::Count(const CivilDate& a, const CivilDate& b) const {
  if (!Covers(a, b)) return std::nullopt;
  const int64_t from = std::min(DaysFromCivil(a), DaysFromCivil(b));
  const int64_t to = std::max(DaysFromCivil(a), DaysFromCivil(b));
  int64_t count = 0;
  // Half-open range: the earlier date counts and the later one does not, so equal dates give 0 and
  // the argument order does not matter. From a Monday to the next Monday, with no schedule
  // entries, gives 5.
  for (int64_t day = from; day < to; ++day) {
    if (IsWorkingDay(CivilFromDays(day))) ++count;
  }
  return count;
}

std::optional<CivilDate> WorkingDays::Offset(const CivilDate& start, int64_t count,
                                             bool forward) const {
  if (!Covers(start, start)) return std::nullopt;
  int64_t day = DaysFromCivil(start);
  // Every step stays inside the covered years, so a huge count ends there.
  for (int64_t left = count; left > 0;) {
    day += forward ? 1 : -1;
    const CivilDate date = CivilFromDays(day);
    if (!years_.count(date.year)) return std::nullopt;
    if (IsWorkingDay(date)) --left;
  }
  return CivilFromDays(day);
}

std::string WorkingDays::CountText(const CivilDate& a, const CivilDate& b) const {
  const std::optional<int64_t> count = Count(a, b);
  if (!count) return "节假日安排未包含这段日期，无法计算工作日";
  return "其中工作日 {" + std::to_string(*count) + "} 天";
}

}  // namespace vr::date_calc
