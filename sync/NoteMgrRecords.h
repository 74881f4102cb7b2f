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
  // All of it in one transaction, each view told once per kind of change.
  [[nodiscard]] bool ApplyAll(const std::vector<SyncRecord>& records,
                              const std::vector<SyncRemoval>& removals) override;

 private:
  NoteMgr& manager_;
};

}  // namespace vr
