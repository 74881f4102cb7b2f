#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace vr {

// A background thread's stop flag and wake-up: the thread sleeps in WaitFor
// between its rounds, and Stop ends that sleep at once. The flag can also be
// handed to a running download, which then aborts.
class StopSignal {
 public:
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    wake_.notify_all();
  }
  bool Stopped() const { return stopped_.load(); }
  const std::atomic<bool>& Flag() const { return stopped_; }

  // Sleeps up to `timeout`; true when the thread is to stop.
  bool WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, timeout, [this] { return stopped_.load(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> stopped_{false};
};

// How a service thread waits between its rounds: given the pause, returns
// true when it is to stop. Real threads wait on their StopSignal; tests pass
// a function that records the pause and returns at once (a fake clock).
using ServiceWait = std::function<bool(std::chrono::milliseconds)>;

}  // namespace vr
