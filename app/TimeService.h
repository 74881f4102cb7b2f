#pragma once
#include <functional>
#include <vector>

#include "platform/Clock.h"
#include "platform/EventLoop.h"

namespace vr {

// Observer of the wall clock, called on the UI thread.
class TimeSvrDel {
 public:
  virtual ~TimeSvrDel() = default;
  // A new wall-clock second has begun.
  virtual void OnSecond(const TimeRecord& now) = 0;
  // The local date differs from the last date delivered.
  virtual void OnNewDay(const TimeRecord& now) = 0;
};

// Tells observers about each new wall-clock second and each new date. The
// reminder machinery plugs in through two hooks: one run after the second's
// observers, one run before the new day's observers.
//
// The tick is timed to land just after each second begins rather than polling
// every 100 ms: the clock shows the new second within a couple of
// milliseconds, and an idle widget wakes once a second instead of ten times.
// A clock that is set or jumps is noticed at the next tick, within a second.
class TimeService {
 public:
  // How far into the new second the tick aims, so that a timer firing a
  // little early still reads the new second.
  static constexpr std::chrono::milliseconds kLandingMargin{2};

  explicit TimeService(const Clock& clock);
  ~TimeService();

  void AddTimeObserver(TimeSvrDel* observer) { observers_.push_back(observer); }
  void RemoveTimeObserver(TimeSvrDel* observer) { std::erase(observers_, observer); }

  void SetSecondHook(std::function<void(const TimeRecord&)> hook) { secondHook_ = std::move(hook); }
  void SetNewDayHook(std::function<void(const TimeRecord&)> hook) { newDayHook_ = std::move(hook); }

  // Reads the clock as the last time seen and arms the tick on `loop`.
  void Start(EventLoop& loop);
  void Stop();

  // One tick: compares the clock with what was last delivered.
  void Tick();

  // The wait from `now` to just after its next second begins.
  static std::chrono::milliseconds UntilNextSecond(const TimeRecord& now);

 private:
  // Delivers what is due, then aims the timer at the following second.
  void OnTimer();
  void Arm(const TimeRecord& now);

  const Clock& clock_;
  std::vector<TimeSvrDel*> observers_;
  std::function<void(const TimeRecord&)> secondHook_;
  std::function<void(const TimeRecord&)> newDayHook_;
  TimeRecord lastSecond_;
  TimeRecord lastDate_;
  EventLoop* loop_ = nullptr;
  EventLoop::TimerId timer_ = 0;
};

// The process-wide time service, for the parts that only need to observe it.
TimeService& GlobalTimeService();

}  // namespace vr
