#pragma once
#include <cstdint>

#include "base/CivilDate.h"
#include "platform/TimeRecord.h"

namespace vr {

// Calendar arithmetic on local wall-clock records. Daylight saving is ignored
// on purpose: a reminder "5 minutes before 00:02" is 23:57 of the day before,
// whatever the zone does that night. (Day counts, week days and date validity
// come from base/CivilDate.h.)

// The record moved by `seconds` (either sign), rolling over minutes, days,
// months and years; milliseconds are kept, the day of week recomputed.
// Years are limited to what a 16-bit field holds; the input is expected valid.
TimeRecord ShiftSeconds(const TimeRecord& t, int64_t seconds);

}  // namespace vr
