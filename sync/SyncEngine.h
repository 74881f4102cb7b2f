#pragma once
#include <atomic>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sync/CalDavClient.h"
#include "sync/SyncRecord.h"
#include "sync/SyncState.h"

namespace vr {

// A note or birthday to remove, by identity.
struct SyncRemoval {
  std::string guid;
  bool note = true;
};

// The local side of a sync: the user's notes and birthdays. The program's
// implementation hands each call to the UI thread, where the records
// manager lives; a command line or a test calls the manager directly.
class SyncRecords {
 public:
  virtual ~SyncRecords() = default;
  virtual std::vector<SyncRecord> Snapshot() = 0;
  // Adds the record, or replaces the one with its identity. False: not stored.
  [[nodiscard]] virtual bool Store(const SyncRecord& record) = 0;
  // Removes the note or birthday with this identity (absent counts as done).
  [[nodiscard]] virtual bool Remove(const std::string& guid, bool note) = 0;
  // Stores all of `records` as Store does one and removes all of `removals`
  // as Remove does (every identity at most once). The records manager's side
  // writes them in one transaction and tells its views once; this one does
  // each in turn. False: not all of it is done.
  [[nodiscard]] virtual bool ApplyAll(const std::vector<SyncRecord>& records,
                                      const std::vector<SyncRemoval>& removals) {
    for (const SyncRecord& r : records)
      if (!Store(r)) return false;
    for (const SyncRemoval& r : removals)
      if (!Remove(r.guid, r.note)) return false;
    return true;
  }
};

struct SyncOutcome {
  DavError error = DavError::kNone;
  std::string text;  // the result in plain words
  size_t pulled = 0, pushed = 0, removedHere = 0, removedThere = 0, conflicts = 0;
  uint64_t bytesSent = 0;
  bool Ok() const { return error == DavError::kNone; }
};

// One two-way sync of the records with one calendar collection.
//
// Order: local changes are found (against the state's fingerprints, so a
// change made while no sync ran is found too), then the server's changes are
// fetched (sync-collection where offered, else the ETag listing when the
// ctag moved) and applied, then local changes are written with If-Match (or
// If-None-Match for a new resource) and local deletions deleted with
// If-Match. Nothing local changes before every answer it depends on has
// come and been read: a failing, slow or garbled server changes nothing
// here, and the next run tries again.
//
// Conflicts: a record changed on both sides keeps the newer change (local:
// the time of the change; remote: LAST-MODIFIED or DTSTAMP) in its place; the
// other version becomes a new record marked "（冲突副本）", synced like any
// other. An edit wins over a deletion on the other side.
//
// Crash safety: a write the server took but the state did not record is
// written again conditionally; the 412 that follows fetches the resource,
// which is then seen to be the same and adopted. Resources live at
// "<collection><identity>.ics", so a record is never created twice.
class SyncEngine {
 public:
  SyncEngine(std::string statePath, SyncRecords& records, const std::atomic<bool>* stop = nullptr);

  // A local change (from the records manager's observers), remembered with its time.
  void NoteChanged(const std::string& guid, std::time_t when);
  // Runs one sync with `account`.
  SyncOutcome Run(const DavAccount& account, std::time_t now);
  // The calendar the user picked (its address); empty: the one the address
  // names, else one found or made. Another one than before starts the
  // state over: every record is written to the new calendar.
  void SetCalendar(std::string href) { calendar_ = std::move(href); }
  const SyncState& State() const { return state_; }
  // The clock used for times of changes (tests move it).
  void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

 private:
  struct Local {
    SyncRecord record;
    std::string fingerprint;
  };
  DavError ChooseCollection(CalDavClient& client, const DavAccount& account);
  DavError Pull(CalDavClient& client, SyncOutcome& out);
  DavError Push(CalDavClient& client, SyncOutcome& out);
  // Takes a server version of a record: stored here, or (when a local
  // change is pending) resolved against it.
  void TakeRemote(const DavResource& resource, SyncOutcome& out);
  // Takes the server's deletion of `href`: the record here is removed unless
  // edited here since (then it is made again there).
  void TakeRemoval(const std::string& href, SyncOutcome& out);
  bool StoreLocal(const SyncRecord& record);
  DavError PutRecord(CalDavClient& client, const std::string& guid, const Local& local,
                     SyncOutcome& out, int depth);
  void KeepCopy(const SyncRecord& record, SyncOutcome& out);
  bool SaveSoon(bool force);
  std::time_t Now() const { return clock_ ? clock_() : std::time(nullptr); }

  std::string statePath_;
  SyncRecords& records_;
  const std::atomic<bool>* stop_;
  SyncState state_;
  bool loaded_ = false;
  std::function<std::time_t()> clock_;
  std::string calendar_;
  std::map<std::string, Local> local_;             // by identity, during a run
  std::map<std::string, std::string> guidOfHref_;  // during a run
  // While a pull takes the server's versions, what it stores waits here (one
  // per identity, in order) to be stored, with what it removes, all together.
  bool collecting_ = false;
  std::vector<SyncRecord> collected_;
  std::vector<SyncRemoval> removals_;
  std::map<std::string, size_t> collectedAt_;
  size_t unsaved_ = 0;
};

}  // namespace vr
