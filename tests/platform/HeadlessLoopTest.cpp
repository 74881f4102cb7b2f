/*
 * Drives the headless event loop on a simulated clock: AdvanceClock fires every timer that falls
 * due in the skipped span, in due order, and RunUntilIdle drains pending work. Further tests cover
 * nested RunWhile loops and Quit, tasks posted or sent from worker threads to the UI thread, a
 * closed TaskQueue, and callbacks for readable descriptors.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <thread>

#include "platform/TaskQueue.h"
#include "platform/headless/HeadlessWindowSystem.h"

namespace vr {
namespace {

using std::chrono::milliseconds;

TEST(HeadlessLoop, TimersOfDifferentPeriods_AdvanceClock_FireInDueOrder) {
  HeadlessWindowSystem sys;
  WindowLoop& loop = sys.Loop();
  std::vector<std::pair<char, long>> fired;
  auto start = sys.Now();
  // Simulated milliseconds since the test began, recorded by each timer as it fires.
  auto at = [&] {
    return static_cast<long>(std::chrono::duration_cast<milliseconds>(sys.Now() - start).count());
  };
  loop.AddTimer(milliseconds(30), [&] { fired.emplace_back('a', at()); });
  loop.AddTimer(milliseconds(20), [&] { fired.emplace_back('b', at()); });
  loop.AddTimer(milliseconds(50), [&] { fired.emplace_back('c', at()); });
  sys.AdvanceClock(milliseconds(60));
  // Timers repeat at their period: b at 20 ms fires at 20, 40 and 60, a at 30 ms fires at 30 and
  // 60, c at 50 ms fires at 50; a and b tie at 60.
  std::vector<std::pair<char, long>> expected = {
      {'b', 20}, {'a', 30}, {'b', 40},
      {'c', 50}, {'a', 60}, {'b', 60}};  // ties: the older timer first
  EXPECT_EQ(fired, expected);
}

TEST(HeadlessLoop, TimerDueLater_AdvanceClockShort_DoesNotFire) {
  HeadlessWindowSystem sys;
  int ticks = 0;
  sys.Loop().AddTimer(milliseconds(100), [&] { ++ticks; });
  // A timer is due only once its full period has passed: 99 ms leaves it pending and the 100th
  // millisecond fires it.
  sys.AdvanceClock(milliseconds(99));
  EXPECT_EQ(ticks, 0);
  sys.AdvanceClock(milliseconds(1));
  EXPECT_EQ(ticks, 1);
}

TEST(HeadlessLoop, TimerKilledByEarlierCallback_SameInstant_NeverFires) {
  HeadlessWindowSystem sys;
  WindowLoop& loop = sys.Loop();
  int second = 0;
  EventLoop::TimerId victim = 0;
  // Both timers fall due at 10 ms; the first, added earlier, runs first and kills the second,
  // which then fires neither at that instant nor at any later period within the 100 ms.
  loop.AddTimer(milliseconds(10), [&] { loop.KillTimer(victim); });
  victim = loop.AddTimer(milliseconds(10), [&] { ++second; });
  sys.AdvanceClock(milliseconds(100));
  EXPECT_EQ(second, 0);
}

TEST(HeadlessLoop, NoTimers_RunUntilIdle_ReturnsWithoutWork) {
  HeadlessWindowSystem sys;
  // False means there was nothing to run.
  EXPECT_FALSE(sys.RunUntilIdle());
}

TEST(HeadlessLoop, NestedLoop_FlagClearedByTimer_ReturnsToOuterWhichContinues) {
  HeadlessWindowSystem sys;
  WindowLoop& loop = sys.Loop();
  bool modal = true;
  std::vector<std::string> trace;
  int depthInside = 0;
  // The idle hook plays the test's part: whenever the loop runs dry, time moves.
  sys.SetIdleHook([&] {
    sys.AdvanceClock(milliseconds(10));
    return true;
  });
  // One 10 ms repeating timer plays three parts: its first tick enters a nested loop, its second
  // tick, delivered by that nested loop at depth 2, clears the flag, and its third, back in the
  // outer loop, quits.
  loop.AddTimer(milliseconds(10), [&] {
    if (trace.empty()) {
      trace.push_back("enter");
      loop.RunWhile(modal);
      trace.push_back("left");
    } else if (modal) {
      depthInside = loop.Depth();
      trace.push_back("end");
      modal = false;
    } else {
      trace.push_back("quit");
      loop.Quit();
    }
  });
  loop.Run();
  EXPECT_EQ(trace, (std::vector<std::string>{"enter", "end", "left", "quit"}));
  // Run counts as depth 1 and RunWhile inside it as depth 2; both have returned by the end.
  EXPECT_EQ(depthInside, 2);
  EXPECT_EQ(loop.Depth(), 0);
}

TEST(HeadlessLoop, QuitInsideNestedLoop_EndsOuterLoopToo) {
  HeadlessWindowSystem sys;
  WindowLoop& loop = sys.Loop();
  bool modal = true;
  bool outerReturned = false;
  // The outer task queues a quit and then enters the nested loop, which is where that quit runs.
  ASSERT_TRUE(loop.PostTask([&] {
    ASSERT_TRUE(loop.PostTask([&] { loop.Quit(); }));
    loop.RunWhile(modal);
  }));
  loop.Run();
  outerReturned = true;
  EXPECT_TRUE(outerReturned);
  EXPECT_TRUE(modal);  // ended by the quit, not by the flag
}

TEST(HeadlessLoop, WorkerPostsTask_RunsOnUiThreadInOrder) {
  HeadlessWindowSystem sys;
  WindowLoop& loop = sys.Loop();
  std::vector<int> order;
  std::thread::id ranOn;
  // PostTask is called from a thread other than the UI thread, and the tasks still run in the
  // order posted.
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      loop.PostTask([&, i] {
        order.push_back(i);
        ranOn = std::this_thread::get_id();
      });
    loop.PostTask([&] { loop.Quit(); });
  });
  loop.Run();  // sleeps on the eventfd until the worker's tasks arrive
  worker.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // Every task ran on the thread that called Run.
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(HeadlessLoop, WorkerSendsTaskDuringNestedLoop_TaskRunsAndSendReturnsAfter) {
  HeadlessWindowSystem sys;
  WindowLoop& loop = sys.Loop();
  bool modal = true;
  std::atomic<bool> sendReturned{false};
  bool ranBeforeReturn = false;
  int depthWhenRun = 0;
  std::thread worker;
  // The worker starts from inside a task, so its SendTask arrives while the UI thread is in the
  // nested loop.
  loop.PostTask([&] {
    worker = std::thread([&] {
      bool ok = loop.SendTask([&] {
        depthWhenRun = loop.Depth();
        // sendReturned is set only after SendTask returns, so seeing it false here proves the
        // worker was still blocked in the send.
        ranBeforeReturn = !sendReturned.load();
        modal = false;
      });
      sendReturned = ok;
    });
    loop.RunWhile(modal);  // the modal loop is what runs the sent task
    // Quit ends the outer Run once the nested loop has returned.
    loop.Quit();
  });
  loop.Run();
  worker.join();
  EXPECT_TRUE(sendReturned.load());
  EXPECT_TRUE(ranBeforeReturn);
  EXPECT_EQ(depthWhenRun, 2);
}

TEST(HeadlessLoop, SendTaskOnUiThread_RunsAtOnce) {
  HeadlessWindowSystem sys;
  bool ran = false;
  // On the UI thread the task runs before SendTask returns instead of waiting in the queue.
  EXPECT_TRUE(sys.Loop().SendTask([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

TEST(TaskQueue, ClosedWhileWorkerWaitsInSend_SendReturnsFalseWithoutRunning) {
  TaskQueue queue;
  std::atomic<int> result{-1};
  bool ran = false;
  // Send queues the task and blocks until it has run or the queue closes.
  std::thread worker([&] { result = queue.Send([&] { ran = true; }) ? 1 : 0; });
  while (queue.Empty()) std::this_thread::yield();  // the worker is now waiting
  // Closing wakes the blocked Send, which returns false with the task never run; later posts are
  // refused.
  queue.Close();
  worker.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(queue.Post([] {}));
}

TEST(HeadlessLoop, WatchedDescriptorReadable_CallbackRuns) {
  HeadlessWindowSystem sys;
  WindowLoop& loop = sys.Loop();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int calls = 0;
  // The callback reads the byte so the pipe is no longer readable.
  loop.WatchReadable(fds[0], [&] {
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    ++calls;
    loop.Quit();
  });
  // Writing before Run makes the read end ready, so the loop runs the callback without other
  // input.
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  loop.Run();
  // The watch is removed before closing, so the loop holds no callback for a closed descriptor.
  loop.UnwatchReadable(fds[0]);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vr
