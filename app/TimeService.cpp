#include "app/TimeService.h"

#include <algorithm>

namespace vr {

TimeService::TimeService(const Clock& clock) : clock_(clock) {
  lastSecond_ = lastDate_ = clock_.Now();
}

TimeService::~TimeService() { Stop(); }

void TimeService::Start(EventLoop& loop) {
  Stop();
  lastSecond_ = lastDate_ = clock_.Now();
  loop_ = &loop;
  Arm(lastSecond_);
}

std::chrono::milliseconds TimeService::UntilNextSecond(const TimeRecord& now) {
  const int ms = std::min<int>(now.milliseconds, 999);
  return std::chrono::milliseconds(1000 - ms) + kLandingMargin;
}

void TimeService::Arm(const TimeRecord& now) {
  // Loop timers repeat; each tick replaces this one with the next second's.
  if (timer_) loop_->KillTimer(timer_);
  timer_ = loop_->AddTimer(UntilNextSecond(now), [this] { OnTimer(); });
}

void TimeService::OnTimer() {
  Tick();
  // An observer may have stopped the service; the clock is read again
  // because the observers' work took time.
  if (loop_) Arm(clock_.Now());
}

void TimeService::Stop() {
  if (loop_ && timer_) loop_->KillTimer(timer_);
  loop_ = nullptr;
  timer_ = 0;
}

void TimeService::Tick() {
  TimeRecord now = clock_.Now();
  // Any different second counts, also one earlier than the last (clock set back).
  bool newSecond = now.second != lastSecond_.second || now.minute != lastSecond_.minute ||
                   now.hour != lastSecond_.hour || !now.SameDate(lastSecond_);
  if (newSecond) {
    lastSecond_ = now;
    const std::vector<TimeSvrDel*> observers = observers_;  // one may leave meanwhile
    for (TimeSvrDel* o : observers) o->OnSecond(now);
    if (secondHook_) secondHook_(now);
  }
  if (now.SameDate(lastDate_)) return;
  lastDate_ = now;
  if (newDayHook_) newDayHook_(now);
  const std::vector<TimeSvrDel*> observers = observers_;
  for (TimeSvrDel* o : observers) o->OnNewDay(now);
}

TimeService& GlobalTimeService() {
  static SystemClock clock;
  static TimeService service(clock);
  return service;
}

}  // namespace vr
