#pragma once
#include <cstdint>
#include <string>

#include "net/HolidayFile.h"

namespace vr {

// The day a public holiday is named after, in a Gregorian year, as the
// calendar engine computes it: 元旦 1 January, 劳动节 1 May, 国庆节
// 1 October, 春节 正月初一, 端午节 五月初五, 中秋节 八月十五 (never in a leap
// month) and 清明节 on the solar term. yyyymmdd; 0 for another name.
int32_t HolidayOwnDay(const std::string& name, int year);

// The same for `years` years from `firstYear`, worked out now (on the UI
// thread, which owns the calendar engine) for use on any thread; 0 outside.
FestivalDayFn HolidayOwnDayTable(int firstYear, int years);

}  // namespace vr
