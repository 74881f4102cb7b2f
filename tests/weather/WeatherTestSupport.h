#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/DispatchLoop.h"
#include "platform/headless/FakeLoopTime.h"
#include "tests/support/FileText.h"
#include "tests/support/WaitUntil.h"
#include "ui/host/ThreadTask.h"
#include "weather/WeatherMgr.h"

namespace vr::test {

// A fake clock for the weather thread that the test thread moves: unlike the
// UI's fake loop time it may be read from another thread while it is set.
class SharedFakeTime final : public LoopTime {
 public:
  TimePoint Now() const override { return TimePoint{} + std::chrono::milliseconds(ms_.load()); }
  bool Advances() const override { return false; }
  void Advance(std::chrono::milliseconds by) { ms_ += by.count(); }

 private:
  std::atomic<int64_t> ms_{24LL * 3600 * 1000};
};

// The test thread plays the UI thread: a loop with its task window, which the
// test pumps while it waits for the weather thread.
class UiThread {
 public:
  UiThread() : loop_(nullptr, time_), tasks_(loop_) {}

  // Runs UI tasks until `done` holds. A generous guard ends a wait that would
  // never end, with a failure instead of a hung test.
  bool PumpUntil(const std::function<bool()>& done) {
    return WaitUntil(
        done,
        [this] {
          if (!loop_.RunUntilIdle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        std::chrono::seconds(60));
  }
  void RunPending() { loop_.RunUntilIdle(); }

 private:
  FakeLoopTime time_;
  DispatchLoop loop_;
  TaskWindow tasks_;
};

// Writes down every observer call, in order.
class RecordingDel final : public WeatherMgrDel {
 public:
  void OnWeatherRefreshBegin() override { events.push_back("Begin"); }
  void OnWeatherRefreshEnd() override { events.push_back("End"); }
  void OnLiveWeatherChanged() override { events.push_back("Live"); }
  void OnForecastChanged() override { events.push_back("Forecast"); }
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& e : events) n += e == name;
    return n;
  }
  std::vector<std::string> events;
};

inline std::string Fixture(const std::string& name) {
  return ReadFileText(std::string(VR_TEST_FIXTURES) + "/weather/" + name);
}

// Asks the weather thread for `read` (after its due timers ran) and pumps the
// UI until it answered.
template <typename T>
T AskWeatherThread(WeatherMgr& mgr, UiThread& ui, std::function<T()> read) {
  auto result = std::make_shared<std::pair<std::atomic<bool>, T>>();
  mgr.PostToWeatherThread([result, read] {
    result->second = read();
    result->first = true;
  });
  EXPECT_TRUE(ui.PumpUntil([&] { return result->first.load(); }));
  return result->second;
}

}  // namespace vr::test
