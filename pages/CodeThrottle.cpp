#include "pages/CodeThrottle.h"

namespace vr {

int CodeThrottle::Failed() {
  if (failures_ < 1000) ++failures_;  // the wait is long capped by then
  return WaitSeconds(failures_);
}

int CodeThrottle::WaitSeconds(int failures) {
  if (failures <= kFreeTries) return 0;
  int wait = kFirstWaitSeconds;
  for (int n = kFreeTries + 1; n < failures && wait < kLongestWaitSeconds; ++n) wait *= 2;
  return wait < kLongestWaitSeconds ? wait : kLongestWaitSeconds;
}

}  // namespace vr
