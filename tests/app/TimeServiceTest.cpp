/*
 * Drives TimeService from a hand-set ManualClock and records every observer call and hook in one
 * shared log, so order matters as much as content. Each tick compares the clock's whole time, to
 * the second, with the last one delivered. On a change, observers get OnSecond in the order they
 * were added, then the second hook runs. When the date also changes, the new-day hook runs before
 * the observers' OnNewDay. A fake loop that keeps timers without running them shows how Start aims
 * each timer just past the next second boundary.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/TimeService.h"

namespace vr {
namespace {

// Records every call, hooks included, as one line each, in order.
class Recorder final : public TimeSvrDel {
 public:
  // The log is held by reference, so it must outlive the recorder. Several recorders can write
  // into one log, and the name prefix tells their lines apart.
  explicit Recorder(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  void OnSecond(const TimeRecord& t) override { log_.push_back(name_ + " second " + Text(t)); }
  void OnNewDay(const TimeRecord& t) override { log_.push_back(name_ + " day " + Text(t)); }
  static std::string Text(const TimeRecord& t) {
    char buf[48];  // room for six 16-bit fields at their widest
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

struct Fixture {
  explicit Fixture(const TimeRecord& start)
      : clock(start), service(clock), a(log, "a"), b(log, "b") {
    service.AddTimeObserver(&a);
    service.AddTimeObserver(&b);
    service.SetSecondHook(
        [this](const TimeRecord& t) { log.push_back("remind " + Recorder::Text(t)); });
    service.SetNewDayHook(
        [this](const TimeRecord& t) { log.push_back("rebuild " + Recorder::Text(t)); });
  }
  ManualClock clock;
  TimeService service;
  std::vector<std::string> log;
  Recorder a, b;
};

TEST(TimeService, SameSecond_TicksSilently) {
  Fixture f(MakeTimeRecord(2024, 5, 1, 10, 0, 0, 0));
  // 10:00:00.000 plus 900 ms is still second 0, so the tick finds nothing new.
  f.clock.Advance(900);
  f.service.Tick();
  EXPECT_TRUE(f.log.empty());
}

TEST(TimeService, NewSecond_ObserversInOrderThenReminders) {
  Fixture f(MakeTimeRecord(2024, 5, 1, 10, 0, 0, 950));
  // 0.950 plus 100 ms crosses into second 1. The second Tick sees the same second and adds
  // nothing.
  f.clock.Advance(100);
  f.service.Tick();
  f.service.Tick();  // still the same second
  EXPECT_EQ(f.log, (std::vector<std::string>{"a second 2024-05-01 10:00:01",
                                             "b second 2024-05-01 10:00:01",
                                             "remind 2024-05-01 10:00:01"}));
}

TEST(TimeService, Midnight_SecondFirstThenNewDayInTheSameTick) {
  // One tick crosses both the second and the year. All second calls come first, then the day
  // calls, with each hook running before the observers' OnNewDay.
  Fixture f(MakeTimeRecord(2024, 12, 31, 23, 59, 59, 950));
  f.clock.Advance(100);
  f.service.Tick();
  EXPECT_EQ(f.log, (std::vector<std::string>{
                       "a second 2025-01-01 00:00:00", "b second 2025-01-01 00:00:00",
                       "remind 2025-01-01 00:00:00", "rebuild 2025-01-01 00:00:00",
                       "a day 2025-01-01 00:00:00", "b day 2025-01-01 00:00:00"}));
}

TEST(TimeService, ClockSetBack_EarlierSecondAndEarlierDate) {
  Fixture f(MakeTimeRecord(2024, 6, 10, 12, 0, 30, 0));
  // A backward jump from :30 to :10 still counts as a new second. The date is unchanged, so there
  // are only the three second lines.
  f.clock.Set(MakeTimeRecord(2024, 6, 10, 12, 0, 10, 0));
  f.service.Tick();
  ASSERT_EQ(f.log.size(), 3u);
  EXPECT_EQ(f.log[0], "a second 2024-06-10 12:00:10");

  f.log.clear();
  // The seconds field matches the last tick but the date differs, so the comparison covers the
  // whole time and both the second and the day calls fire.
  f.clock.Set(MakeTimeRecord(2024, 6, 9, 12, 0, 10, 0));  // same second, other date
  f.service.Tick();
  EXPECT_EQ(f.log, (std::vector<std::string>{
                       "a second 2024-06-09 12:00:10", "b second 2024-06-09 12:00:10",
                       "remind 2024-06-09 12:00:10", "rebuild 2024-06-09 12:00:10",
                       "a day 2024-06-09 12:00:10", "b day 2024-06-09 12:00:10"}));
}

TEST(TimeService, FirstTickAfterStart_RaisesNoNewDay) {
  // The service reads the clock at construction, so at 23:59:59.500 the first tick has no earlier
  // second and no earlier date to differ from.
  Fixture f(MakeTimeRecord(2024, 6, 10, 23, 59, 59, 0));
  f.clock.Advance(500);
  f.service.Tick();
  EXPECT_TRUE(f.log.empty());
}

// A loop that only keeps its timers, fired by hand.
class TimerLoop final : public EventLoop {
 public:
  // Ids count up from 1, so 0 is never handed out.
  TimerId AddTimer(std::chrono::milliseconds period, Callback fn) override {
    timers_[++next_] = {period, std::move(fn)};
    return next_;
  }
  void KillTimer(TimerId id) override { timers_.erase(id); }
  void WatchReadable(int, Callback) override {}
  void UnwatchReadable(int) override {}
  void Run() override {}
  void Quit() override {}

  // The one armed timer's period; the service never holds two.
  std::chrono::milliseconds Armed() const {
    // Armed checks as a side effect that exactly one timer exists, and returns -1 ms when none
    // does so that the comparison fails.
    EXPECT_EQ(timers_.size(), 1u);
    return timers_.empty() ? std::chrono::milliseconds{-1} : timers_.begin()->second.period;
  }
  void Fire() {
    ASSERT_EQ(timers_.size(), 1u);
    // The callback is copied before it runs because the service kills and re-adds its timer from
    // inside it, which erases this map entry.
    Callback fn = timers_.begin()->second.fn;
    fn();
  }
  bool Idle() const { return timers_.empty(); }

 private:
  struct Timer {
    std::chrono::milliseconds period;
    Callback fn;
  };
  std::map<TimerId, Timer> timers_;
  TimerId next_ = 0;
};

TEST(TimeService, Running_TimerLandsJustAfterEachNewSecond) {
  using std::chrono::milliseconds;
  Fixture f(MakeTimeRecord(2024, 12, 31, 23, 59, 58, 250));
  TimerLoop loop;
  f.service.Start(loop);
  // 58.250 leaves 750 ms to the next second. The margin puts the timer just after the boundary
  // rather than on it.
  EXPECT_EQ(loop.Armed(), milliseconds(750) + TimeService::kLandingMargin);

  // On time: the new second is delivered and the next one aimed at.
  f.clock.Set(MakeTimeRecord(2024, 12, 31, 23, 59, 59, 2));
  loop.Fire();
  EXPECT_EQ(f.log.size(), 3u);
  // At 59.002 the wait to the next boundary is 1000 − 2 = 998 ms.
  EXPECT_EQ(loop.Armed(), milliseconds(998) + TimeService::kLandingMargin);

  // Early (the timer and the wall clock drift apart): nothing yet, and the
  // rest of the second is waited for.
  f.log.clear();
  // The timer fired while the wall clock still reads second 59, so there is nothing to deliver and
  // only 1 ms remains to wait.
  f.clock.Set(MakeTimeRecord(2024, 12, 31, 23, 59, 59, 999));
  loop.Fire();
  EXPECT_TRUE(f.log.empty());
  EXPECT_EQ(loop.Armed(), milliseconds(1) + TimeService::kLandingMargin);

  // Midnight in the next tick; an observer stopping the service leaves no timer.
  f.clock.Set(MakeTimeRecord(2025, 1, 1, 0, 0, 0, 3));
  // This replaces the hook that logged "rebuild", so the last line is b's day call. Observers
  // still get OnNewDay after Stop inside the hook, but no timer is armed again.
  f.service.SetNewDayHook([&](const TimeRecord&) { f.service.Stop(); });
  loop.Fire();
  EXPECT_EQ(f.log.back(), "b day 2025-01-01 00:00:00");
  EXPECT_TRUE(loop.Idle());
}

}  // namespace
}  // namespace vr
