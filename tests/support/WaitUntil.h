// The one way tests wait for what happens elsewhere: on another thread, in
// another process, in the X server. Every wait has a deadline, so a hang
// fails the test with a message instead of using up the run's time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "platform/WindowLoop.h"

namespace vr::test {

// Long enough for a loaded machine to start a browser or an input method;
// a healthy wait takes a fraction of it.
constexpr std::chrono::milliseconds kWaitLimit = std::chrono::seconds(20);

// Asks `done` after each `step` until it holds; false when `limit` passed
// first. `step` does one bounded piece of work (runs a loop for a moment,
// sleeps).
template <class Done, class Step>
bool WaitUntil(Done&& done, Step&& step, std::chrono::milliseconds limit = kWaitLimit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    step();
  }
  return true;
}

// Waits while another thread or process works: sleeps between the asks.
template <class Done>
bool SleepUntil(Done&& done, std::chrono::milliseconds limit = kWaitLimit,
                std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
  return WaitUntil(
      std::forward<Done>(done), [pause] { std::this_thread::sleep_for(pause); }, limit);
}

// Runs `loop` in slices of 20 ms (its events, timers and tasks) between the
// asks.
template <class Done>
bool RunLoopUntil(WindowLoop& loop, Done&& done, std::chrono::milliseconds limit = kWaitLimit) {
  return WaitUntil(
      std::forward<Done>(done),
      [&loop] {
        bool running = true;
        const EventLoop::TimerId slice =
            loop.AddTimer(std::chrono::milliseconds(20), [&running] { running = false; });
        loop.RunWhile(running);
        loop.KillTimer(slice);
      },
      limit);
}

}  // namespace vr::test
