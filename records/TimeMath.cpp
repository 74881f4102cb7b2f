/*
 * Scales seconds by 1000 and lets ShiftMilliseconds do the rollover.
 */
#include "records/TimeMath.h"

namespace vr {

TimeRecord ShiftSeconds(const TimeRecord& t, int64_t seconds) {
  return ShiftMilliseconds(t, seconds * 1000);
}

}  // namespace vr
