/*
 * Hands messages to the weather thread: any thread appends posted calls under the mutex and wakes
 * the waiter, while the owner's Get loop returns the earliest due timer first, then posted
 * messages in order. A timer is rearmed from the current time each time it is taken.
 */
#include "weather/WeatherThreadQueue.h"

namespace vr {

void WeatherThreadQueue::Post(uint32_t id, std::function<void()> run) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(Message{id, 0, std::move(run)});
  }
  // Only the owning thread waits in Get, so waking one waiter is enough.
  cv_.notify_one();
}

void WeatherThreadQueue::Quit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  cv_.notify_one();
}

void WeatherThreadQueue::SetTimer(int timer, std::chrono::milliseconds period) {
  // A zero period would leave the timer due on every pass, so Get would never sleep.
  if (period.count() < 1) period = std::chrono::milliseconds(1);
  timers_[timer] = Timer{period, time_.Now() + period};
}

void WeatherThreadQueue::KillTimer(int timer) { timers_.erase(timer); }

bool WeatherThreadQueue::TakeDueTimer(Message& out) {
  auto now = time_.Now();
  auto best = timers_.end();
  // Strict less-than keeps the lowest timer id on equal deadlines, since the map iterates in key
  // order.
  for (auto it = timers_.begin(); it != timers_.end(); ++it)
    if (it->second.due <= now && (best == timers_.end() || it->second.due < best->second.due))
      best = it;
  if (best == timers_.end()) return false;
  // From now, not from the old deadline: a thread held up by a long request
  // does not get a burst of catch-up expiries.
  best->second.due = now + best->second.period;
  out = Message{kTimerMessage, best->first, {}};
  return true;
}

bool WeatherThreadQueue::Get(Message& out) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Quit is checked first, so posted messages still queued are never delivered.
    if (quit_) return false;
    if (TakeDueTimer(out)) return true;
    if (!posted_.empty()) {
      out = std::move(posted_.front());
      posted_.pop_front();
      return true;
    }
    std::optional<LoopTime::TimePoint> next;
    for (const auto& [id, t] : timers_)
      if (!next || t.due < *next) next = t.due;
    if (next && time_.Advances()) {
      cv_.wait_until(lock, *next);
    } else {
      cv_.wait(lock);
    }
  }
}

}  // namespace vr
