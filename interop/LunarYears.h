#pragma once
#include <array>
#include <vector>

#include "base/CivilDate.h"

namespace vr {

// Every Gregorian date of a span of years grouped by its lunar month number
// and day, leap months merged with the month they follow: exactly the dates
// on which the program reminds of a lunar birthday (a birthday on the 30th
// has none in a year whose month is short; one in a month that has a leap
// twin has two). Built by walking the span once, so a thousand birthdays cost
// one walk, not a thousand.
class LunarYears {
 public:
  // Years `first` to `last` inclusive.
  LunarYears(int first, int last);

  // Dates of lunar month 1..12, day 1..30, in ascending order.
  const std::vector<CivilDate>& DatesOf(int month, int day) const;

 private:
  std::array<std::vector<CivilDate>, 12 * 30> dates_;
};

}  // namespace vr
