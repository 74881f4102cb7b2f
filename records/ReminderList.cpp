#include "records/ReminderList.h"

#include <algorithm>

#include "base/CivilDate.h"

namespace vr {

int64_t LocalSeconds(const TimeRecord& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + int64_t{t.hour} * 3600 +
         int64_t{t.minute} * 60 + t.second;
}

namespace {

bool InSameMinute(const TimeRecord& at, const TimeRecord& now) {
  return at.SameDate(now) && at.hour == now.hour && at.minute == now.minute;
}

}  // namespace

void ReminderList::Append(std::string guid, const TimeRecord& time) {
  if (shown_.count({guid, LocalSeconds(time)})) return;
  entries_.push_back(Entry{std::move(guid), time});
}

void ReminderList::Drop(std::string_view guid) {
  std::erase_if(entries_, [guid](const Entry& e) { return e.guid == guid; });
}

std::vector<ReminderList::Due> ReminderList::TakeDue(const TimeRecord& now) {
  const int64_t nowSeconds = LocalSeconds(now);
  // Before the first check nothing counts as missed: a minute gone before the
  // program ran is not caught up.
  const int64_t seenUntil = lastSeen_ ? LocalSeconds(*lastSeen_) : nowSeconds;
  lastSeen_ = now;
  std::vector<Due> due;
  for (size_t i = entries_.size(); i-- > 0;) {
    const TimeRecord& at = entries_[i].time;
    const int64_t atSeconds = LocalSeconds(at);
    const bool onTime = InSameMinute(at, now) && now.second >= at.second;
    const bool missed = !onTime && atSeconds > seenUntil && atSeconds <= nowSeconds &&
                        nowSeconds - atSeconds < kMaxLateSeconds;
    if (!onTime && !missed) continue;
    shown_.insert({entries_[i].guid, atSeconds});
    due.push_back(Due{std::move(entries_[i].guid), at, missed});
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // What was shown more than two days before now can no longer be listed
  // again (lists hold today only); later ones stay for a clock set back.
  std::erase_if(shown_, [nowSeconds](const auto& s) { return s.second < nowSeconds - 2 * 86400; });
  return due;
}

}  // namespace vr
