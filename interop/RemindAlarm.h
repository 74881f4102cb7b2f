#pragma once
#include <cstdint>

#include "platform/TimeRecord.h"

namespace vr {

// Reminder codes and alarm offsets. An alarm fires a duration after (or,
// negative, before) an anchor: the start of a note, or the start of a
// birthday's all-day event. The reminder of code `remind` on a record timed
// `recordTime` is that many seconds from the anchor.

// Seconds from `anchor` to the reminder; false when the code reminds of nothing.
bool AlarmOffset(const TimeRecord& recordTime, const TimeRecord& anchor, int32_t remind,
                 int64_t& offset);

// The code 1..8 whose reminder lies `offset` seconds from `anchor`, the
// nearest one when none lies there exactly (a calendar program's "two hours
// before" becomes "提前 60分钟").
int32_t RemindCodeFor(const TimeRecord& recordTime, const TimeRecord& anchor, int64_t offset);

// Seconds of a wall-clock record on one linear scale (daylight saving ignored).
int64_t WallSeconds(const TimeRecord& t);

}  // namespace vr
