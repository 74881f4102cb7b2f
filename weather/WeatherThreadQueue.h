#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/DispatchLoop.h"

namespace vr {

// The weather thread's own message queue and timers. Any thread posts; only
// the owning thread arms timers and takes messages. Time comes from a
// LoopTime, so tests drive the timers with a fake clock: a clock that does not
// advance by itself never ends a wait, so whoever moves it posts a message.
class WeatherThreadQueue {
 public:
  // The value a timer expiry arrives with.
  static constexpr uint32_t kTimerMessage = 0x0113;

  struct Message {
    uint32_t id = 0;
    int timer = 0;              // for kTimerMessage
    std::function<void()> run;  // a posted call, run by the taker
  };

  explicit WeatherThreadQueue(const LoopTime& time) : time_(time) {}

  // --- Any thread ---
  void Post(uint32_t id, std::function<void()> run = {});
  // Makes Get return false from now on.
  void Quit();

  // --- Owning thread ---
  // Arms (or re-arms) `timer` to expire every `period` from now.
  void SetTimer(int timer, std::chrono::milliseconds period);
  void KillTimer(int timer);
  bool TimerArmed(int timer) const { return timers_.count(timer) > 0; }
  // Waits for the next message. A due timer comes first, so a stream of
  // posted messages never starves the retries; then posted messages in order.
  // False once Quit was called.
  bool Get(Message& out);

 private:
  struct Timer {
    std::chrono::milliseconds period;
    LoopTime::TimePoint due;
  };
  bool TakeDueTimer(Message& out);

  const LoopTime& time_;
  std::map<int, Timer> timers_;  // owning thread only
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Message> posted_;
  bool quit_ = false;
};

}  // namespace vr
