#pragma once
#include <string>

#include "calendar/DayInfo.h"

namespace vr {

struct DayRecords;

// A day of the month grid as a person reads it aloud, from what its cell
// shows: "2025年1月28日 星期二 农历腊月廿九 除夕 休 有2条记事". In order: the
// Gregorian date, the week day, the lunar date ("闰" before a leap month),
// the holiday, festivals and solar term (each once), 休 or 班 of the holiday
// schedule, the day flags, the count of notes and of birthdays, and 今天.
std::string DaySpokenName(const DayInfo& day, const DayRecords& records, bool today);

}  // namespace vr
