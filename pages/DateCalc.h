#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/CivilDate.h"

namespace vr {

class HolidayTable;

// The date calculator's arithmetic, in whole days through the civil-date day
// count, so that it holds for every date the date picker offers (1900..2100)
// whatever the time zone or its daylight saving did on those days.
namespace date_calc {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

// True for a valid date of 1900-01-01..2100-12-31.
bool InRange(const CivilDate& date);

// Days from `from` to `to`: negative when `to` is earlier.
int64_t DayDifference(const CivilDate& from, const CivilDate& to);

// The date `days` days after `start` (before it when negative); nothing when
// that date leaves 1900..2100.
std::optional<CivilDate> OffsetDate(const CivilDate& start, int64_t days);

// Days from the first to the last date of the range (1900-01-01 to
// 2100-12-31): no larger count leads from any date to another.
constexpr int64_t kMaxDayCount = DaysFromCivil(kLastYear, 12, 31) - DaysFromCivil(kFirstYear, 1, 1);

// The day count typed in the page's edit: its leading digits, 0 when there are
// none; nothing when it is larger than kMaxDayCount (the digits may be far too
// many for any integer).
std::optional<int64_t> ParseDayCount(std::string_view text);

// "计算结果：天数太大，1900年至2100年之间最多相差73413天": what the page says for a
// count ParseDayCount refused.
std::string TooLargeCountText();

// "计算结果：2024年1月1日与2024年3月1日 相差 {60} 天"
std::string DifferenceText(const CivilDate& from, const CivilDate& to);

// "计算结果：2024年1月31日 往前 {1天} 是 {2024年2月1日}", or the same start with
// a statement of the range when the result would leave it. `days` >= 0.
std::string OffsetText(const CivilDate& start, const std::string& direction, int64_t days,
                       const std::optional<CivilDate>& result);

// The working days of a holiday schedule: Monday to Friday unless the
// schedule makes them rest days, and the weekend days it swaps into working
// days. The schedule covers the years it lists any rest or working day in.
// The offset text in working days: "计算结果：2024年9月27日 往前 {5个工作日} 是
// {2024年10月10日}", or the statement that the schedule does not cover it.
std::string WorkingOffsetText(const CivilDate& start, const std::string& direction, int64_t count,
                              const std::optional<CivilDate>& result);

class WorkingDays {
 public:
  explicit WorkingDays(const HolidayTable& schedule);

  bool IsWorkingDay(const CivilDate& date) const;
  // True when every year of the dates between `a` and `b` is covered.
  bool Covers(const CivilDate& a, const CivilDate& b) const;
  // Working days among the days from the earlier date up to, not including,
  // the later one: the days a difference counts. Nothing when not covered.
  std::optional<int64_t> Count(const CivilDate& a, const CivilDate& b) const;
  // "其中工作日 {41} 天", or the plain statement that the schedule does not
  // cover the range.
  std::string CountText(const CivilDate& a, const CivilDate& b) const;
  // The day `count` working days after `start` (before it when `forward` is
  // false): the first day counted is the one next to `start`, so 0 gives
  // `start` itself. Nothing when the walk leaves the years covered.
  std::optional<CivilDate> Offset(const CivilDate& start, int64_t count, bool forward) const;

 private:
  std::set<int32_t> restDays_;  // date keys
  std::set<int32_t> workDays_;
  std::set<int> years_;
};

}  // namespace date_calc
}  // namespace vr
