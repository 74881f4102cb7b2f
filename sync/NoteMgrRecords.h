#pragma once
#include "records/NoteMgr.h"
#include "sync/SyncEngine.h"

namespace vr {

// The records manager as the local side of a sync, called on the thread that
// owns the manager (the command line's, a test's; the program's worker hands
// its calls to the UI thread).
class NoteMgrRecords final : public SyncRecords {
 public:
  explicit NoteMgrRecords(NoteMgr& manager) : manager_(manager) {}
  std::vector<SyncRecord> Snapshot() override;
  [[nodiscard]] bool Store(const SyncRecord& record) override;
  [[nodiscard]] bool Remove(const std::string& guid, bool note) override;
  // The new ones in one transaction (views told once), then the changed ones.
  [[nodiscard]] bool StoreAll(const std::vector<SyncRecord>& records) override;

 private:
  NoteMgr& manager_;
};

}  // namespace vr
