#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/TimeRecord.h"

namespace vr {

// Today's pending reminders: (record identity, reminder time) in the order
// they were scheduled. Holds only entries whose date is today; a rebuild
// clears it.
//
// A reminder falls due in its own minute, once the clock reaches its second.
// A laptop that sleeps, or a wall clock moved forward, can skip that minute:
// the list remembers the last time it was asked, and an entry whose time lies
// between that and now (and less than a day ago) falls due late, marked so.
// An entry already past when it is listed (a note saved at 10:00 for 09:30,
// a program started after the minute) is not caught up. What has been shown
// is remembered, so a clock set back, or a rebuild of the same day, never
// shows it again.
class ReminderList {
 public:
  struct Entry {
    std::string guid;
    TimeRecord time;
  };
  struct Due {
    std::string guid;
    TimeRecord time;    // when it was due
    bool late = false;  // its minute passed unseen (sleep, clock moved on)
  };

  // A late reminder is shown only when it was missed by less than this.
  static constexpr int64_t kMaxLateSeconds = 24 * 3600;

  // Forgets the pending entries; what was shown and the last time seen stay.
  void Clear() { entries_.clear(); }
  // Lists a reminder, unless this one (identity and time) was shown already.
  void Append(std::string guid, const TimeRecord& time);
  // Removes every entry of this identity.
  void Drop(std::string_view guid);

  // Removes and returns the entries due at `now`, walking from the last entry
  // to the first, so the later-scheduled of two due entries comes first.
  std::vector<Due> TakeDue(const TimeRecord& now);

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::optional<TimeRecord> lastSeen_;
  // (identity, local seconds of its time) of every reminder shown lately.
  std::set<std::pair<std::string, int64_t>> shown_;
};

// Seconds of a local wall-clock time on one running count (days since 1970
// times 86400 plus the time of day; daylight saving ignored).
int64_t LocalSeconds(const TimeRecord& t);

}  // namespace vr
