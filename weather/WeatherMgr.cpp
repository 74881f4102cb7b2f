/*
 * Runs the weather manager. A worker thread loops over a message queue and fetches both kinds at
 * start, on refresh messages and on its 30-minute timer. Each kind also has a retry timer whose
 * delays come from its own BackOff. Results go into mutex-guarded caches. Observer calls reach the
 * UI thread through RunOnUi, which posts a task and blocks the weather thread until the task ran
 * or Stop cancelled it.
 */
#include "weather/WeatherMgr.h"

#include <ctime>

#include "app/GlobalSetting.h"
#include "ui/host/ThreadTask.h"
#include "weather/DefaultWeatherSource.h"
#include "weather/WeatherJson.h"

namespace vr {

// One observer call handed to the UI thread. The weather thread waits on it
// until it ran or until the manager stops; a call released by Stop never runs.
struct WeatherMgr::UiCall {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  bool cancelled = false;
};

WeatherMgr& WeatherMgr::Instance() {
  // Static, so the LoopTime outlives the never-destroyed manager, as the constructor requires.
  static const SteadyLoopTime kTime;
  // Never destroyed: Stop ends the thread at shutdown, and the caches stay
  // readable until the process is gone.
  static WeatherMgr* mgr =
      new WeatherMgr(GetGlobalSetting().ReadString("city", ""), &MakeDefaultWeatherSource, kTime);
  return *mgr;
}

WeatherMgr::WeatherMgr(std::string city, const SourceFactory& makeSource, const LoopTime& time)
    : uiThread_(std::this_thread::get_id()), queue_(time), city_(std::move(city)) {
  WeatherRequestBounds bounds;
  bounds.stop = &stop_;
  source_ = makeSource(bounds);
}

WeatherMgr::~WeatherMgr() { Stop(); }

void WeatherMgr::Start() {
  if (thread_.joinable() || stop_) return;
  thread_ = std::thread([this] { ThreadMain(); });
}

void WeatherMgr::Stop() {
  {
    std::lock_guard<std::mutex> lock(uiMutex_);
    // Set under uiMutex_, so RunOnUi either sees stop_ and posts nothing, or has already
    // registered its call, which is then cancelled here.
    stop_ = true;
    for (const std::shared_ptr<UiCall>& call : pending_) {
      std::lock_guard<std::mutex> callLock(call->mutex);
      call->cancelled = true;
      call->cv.notify_all();
    }
  }
  // The empty message makes a blocked Get return, so the loop can see stop_.
  queue_.Post(0);  // the empty wake-up message
  queue_.Quit();
  if (thread_.joinable()) thread_.join();
}

void WeatherMgr::AddDelegate(WeatherMgrDel* del) { observers_.push_back(del); }

void WeatherMgr::RemoveDelegate(WeatherMgrDel* del) {
  for (auto it = observers_.begin(); it != observers_.end(); ++it) {
    if (*it == del) {
      observers_.erase(it);
      return;
    }
  }
}

void WeatherMgr::RequestRefresh() {
  // Notify comes before the post, so observers hear the beginning before the fetch starts. From a
  // non-UI thread this call blocks until they ran.
  Notify(&WeatherMgrDel::OnWeatherRefreshBegin);
  queue_.Post(kRefreshMessage);
}

void WeatherMgr::SetCity(const std::string& adcode) {
  std::lock_guard<std::mutex> lock(mutex_);
  city_ = adcode;
}

std::string WeatherMgr::City() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return city_;
}

LiveWeather WeatherMgr::GetLive() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return live_;
}

WeatherForecast WeatherMgr::GetForecast() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return forecast_;
}

bool WeatherMgr::LoadAnswers(const std::string& liveBody, const std::string& forecastBody) {
  LiveWeather live;
  WeatherForecast forecast;
  const bool liveOk = ReadLiveAnswer(liveBody, live);
  const bool forecastOk = ReadForecastAnswer(forecastBody, forecast);
  // Only an accepted forecast is stamped; a rejected one stays the empty record with 0.
  if (forecastOk) forecast.fetchedAt = std::time(nullptr);
  liveFailed_ = !liveOk;
  std::lock_guard<std::mutex> lock(mutex_);
  live_ = std::move(live);
  forecast_ = std::move(forecast);
  return liveOk && forecastOk;
}

void WeatherMgr::PostToWeatherThread(std::function<void()> run) { queue_.Post(0, std::move(run)); }

void WeatherMgr::Wake() { queue_.Post(0); }

void WeatherMgr::NotifyNetworkBack() { queue_.Post(kNetworkBackMessage); }

void WeatherMgr::ThreadMain() {
  FetchAndRetry();
  queue_.SetTimer(kRefreshTimer, kRefreshPeriod);
  WeatherThreadQueue::Message msg;
  while (queue_.Get(msg)) {
    // Checked after each Get, so messages still queued when Stop runs are dropped.
    if (stop_) break;
    if (msg.id == kRefreshMessage) {
      FetchAndRetry();
      Notify(&WeatherMgrDel::OnWeatherRefreshEnd);
    } else if (msg.id == kNetworkBackMessage) {
      RetryNow();
    } else if (msg.id == WeatherThreadQueue::kTimerMessage) {
      OnTimer(msg.timer);
    } else if (msg.run) {
      msg.run();
    }
  }
}

void WeatherMgr::FetchAndRetry() {
  // A kind already waiting for its retry keeps its place in the back-off.
  const bool liveWaiting = queue_.TimerArmed(kLiveRetryTimer);
  const bool liveOk = FetchLive();
  // For example, a live failure while its retry timer is armed leaves that timer and its delay
  // alone. A failure with no timer armed arms it with the next delay, and any success kills the
  // timer and resets the back-off.
  if (liveOk || !liveWaiting) ScheduleRetry(kLiveRetryTimer, liveOk);
  const bool forecastWaiting = queue_.TimerArmed(kForecastRetryTimer);
  const bool forecastOk = FetchForecast();
  if (forecastOk || !forecastWaiting) ScheduleRetry(kForecastRetryTimer, forecastOk);
}

void WeatherMgr::RetryNow() {
  // Only kinds with an armed retry timer, that is kinds in back-off after a failure, are fetched
  // again.
  if (queue_.TimerArmed(kLiveRetryTimer)) {
    liveRetries_.Reset();
    ScheduleRetry(kLiveRetryTimer, FetchLive());
  }
  if (queue_.TimerArmed(kForecastRetryTimer)) {
    forecastRetries_.Reset();
    ScheduleRetry(kForecastRetryTimer, FetchForecast());
  }
}

BackOff& WeatherMgr::RetryDelays(Timer timer) {
  return timer == kLiveRetryTimer ? liveRetries_ : forecastRetries_;
}

void WeatherMgr::ScheduleRetry(Timer timer, bool ok) {
  BackOff& delays = RetryDelays(timer);
  if (ok) {
    queue_.KillTimer(timer);
    delays.Reset();
    return;
  }
  // Once stop_ is set, nothing re-arms a timer during shutdown.
  if (!stop_) queue_.SetTimer(timer, delays.Next());
}

void WeatherMgr::OnTimer(int timer) {
  switch (timer) {
    case kLiveRetryTimer:
      ScheduleRetry(kLiveRetryTimer, FetchLive());
      break;
    case kForecastRetryTimer:
      ScheduleRetry(kForecastRetryTimer, FetchForecast());
      break;
    case kRefreshTimer:
      // The timed refresh goes through RequestRefresh, so observers see begin and end around it
      // too.
      RequestRefresh();
      break;
    default:
      break;
  }
}

bool WeatherMgr::FetchLive() {
  if (stop_) return false;
  LiveWeather live;
  bool ok = source_ && source_->FetchLive(City(), live);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cache takes the record even after a failure, so a failed fetch replaces the earlier live
    // values with whatever came back.
    live_ = std::move(live);
  }
  liveFailed_ = !ok;
  if (ok) Notify(&WeatherMgrDel::OnLiveWeatherChanged);
  return ok;
}

bool WeatherMgr::FetchForecast() {
  if (stop_) return false;
  WeatherForecast forecast;
  bool ok = source_ && source_->FetchForecast(City(), forecast);
  // A failed forecast is forced to the empty record, yet observers are still told, unlike with the
  // live kind.
  if (!ok) forecast = WeatherForecast{};
  if (ok) forecast.fetchedAt = std::time(nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    forecast_ = std::move(forecast);
  }
  Notify(&WeatherMgrDel::OnForecastChanged);
  return ok;
}

bool WeatherMgr::Notify(void (WeatherMgrDel::*op)()) {
  return RunOnUi([this, op] {
    // By index: an observer may remove itself (or another) while called.
    for (size_t i = 0; i < observers_.size(); ++i) (observers_[i]->*op)();
  });
}

bool WeatherMgr::RunOnUi(std::function<void()> run) {
  if (std::this_thread::get_id() == uiThread_) {
    run();
    return true;
  }
  auto call = std::make_shared<UiCall>();
  {
    std::lock_guard<std::mutex> lock(uiMutex_);
    if (stop_) return false;
    pending_.push_back(call);
  }
  // The task touches the manager only while the call is not cancelled; Stop
  // cancels on the UI thread, where the task runs, so the two never overlap.
  auto task = [call, run = std::move(run)] {
    {
      std::lock_guard<std::mutex> lock(call->mutex);
      if (call->cancelled) return;
    }
    run();
    std::lock_guard<std::mutex> lock(call->mutex);
    call->done = true;
    call->cv.notify_all();
  };
  bool posted = PostTask(new ThreadTaskPost<decltype(task)>(std::move(task)));
  if (posted) {
    std::unique_lock<std::mutex> lock(call->mutex);
    // Waits until the task sets done or Stop sets cancelled. When posting failed, there is nothing
    // to wait for.
    call->cv.wait(lock, [&] { return call->done || call->cancelled; });
  }
  std::lock_guard<std::mutex> lock(uiMutex_);
  std::erase(pending_, call);
  // False when stopping, when the post failed, or when Stop cancelled the call first.
  return posted && call->done;
}

}  // namespace vr
