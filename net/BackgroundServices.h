#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "net/HolidayUpdater.h"
#include "net/StopSignal.h"
#include "net/UsageReport.h"

namespace vr {

// The program's background threads: the start-up worker that fetches the
// holiday schedule from the download server (or, without one, the updater
// that follows the public source) and the usage-report thread. Each runs only
// when its host is configured.
struct ServicesConfig {
  std::string downloadBase;  // empty: no holiday download
  std::string holidayPath;
  ReportContext report;  // empty host: no usage report
  // Used while there is no download server; an empty source template: off.
  HolidayUpdaterConfig holidaySource;
  // The chosen region's schedule (other than the mainland's), kept current
  // the same way whether or not a download server is set; an empty source
  // template: off.
  HolidayUpdaterConfig regionSource;
  // How the threads wait between rounds; null: on their stop signal.
  ServiceWait workerWait;
  ServiceWait reportWait;
  ServiceWait holidayWait;
  std::function<std::string()> deviceId;
  // How long Stop waits for the threads to end before it leaves them to end
  // on their own (their state lives as long as they do).
  std::chrono::milliseconds stopGrace{2000};
};

class BackgroundServices {
 public:
  BackgroundServices();
  ~BackgroundServices();
  BackgroundServices(const BackgroundServices&) = delete;
  BackgroundServices& operator=(const BackgroundServices&) = delete;

  // Starts the configured threads (once; later calls do nothing).
  void Start(const ServicesConfig& config);
  // Sets both stop flags and wakes both threads; a running download aborts.
  // True when every thread ended within the grace time.
  bool Stop();

  bool WorkerRunning() const;
  bool ReportRunning() const;
  bool HolidayUpdaterRunning() const;
  bool RegionUpdaterRunning() const;

 private:
  struct Thread;
  std::shared_ptr<Thread> worker_;
  std::shared_ptr<Thread> report_;
  std::shared_ptr<Thread> updater_;
  std::shared_ptr<Thread> regionUpdater_;
  std::chrono::milliseconds grace_{2000};
};

// ---- The process's services ----
// Fills the config from net.ini, the data folder and the identity values and
// starts them (start-up, on the UI thread, after the browser engine).
// `festivalDay` gives the updater each holiday's own day (may be null);
// `regionCode` ("hk", ...; empty for the mainland) names the region whose
// schedule is kept current beside the mainland's.
void StartServices(FestivalDayFn festivalDay = nullptr, const std::string& regionCode = {});
// Stops them (shutdown).
void StopServices();

}  // namespace vr
