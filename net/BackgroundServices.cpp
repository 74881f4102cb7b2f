/*
 * Keeps up to four thread records: holiday download worker, public-source holiday updater, region
 * updater and usage report. The worker and the holiday updater exclude each other, so at most
 * three run. Each record is shared between the owner and its thread. Start launches those whose
 * configuration is filled in, and Stop signals them all and then waits a bounded time. The Running
 * queries poll each thread's completion future without blocking. StartServices builds the
 * configuration from settings and paths and drives one process-wide instance.
 */
#include "net/BackgroundServices.h"

#include <future>
#include <thread>

#include "base/CivilDate.h"
#include "net/AppIdentity.h"
#include "net/DeviceId.h"
#include "net/NetSettings.h"
#include "net/StartupWorker.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace vr {

// One service thread with its stop signal. The thread holds a reference, so
// a thread left to finish after Stop never outlives what it uses.
struct BackgroundServices::Thread {
  StopSignal stop;
  std::promise<void> endedPromise;
  // The thread sets endedPromise as its last step, so a ready `ended` means the thread body has
  // returned and join will not wait long.
  std::future<void> ended = endedPromise.get_future();
  std::thread thread;

  // Signals and waits up to `grace`; joins when the thread ended, else lets
  // it end alone.
  bool Stop(std::chrono::milliseconds grace) {
    stop.Stop();
    // A record whose thread was never launched counts as ended.
    if (!thread.joinable()) return true;
    const bool done = ended.wait_for(grace) == std::future_status::ready;
    if (done) {
      thread.join();
    } else {
      // After a detach the thread is no longer joinable, so a later Stop on this record reports
      // true.
      thread.detach();
    }
    return done;
  }
};

namespace {

ServiceWait WaitOn(StopSignal& stop, const ServiceWait& given) {
  if (given) return given;
  // The default wait captures `stop` by reference; it points into the Thread record that the
  // thread keeps alive through its own shared_ptr.
  return [&stop](std::chrono::milliseconds pause) { return stop.WaitFor(pause); };
}

}  // namespace

BackgroundServices::BackgroundServices() = default;

BackgroundServices::~BackgroundServices() { Stop(); }

void BackgroundServices::Start(const ServicesConfig& config) {
  // Any thread already started blocks a second Start, even one with a different configuration.
  if (worker_ || report_ || updater_ || regionUpdater_) return;
  grace_ = config.stopGrace;
  if (!config.report.host.empty()) {
    report_ = std::make_shared<Thread>();
    std::shared_ptr<Thread> t = report_;
    // The lambdas copy their configuration, so `config` may go away once Start returns.
    t->thread = std::thread([t, context = config.report, wait = config.reportWait,
                             deviceId = config.deviceId]() mutable {
      RunUsageReportThread(context, t->stop, WaitOn(t->stop, wait), deviceId);
      t->endedPromise.set_value();
    });
  }
  // A download base together with a holiday path picks the worker; the public-source updater runs
  // only when either is missing.
  if (!config.downloadBase.empty() && !config.holidayPath.empty()) {
    worker_ = std::make_shared<Thread>();
    std::shared_ptr<Thread> t = worker_;
    t->thread = std::thread(
        [t, base = config.downloadBase, path = config.holidayPath, wait = config.workerWait] {
          (void)RunStartupWorker(base, path, t->stop, WaitOn(t->stop, wait));
          t->endedPromise.set_value();
        });
  } else if (!config.holidaySource.sourceTemplate.empty() &&
             !config.holidaySource.dataPath.empty()) {
    // No download server: the yearly schedule comes from the public source.
    updater_ = std::make_shared<Thread>();
    std::shared_ptr<Thread> t = updater_;
    t->thread = std::thread([t, source = config.holidaySource, wait = config.holidayWait] {
      RunHolidayUpdater(source, t->stop, WaitOn(t->stop, wait));
      t->endedPromise.set_value();
    });
  }
  if (!config.regionSource.sourceTemplate.empty() && !config.regionSource.dataPath.empty()) {
    regionUpdater_ = std::make_shared<Thread>();
    std::shared_ptr<Thread> t = regionUpdater_;
    t->thread = std::thread([t, source = config.regionSource, wait = config.holidayWait] {
      RunHolidayUpdater(source, t->stop, WaitOn(t->stop, wait));
      t->endedPromise.set_value();
    });
  }
}

bool BackgroundServices::Stop() {
  bool ended = true;
  // Both are told first, so neither waits for the other's grace.
  for (const std::shared_ptr<Thread>& t : {worker_, report_, updater_, regionUpdater_})
    if (t) t->stop.Stop();
  // Calling t->Stop before && keeps a thread from being skipped after an earlier one ran out of
  // grace.
  for (const std::shared_ptr<Thread>& t : {worker_, report_, updater_, regionUpdater_})
    if (t) ended = t->Stop(grace_) && ended;
  return ended;
}

bool BackgroundServices::WorkerRunning() const {
  return worker_ && worker_->ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool BackgroundServices::ReportRunning() const {
  return report_ && report_->ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool BackgroundServices::HolidayUpdaterRunning() const {
  return updater_ && updater_->ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool BackgroundServices::RegionUpdaterRunning() const {
  return regionUpdater_ &&
         regionUpdater_->ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

namespace {

BackgroundServices& ProcessServices() {
  // Function-local static: it is destroyed at process exit, and its destructor stops whatever is
  // still running.
  static BackgroundServices services;
  return services;
}

}  // namespace

void StartServices(FestivalDayFn festivalDay, const std::string& regionCode) {
  const NetSettings net = CurrentNetSettings();
  ServicesConfig config;
  config.downloadBase = net.download;
  config.holidayPath = JoinPath(DataFolder(), "holiday.xml");
  config.holidaySource.sourceTemplate = net.holidaySource;
  config.holidaySource.shippedPath = JoinPath(ProgramFolder(), "holiday.xml");
  config.holidaySource.dataPath = config.holidayPath;
  config.holidaySource.stampPath = JoinPath(DataFolder(), kHolidayStampName);
  // The date key is taken at each call, so an updater still running past midnight sees the new
  // day.
  config.holidaySource.today = [] {
    const TimeRecord now = SystemClock().Now();
    return DateKey(now.year, now.month, now.day);
  };
  config.holidaySource.festivalDay = std::move(festivalDay);
  const auto region = net.regionHolidaySources.find(regionCode);
  // A region code missing from the settings' map leaves regionSource empty, which keeps the region
  // updater off.
  if (region != net.regionHolidaySources.end()) {
    // The region's file has the name of the one shipped for it.
    const std::string file = "holiday-" + regionCode + ".xml";
    config.regionSource.sourceTemplate = region->second;
    config.regionSource.shippedPath = JoinPath(ProgramFolder(), file);
    config.regionSource.dataPath = JoinPath(DataFolder(), file);
    config.regionSource.stampPath =
        JoinPath(DataFolder(), "holiday-source-" + regionCode + ".stamp");
    config.regionSource.today = config.holidaySource.today;
    // Only "tw" publishes work days along with rest days; every other region's source is read as
    // rest days only.
    config.regionSource.kind =
        regionCode == "tw" ? PublishedKind::kRegionWithWorkDays : PublishedKind::kRestDaysOnly;
  }
  config.report.host = net.report;
  config.report.version = ReportVersionText(VersionString());
  config.report.appId = kAppId;
  config.report.unionId = UnionId();
  config.report.installDate = InstallDate();
  // The lambda blocks on the shared device-id future until the prefetch thread has finished.
  config.deviceId = [] { return CachedDeviceId(); };
  // The device id is wanted by the report and the update check; it is worked
  // out on a thread of its own meanwhile.
  PrefetchDeviceId();
  ProcessServices().Start(config);
}

void StopServices() { (void)ProcessServices().Stop(); }

}  // namespace vr
