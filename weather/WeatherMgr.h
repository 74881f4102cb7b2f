#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/BackOff.h"
#include "weather/WeatherData.h"
#include "weather/WeatherSource.h"
#include "weather/WeatherThreadQueue.h"

namespace vr {

// Told about the weather, always on the UI thread, in registration order.
// Observers read the caches through WeatherMgr::GetLive and GetForecast, and
// must not wait for the weather thread (it waits for them).
class WeatherMgrDel {
 public:
  virtual ~WeatherMgrDel() = default;
  // A refresh was requested, before it runs.
  virtual void OnWeatherRefreshBegin() = 0;
  // A requested refresh finished, after both requests.
  virtual void OnWeatherRefreshEnd() = 0;
  // The live request succeeded and the live cache holds its answer.
  virtual void OnLiveWeatherChanged() = 0;
  // The forecast request finished, with or without success: check the code.
  virtual void OnForecastChanged() {}
};

// The weather: a thread of its own fetches the live values and the forecast
// when it starts, every 30 minutes and on request. A kind whose fetch failed
// is tried again after 5 seconds, then after twice as long each time up to 5
// minutes, as network clients back off while offline; when the network comes
// back (NotifyNetworkBack) it is tried at once and the back-off starts over. The answers are kept
// in two caches that any thread may copy. The lock guarding the city and the caches is never held
// across a request or an observer call, so the UI thread never waits for the network.
class WeatherMgr {
 public:
  // The refresh message of the weather thread's queue.
  static constexpr uint32_t kRefreshMessage = 1125;
  // The network may be back: failed kinds are tried at once.
  static constexpr uint32_t kNetworkBackMessage = 1126;
  // Timers of the weather thread.
  enum Timer : int { kLiveRetryTimer = 1, kForecastRetryTimer = 2, kRefreshTimer = 3 };
  static constexpr std::chrono::milliseconds kFirstRetryDelay{5000};
  static constexpr std::chrono::milliseconds kLongestRetryDelay{5 * 60 * 1000};
  static constexpr std::chrono::milliseconds kRefreshPeriod{30 * 60 * 1000};

  using SourceFactory = std::function<std::unique_ptr<WeatherSource>(const WeatherRequestBounds&)>;

  // The process's manager, made on first use on the UI thread: the city from
  // the settings key `city`, the source from net.ini (`weather` set: the
  // vendor's protocol; unset: the public source).
  static WeatherMgr& Instance();

  // The constructing thread is taken as the UI thread. `time` must outlive
  // the manager.
  WeatherMgr(std::string city, const SourceFactory& makeSource, const LoopTime& time);
  // Stops the thread first.
  ~WeatherMgr();
  WeatherMgr(const WeatherMgr&) = delete;
  WeatherMgr& operator=(const WeatherMgr&) = delete;

  // --- UI thread ---
  // Creates the weather thread (once).
  void Start();
  // Sets the stop flag, aborts a running request, releases a pending observer
  // call and wakes the thread; returns when it has ended, which is promptly
  // because nothing it does then waits for anyone.
  void Stop();
  void AddDelegate(WeatherMgrDel* del);
  void RemoveDelegate(WeatherMgrDel* del);

  // --- Any thread ---
  // Tells every observer OnWeatherRefreshBegin (on the UI thread, waiting for
  // it), then asks the weather thread for a fetch of both kinds.
  void RequestRefresh();
  void SetCity(const std::string& adcode);
  std::string City() const;
  LiveWeather GetLive() const;
  WeatherForecast GetForecast() const;
  // Whether the last live fetch failed (the strip then shows the network as
  // down); false before the first fetch.
  bool LiveFailed() const { return liveFailed_; }
  // Fills both caches from recorded answers of the vendor's protocol, as a
  // fetch would, without the thread or any observer call (the snapshot tool
  // shows the weather windows with them). False when either answer is not
  // one the fetch would accept; a live answer that is not counts as a failed
  // live fetch.
  bool LoadAnswers(const std::string& liveBody, const std::string& forecastBody);
  // Posts a call to the weather thread's queue (after due timers were
  // handled). Tests use it to look at the thread's state, such as its timers.
  void PostToWeatherThread(std::function<void()> run);
  // Posts the empty message, so the thread looks at its timers again.
  void Wake();
  // The network may have come back (a NetworkWatch listener calls it): a kind
  // waiting to be retried is fetched at once, its back-off starting over.
  void NotifyNetworkBack();

  // --- Weather thread ---
  bool TimerArmed(int timer) const { return queue_.TimerArmed(timer); }

 private:
  struct UiCall;

  void ThreadMain();
  void FetchAndRetry();
  void RetryNow();
  bool FetchLive();
  bool FetchForecast();
  // After a fetch of the kind `timer` retries: success ends the retries, a
  // failure arms the timer for the next delay of its back-off.
  void ScheduleRetry(Timer timer, bool ok);
  BackOff& RetryDelays(Timer timer);
  void OnTimer(int timer);
  // Runs `op` on every observer on the UI thread and waits for it; false
  // when it could not run (no UI loop, or stopping).
  bool Notify(void (WeatherMgrDel::*op)());
  bool RunOnUi(std::function<void()> run);

  std::thread::id uiThread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> liveFailed_{false};
  std::unique_ptr<WeatherSource> source_;
  WeatherThreadQueue queue_;
  std::thread thread_;
  // The delays of each kind's retries (weather thread only).
  BackOff liveRetries_{kFirstRetryDelay, kLongestRetryDelay};
  BackOff forecastRetries_{kFirstRetryDelay, kLongestRetryDelay};

  mutable std::mutex mutex_;  // city_ and the caches
  std::string city_;
  LiveWeather live_;
  WeatherForecast forecast_;

  std::vector<WeatherMgrDel*> observers_;  // UI thread only

  std::mutex uiMutex_;  // pending_ and the stop hand-over
  std::vector<std::shared_ptr<UiCall>> pending_;
};

}  // namespace vr
