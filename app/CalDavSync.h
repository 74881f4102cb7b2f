#pragma once
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/BackOff.h"
#include "platform/EventLoop.h"
#include "platform/NetworkWatch.h"
#include "records/NoteMgrDel.h"
#include "sync/CalDavClient.h"
#include "sync/CalDavPassword.h"
#include "sync/SyncEngine.h"

namespace vr {

class NoteMgr;

// The widget's calendar sync: a worker thread that runs the sync engine while
// the UI thread goes on. Local changes are handed over by the records
// manager's observers and pushed at once; the server is asked on start,
// every 5 minutes, on request ("立即同步", `veskorili --sync`), when the
// kernel says the network may be back after a failed sync (the process's
// network watch), and after a failure again with a growing pause (30 s
// doubling up to 5 minutes). Nothing is sent until `caldavurl` is set.
class CalDavSync final : public NoteMgrDel, public BirthMgrDel {
 public:
  struct Status {
    bool running = false;
    bool configured = false;
    std::time_t lastSync = 0;
    bool lastOk = false;
    std::string lastResult;  // plain words
    std::string collection;  // the calendar in use (empty until the first sync found it)
    enum class Keyring { kUnknown, kAvailable, kMissing } keyring = Keyring::kUnknown;
    bool needsPassword = false;  // the last sync found no password anywhere
    // The calendars the server offers for notes and birthdays, as the last
    // FindCalendars found them; `calendarsResult` says why none, and
    // `madeCalendar` is the one it made when asked to.
    bool findingCalendars = false;
    std::vector<DavCalendar> calendars;
    std::string calendarsResult;
    std::string madeCalendar;
  };

  // `network` tells when the network may be back (none: only the pauses).
  CalDavSync(EventLoop& loop, NoteMgr& records, std::string dataFolder,
             NetworkWatch* network = ProcessNetworkWatch());
  ~CalDavSync() override;
  CalDavSync(const CalDavSync&) = delete;
  CalDavSync& operator=(const CalDavSync&) = delete;

  // --- UI thread
  // Reads the settings again and syncs now (no-op without a server).
  void SyncNow();
  // Lists the server's calendars off the UI thread (after a sync asked for
  // before); `makeNew` first makes a new one. The answer comes in the status.
  void FindCalendars(bool makeNew);
  // A password typed by the user: kept in memory for this run and, where a
  // Secret Service answers, stored there by the worker.
  void SetPassword(std::string password);
  const Status& CurrentStatus() const { return status_; }
  // Called on the UI thread whenever the status changes; the number removes it.
  int AddStatusListener(std::function<void(const Status&)> listener);
  void RemoveStatusListener(int id);
  // Ends the worker (an exchange in flight is aborted).
  void Stop();

  // Observers of the records manager.
  bool OnNoteChanged(const NoteData* note, RecordChange change) override;
  bool OnBirthdayChanged(const BirthdayData* birthday, RecordChange change) override;

 private:
  struct Request {
    CalDavSettings settings;
    std::optional<std::string> password;
    bool storePassword = false;
    bool makeNew = false;  // calendars only: make one first
  };
  std::optional<std::string> PasswordFor(const Request& request, std::string& why);
  void ListCalendars(const Request& request);
  void WorkerLoop();
  void Finished(const SyncOutcome& outcome, std::time_t when, const std::string& collection,
                bool needsPassword);
  void Schedule(std::chrono::seconds after);
  CalDavSettings ReadSettings() const;
  void OnNetworkBack();

  EventLoop& loop_;
  NoteMgr& records_;
  std::string dataFolder_;
  Status status_;
  void Tell();
  std::vector<std::pair<int, std::function<void(const Status&)>>> listeners_;
  int nextListener_ = 1;
  std::optional<std::string> typedPassword_;
  bool storeTyped_ = false;
  EventLoop::TimerId timer_{};
  bool timerSet_ = false;
  BackOff retry_{std::chrono::seconds(30), std::chrono::minutes(5)};
  NetworkWatch* network_ = nullptr;
  NetworkWatch::ListenerId networkListener_ = 0;

  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> request_;
  std::optional<Request> calendarsRequest_;
  std::vector<std::pair<std::string, std::time_t>> changes_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::thread worker_;
};

// The widget's sync for the settings dialog and the top bar; null when none runs.
CalDavSync* GlobalCalDavSync();
void SetGlobalCalDavSync(CalDavSync* sync);

}  // namespace vr
