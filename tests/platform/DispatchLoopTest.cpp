#include "platform/DispatchLoop.h"

#include <glib-unix.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "platform/UniqueFd.h"

#include "platform/QuitSignals.h"
#include "platform/headless/FakeLoopTime.h"

namespace vr {
namespace {

using std::chrono::milliseconds;

// Moves the fake clock on to the next timer whenever the loop runs out of
// work, so Run() goes through the timers in due order without sleeping and
// every count below is exact.
class SkipToNextTimer final : public LoopEventSource {
 public:
  explicit SkipToNextTimer(FakeLoopTime& time) : time_(time) {}
  void Attach(const DispatchLoop& loop) { loop_ = &loop; }

  int Fd() const override { return -1; }
  bool HasPending() override { return false; }
  bool DispatchOne() override { return false; }
  bool OnIdle() override {
    std::optional<LoopTime::TimePoint> next = loop_->NextTimerDue();
    if (!next) return false;
    time_.Set(*next);
    return true;
  }

 private:
  FakeLoopTime& time_;
  const DispatchLoop* loop_ = nullptr;
};

class FakeTimeLoop : public testing::Test {
 protected:
  FakeTimeLoop() { skip_.Attach(loop_); }

  FakeLoopTime time_;
  SkipToNextTimer skip_{time_};
  DispatchLoop loop_{&skip_, time_};
};

TEST_F(FakeTimeLoop, Timers_FireInTurnUntilQuit) {
  int fast = 0, slow = 0;
  loop_.AddTimer(milliseconds(2), [&] { ++fast; });
  loop_.AddTimer(milliseconds(20), [&] {
    if (++slow == 2) loop_.Quit();
  });
  loop_.Run();
  EXPECT_EQ(slow, 2);
  // Every 2 ms up to 40 ms; where both are due the older timer goes first.
  EXPECT_EQ(fast, 20);
}

TEST_F(FakeTimeLoop, KilledTimer_NeverFiresAgain) {
  int killed = 0, atKill = -1;
  EventLoop::TimerId id = loop_.AddTimer(milliseconds(1), [&] { ++killed; });
  loop_.AddTimer(milliseconds(3), [&] {
    loop_.KillTimer(id);
    atKill = killed;
  });
  int ticks = 0;
  loop_.AddTimer(milliseconds(10), [&] {
    if (++ticks == 3) loop_.Quit();
  });
  loop_.Run();
  EXPECT_GT(atKill, 0);
  EXPECT_EQ(atKill, 3);  // at 1, 2 and 3 ms, the last one before the killer
  EXPECT_EQ(killed, atKill);
}

// A real signal on real time: the loop the program runs without windows.
TEST(DispatchLoopSignals, Sigterm_EndsTheLoop) {
  SteadyLoopTime time;
  DispatchLoop loop(nullptr, time);
  QuitSignals signals(loop);
  int sent = 0;
  loop.AddTimer(milliseconds(5), [&] {
    ++sent;
    kill(getpid(), SIGTERM);
  });
  loop.Run();  // returns only through the signal
  // The signal is pending before kill() returns, so the loop ends before the
  // timer could fire a second time.
  EXPECT_EQ(sent, 1);
}

// GLib's default main context runs inside our loop: its idle and timeout
// sources and descriptor watches (how GDBus hands over its messages).
TEST_F(FakeTimeLoop, GLibIdleSource_RunUntilIdle_RunsItAndWhatItAdds) {
  int first = 0, second = 0;
  struct Counts {
    int* first;
    int* second;
  } counts{&first, &second};
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* c = static_cast<Counts*>(data);
        ++*c->first;
        g_idle_add(
            [](gpointer n) -> gboolean {
              ++*static_cast<int*>(n);
              return G_SOURCE_REMOVE;
            },
            c->second);
        return G_SOURCE_REMOVE;
      },
      &counts);
  EXPECT_TRUE(loop_.RunUntilIdle());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(loop_.RunUntilIdle());  // nothing left: GLib adds no work of its own
}

TEST(DispatchLoopGLib, DescriptorWrittenByAnotherThread_WakesTheSleepingLoop) {
  SteadyLoopTime time;
  DispatchLoop loop(nullptr, time);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
  bool running = true;
  (void)g_unix_fd_add(
      readEnd.get(), G_IO_IN,
      [](gint, GIOCondition, gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = false;
        return G_SOURCE_REMOVE;
      },
      &running);
  std::thread writer([&] { EXPECT_EQ(write(writeEnd.get(), "x", 1), 1); });
  loop.RunWhile(running);  // no timer of ours: only GLib's descriptor ends it
  writer.join();
  EXPECT_FALSE(running);
}

// An idle GLib context (a watch that never fires) adds no wake-ups: the loop
// still sleeps from one timer of ours to the next.
TEST(DispatchLoopGLib, IdleGLibWatch_TimersOnly_OneWakePerTick) {
  SteadyLoopTime time;
  DispatchLoop loop(nullptr, time);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  UniqueFd readEnd(ends[0]), writeEnd(ends[1]);
  guint watch = g_unix_fd_add(
      readEnd.get(), G_IO_IN, [](gint, GIOCondition, gpointer) -> gboolean { return TRUE; },
      nullptr);
  int ticks = 0;
  loop.AddTimer(milliseconds(20), [&] {
    if (++ticks == 5) loop.Quit();
  });
  loop.Run();
  g_source_remove(watch);
  EXPECT_EQ(ticks, 5);
  // One sleep per tick, and at most one more each for a wake-up a hair early.
  EXPECT_LE(loop.WakeCount(), 10u);
}

}  // namespace
}  // namespace vr
