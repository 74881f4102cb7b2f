#include "app/CalDavSync.h"

#include <future>

#include "app/GlobalSetting.h"
#include "records/GuidText.h"
#include "records/NoteMgr.h"
#include "sync/NoteMgrRecords.h"
#include "ui/host/ThreadTask.h"

namespace vr {
namespace {

constexpr std::chrono::seconds kPeriod{5 * 60};
// The name of a calendar made on request, as the one made at the first sync.
constexpr char kNewCalendarName[] = "Vesko日历";
// A local change waits this long for others to come with it (a burst of
// edits, an import) before it is pushed.
constexpr std::chrono::seconds kPushDelay{2};

// The records as the worker sees them: every call runs on the UI thread,
// where the records manager lives, while the worker waits. When the program
// is ending, the wait gives up (the call counts as failed and changes
// nothing that the next start would miss).
class UiThreadRecords final : public SyncRecords {
 public:
  UiThreadRecords(NoteMgr& records, std::shared_ptr<std::atomic<bool>> stop)
      : records_(records), stop_(std::move(stop)) {}

  std::vector<SyncRecord> Snapshot() override {
    return OnUiThread<std::vector<SyncRecord>>([](NoteMgrRecords& r) { return r.Snapshot(); }, {});
  }
  bool Store(const SyncRecord& record) override {
    return OnUiThread<bool>([&record](NoteMgrRecords& r) { return r.Store(record); }, false);
  }
  bool Remove(const std::string& guid, bool note) override {
    return OnUiThread<bool>([&](NoteMgrRecords& r) { return r.Remove(guid, note); }, false);
  }
  // One visit to the UI thread for a whole pull.
  bool ApplyAll(const std::vector<SyncRecord>& records,
                const std::vector<SyncRemoval>& removals) override {
    return OnUiThread<bool>([&](NoteMgrRecords& r) { return r.ApplyAll(records, removals); },
                            false);
  }

 private:
  template <class T, class Fn>
  T OnUiThread(Fn fn, T failed) {
    if (stop_->load()) return failed;
    auto done = std::make_shared<std::promise<T>>();
    std::future<T> result = done->get_future();
    NoteMgr* records = &records_;
    auto stop = stop_;
    // The task may outlive this call (the program ending): it owns what it uses.
    auto task = new ThreadTaskPost([records, stop, done, fn]() mutable {
      if (stop->load()) {
        done->set_value(T{});
        return;
      }
      NoteMgrRecords adapter(*records);
      done->set_value(fn(adapter));
    });
    if (!PostTask(task)) return failed;
    while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
      if (stop_->load()) return failed;
    return result.get();
  }

  NoteMgr& records_;
  std::shared_ptr<std::atomic<bool>> stop_;
};

CalDavSync* gSync = nullptr;  // UI thread only

}  // namespace

CalDavSync* GlobalCalDavSync() { return gSync; }
void SetGlobalCalDavSync(CalDavSync* sync) { gSync = sync; }

CalDavSync::CalDavSync(EventLoop& loop, NoteMgr& records, std::string dataFolder,
                       NetworkWatch* network)
    : loop_(loop), records_(records), dataFolder_(std::move(dataFolder)), network_(network) {
  const SyncState state = SyncState::Load(dataFolder_ + "/" + kSyncStateFile);
  status_.lastSync = state.lastSync;
  status_.lastOk = state.lastOk;
  status_.lastResult = state.lastResult;
  status_.collection = state.collection;
  status_.configured = ReadSettings().Configured();
  records_.AddNoteObserver(this);
  records_.AddBirthObserver(this);
  // Its listeners run on the UI loop, as everything here does.
  if (network_) networkListener_ = network_->Subscribe([this] { OnNetworkBack(); });
  worker_ = std::thread([this] { WorkerLoop(); });
  SyncNow();
}

CalDavSync::~CalDavSync() { Stop(); }

void CalDavSync::Stop() {
  if (!worker_.joinable()) return;
  records_.RemoveNoteObserver(this);
  records_.RemoveBirthObserver(this);
  if (network_) network_->Unsubscribe(networkListener_);
  network_ = nullptr;
  if (timerSet_) loop_.KillTimer(timer_);
  timerSet_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_->store(true);
  }
  wake_.notify_all();
  worker_.join();
}

CalDavSettings CalDavSync::ReadSettings() const {
  const GlobalSetting& s = GetGlobalSetting();
  return {s.ReadString("caldavurl", ""), s.ReadString("caldavuser", ""),
          s.ReadString("caldavpasscmd", ""), s.ReadString("caldavcalendar", "")};
}

void CalDavSync::SetPassword(std::string password) {
  typedPassword_ = std::move(password);
  storeTyped_ = true;
}

int CalDavSync::AddStatusListener(std::function<void(const Status&)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void CalDavSync::RemoveStatusListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->first == id) {
      listeners_.erase(it);
      return;
    }
}

void CalDavSync::Tell() {
  // A listener may remove itself while told.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(status_);
}

void CalDavSync::SyncNow() {
  const CalDavSettings settings = ReadSettings();
  status_.configured = settings.Configured();
  if (!settings.Configured()) return;  // nothing is sent anywhere
  {
    std::lock_guard<std::mutex> lock(mutex_);
    request_ = Request{settings, typedPassword_, storeTyped_};
  }
  storeTyped_ = false;
  wake_.notify_all();
  status_.running = true;
  Tell();
}

void CalDavSync::FindCalendars(bool makeNew) {
  const CalDavSettings settings = ReadSettings();
  if (!settings.Configured()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calendarsRequest_ = Request{settings, typedPassword_, false, makeNew};
  }
  wake_.notify_all();
  status_.findingCalendars = true;
  Tell();
}

void CalDavSync::OnNetworkBack() {
  // Back online after a failure: try now instead of at the end of the pause,
  // and start the pauses over should it fail again.
  if (status_.configured && !status_.running && status_.lastSync != 0 && !status_.lastOk) {
    retry_.Reset();
    Schedule(std::chrono::seconds(1));
  }
}

void CalDavSync::Schedule(std::chrono::seconds after) {
  if (timerSet_) loop_.KillTimer(timer_);
  timer_ = loop_.AddTimer(after, [this] {
    loop_.KillTimer(timer_);
    timerSet_ = false;
    SyncNow();
  });
  timerSet_ = true;
}

bool CalDavSync::OnNoteChanged(const NoteData* note, RecordChange) {
  if (!note) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    changes_.emplace_back(note->guid, std::time(nullptr));
  }
  if (status_.configured && !status_.running) Schedule(kPushDelay);
  return false;
}

bool CalDavSync::OnBirthdayChanged(const BirthdayData* birthday, RecordChange) {
  if (!birthday) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    changes_.emplace_back(birthday->guid, std::time(nullptr));
  }
  if (status_.configured && !status_.running) Schedule(kPushDelay);
  return false;
}

void CalDavSync::Finished(const SyncOutcome& outcome, std::time_t when,
                          const std::string& collection, bool needsPassword) {
  status_.running = false;
  status_.needsPassword = needsPassword;
  if (!collection.empty()) status_.collection = collection;
  status_.lastSync = when;
  status_.lastOk = outcome.Ok();
  status_.lastResult = outcome.text;
  if (outcome.Ok()) {
    retry_.Reset();
    Schedule(kPeriod);
  } else {
    // Unreachable now, perhaps back soon: try again with a growing pause.
    Schedule(std::chrono::duration_cast<std::chrono::seconds>(retry_.Next()));
  }
  // Changes made during the run are pushed now.
  bool more = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    more = !changes_.empty() && outcome.Ok();
  }
  if (more) Schedule(kPushDelay);
  Tell();
}

void CalDavSync::WorkerLoop() {
  UiThreadRecords records(records_, stop_);
  SyncEngine engine(dataFolder_ + "/" + kSyncStateFile, records, stop_.get());
  {
    // Whether a typed password can be kept: asked here, since a bus without
    // the service may take long to say so.
    const bool keyring = SecretServiceAvailable();
    auto stop = stop_;
    CalDavSync* self = this;
    (void)PostTask(new ThreadTaskPost([self, stop, keyring] {
      if (stop->load()) return;
      self->status_.keyring = keyring ? Status::Keyring::kAvailable : Status::Keyring::kMissing;
      self->Tell();
    }));
  }
  for (;;) {
    Request request;
    std::optional<Request> calendars;
    std::vector<std::pair<std::string, std::time_t>> changes;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] {
        return stop_->load() || request_.has_value() || calendarsRequest_.has_value();
      });
      if (stop_->load()) return;
      if (!request_) {
        // Only the calendars were asked for (a sync asked for too goes first).
        calendars = std::move(calendarsRequest_);
        calendarsRequest_.reset();
      } else {
        request = std::move(*request_);
        request_.reset();
        changes.swap(changes_);
      }
    }
    if (calendars) {
      ListCalendars(*calendars);
      continue;
    }
    for (const auto& [guid, when] : changes) engine.NoteChanged(guid, when);
    SyncOutcome outcome;
    std::string why;
    bool needsPassword = false;
    std::optional<std::string> password = PasswordFor(request, why);
    if (!password) {
      outcome.error = DavError::kUnauthorized;
      outcome.text = why;
      needsPassword = true;
    } else {
      engine.SetCalendar(request.settings.calendar);
      outcome =
          engine.Run({request.settings.url, request.settings.user, *password}, std::time(nullptr));
    }
    const std::time_t when = std::time(nullptr);
    auto stop = stop_;
    CalDavSync* self = this;
    // `this` outlives every task: Stop joins the worker before the loop's
    // tasks could run after it, and tasks do not run once the loop has ended.
    const std::string collection = engine.State().collection;
    (void)PostTask(new ThreadTaskPost([self, stop, outcome, when, collection, needsPassword] {
      if (!stop->load()) self->Finished(outcome, when, collection, needsPassword);
    }));
  }
}

std::optional<std::string> CalDavSync::PasswordFor(const Request& request, std::string& why) {
  std::optional<std::string> password = request.password;
  if (password && request.storePassword && request.settings.passCommand.empty())
    (void)StoreCalDavPassword(request.settings.url, request.settings.user, *password);
  if (!password) password = FindCalDavPassword(request.settings, why);
  return password;
}

void CalDavSync::ListCalendars(const Request& request) {
  std::string why;
  std::vector<DavCalendar> found;
  std::string made;
  if (std::optional<std::string> password = PasswordFor(request, why)) {
    CalDavClient client({request.settings.url, request.settings.user, *password}, stop_.get());
    std::string home;
    DavError e = client.Discover(found, home);
    if (e == DavError::kNone && request.makeNew) {
      // A segment of its own, so that a second new calendar is a second one.
      e = home.empty() ? DavError::kNotFound
                       : client.MakeCalendar(home, "veskorili-" + MakeGuidText().substr(0, 8),
                                             kNewCalendarName, made);
      if (e == DavError::kNone) e = client.Discover(found, home);
    }
    if (e != DavError::kNone) {
      found.clear();
      why = DavErrorText(e);
    }
  }
  // Notes are tasks and birthdays events: only a calendar that takes both.
  std::vector<DavCalendar> usable;
  for (DavCalendar& c : found)
    if (c.todos && c.events) usable.push_back(std::move(c));
  if (usable.empty() && why.empty()) why = "服务器上没有可用的日历。";
  auto stop = stop_;
  CalDavSync* self = this;
  (void)PostTask(new ThreadTaskPost([self, stop, usable, why, made] {
    if (stop->load()) return;
    self->status_.findingCalendars = false;
    self->status_.calendars = usable;
    self->status_.calendarsResult = why;
    self->status_.madeCalendar = made;
    self->Tell();
  }));
}

}  // namespace vr
