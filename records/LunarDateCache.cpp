/*
 * Looks up memoized lunar dates by DateKey and computes missing ones once each, in ascending date
 * order.
 */
#include "records/LunarDateCache.h"

#include <algorithm>

#include "base/CivilDate.h"

namespace vr {

std::optional<LunarMonthDay> LunarDateCache::Find(int year, int month, int day) const {
  auto it = known_.find(DateKey(year, month, day));
  if (it == known_.end()) return std::nullopt;
  return it->second;
}

void LunarDateCache::Add(std::vector<int32_t> dateKeys) {
  // Sorting hands LunarOf ascending dates; unique drops repeats so none is computed twice.
  std::sort(dateKeys.begin(), dateKeys.end());
  dateKeys.erase(std::unique(dateKeys.begin(), dateKeys.end()), dateKeys.end());
  for (int32_t key : dateKeys) {
    if (known_.count(key)) continue;
    const CivilDate d = DateFromKey(key);
    known_.emplace(key, LunarOf(d.year, d.month, d.day));
  }
}

}  // namespace vr
