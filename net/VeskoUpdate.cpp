#include "net/VeskoUpdate.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "net/UpdateCheck.h"

namespace vr {
namespace {

// The update side of the library: it keeps what it is told, checks the check
// URL on a thread of its own (once in the background after Start, and again
// whenever the user asks) and hands results to the reporter. It never asks
// the program to exit.
class VeskoUpdate final : public IVeskoUpdate {
 public:
  ~VeskoUpdate() override { Shutdown(); }

  void Init(const std::string& dataFolder) override { dataFolder_ = dataFolder; }
  void Shutdown() override {
    std::lock_guard<std::mutex> lock(mutex_);
    EndCheck();
  }
  bool MustExit() override { return false; }
  void CheckNow(WindowHandle) override { Check(true); }
  void SetAppId(int32_t id) override { appId_ = id; }
  void SetUnionId(int32_t id) override { unionId_ = id; }
  void SetVersion(const std::string& v) override { version_ = v; }
  void SetOption(int32_t o) override { option_ = o; }
  void SetDeviceId(const std::string& d) override { deviceId_ = d; }
  void Start(WindowHandle wnd) override {
    owner_ = wnd;
    Check(false);
  }
  void SetCheckUrl(const std::string& url) override { checkUrl_ = url; }
  void SetOwnerWindow(WindowHandle wnd) override { owner_ = wnd; }
  void SetProductName(const std::string& name) override { productName_ = name; }

  void SetReporter(UpdateReporter reporter) {
    std::lock_guard<std::mutex> lock(reporterMutex_);
    reporter_ = std::move(reporter);
  }

 private:
  // One check, shared with its thread.
  struct Run {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    bool asked = false;     // the user waits for the result, whatever it is
    bool finished = false;  // the result is out; a new request needs a new run
  };

  void Check(bool asked) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (run_) {
      std::lock_guard<std::mutex> runLock(run_->mutex);
      if (!run_->finished) {
        // One check at a time: the running one now reports to the user.
        run_->asked = run_->asked || asked;
        return;
      }
    }
    EndCheck();
    auto run = std::make_shared<Run>();
    run->asked = asked;
    run_ = run;
    thread_ = std::thread([this, run, url = checkUrl_, version = version_] {
      const UpdateResult result = CheckForUpdate(url, version, &run->stop);
      bool report = false, asked = false;
      {
        std::lock_guard<std::mutex> runLock(run->mutex);
        run->finished = true;
        report = run->asked || result.outcome == UpdateOutcome::kNewer;
        asked = run->asked;
      }
      if (!report || run->stop) return;
      std::lock_guard<std::mutex> reporterLock(reporterMutex_);
      if (reporter_) reporter_(result, asked);
    });
  }

  // Stops and joins the running check (its request aborts at once). Called
  // with mutex_ held; the thread itself never takes it.
  void EndCheck() {
    if (run_) run_->stop = true;
    if (thread_.joinable()) thread_.join();
    run_.reset();
  }

  std::mutex mutex_;  // run_ and thread_
  std::shared_ptr<Run> run_;
  std::thread thread_;
  std::mutex reporterMutex_;
  UpdateReporter reporter_;
  std::string dataFolder_, version_, deviceId_, checkUrl_, productName_;
  int32_t appId_ = 0, unionId_ = 0, option_ = 0;
  WindowHandle owner_ = 0;
};

VeskoUpdate& Instance() {
  static VeskoUpdate instance;
  return instance;
}

}  // namespace

IVeskoUpdate* GetIVeskoUpdate() { return &Instance(); }

void SetUpdateReporter(UpdateReporter reporter) { Instance().SetReporter(std::move(reporter)); }

}  // namespace vr
