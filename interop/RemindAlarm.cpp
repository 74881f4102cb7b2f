/*
 * Places a reminder code on a linear seconds scale and, in reverse, picks the code whose reminder
 * offset from the anchor comes closest to a given one.
 */
#include "interop/RemindAlarm.h"

#include <cstdlib>

#include "base/CivilDate.h"
#include "records/RemindData.h"

namespace vr {

int64_t WallSeconds(const TimeRecord& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

bool AlarmOffset(const TimeRecord& recordTime, const TimeRecord& anchor, int32_t remind,
                 int64_t& offset) {
  TimeRecord at;
  if (!RemindData::RemindTimeOf(recordTime, remind, at)) return false;
  offset = WallSeconds(at) - WallSeconds(anchor);
  return true;
}

int32_t RemindCodeFor(const TimeRecord& recordTime, const TimeRecord& anchor, int64_t offset) {
  int32_t best = kAtTime;
  int64_t bestDistance = -1;
  for (int32_t code = kAtTime; code <= kDayBeforeAt18; ++code) {
    int64_t o = 0;
    if (!AlarmOffset(recordTime, anchor, code, o)) continue;
    const int64_t distance = std::llabs(o - offset);
    // Strict less-than keeps the lowest code on a tie; codes that remind of nothing are skipped,
    // and if all are, kAtTime comes back.
    if (bestDistance < 0 || distance < bestDistance) {
      best = code;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace vr
