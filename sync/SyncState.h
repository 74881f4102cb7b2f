#pragma once
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace vr {

// What the sync knows of one record on the server, as of the last exchange
// that succeeded.
struct SyncEntry {
  std::string href;         // absolute URL of the resource
  std::string etag;         // its version then; empty: not on the server yet
  std::string uid;          // its UID there (a record made elsewhere keeps it)
  std::string fingerprint;  // the record as last synced (SyncRecord's Fingerprint)
  bool note = true;
};

// The sync's own file in the data folder ("caldav-sync.json"), never a part
// of the records database: the calendar in use, the server's sync token and
// ctag, what each synced record was, local changes not pushed yet (by
// identity, with the time of the change) and the last result.
//
// Written whole and atomically after each step that changes it, so a crash
// leaves either the old or the new state. The sync never relies on this file
// being current: a record whose content differs from its fingerprint counts
// as changed, and the server's answers to conditional writes catch what a
// lost state would otherwise duplicate (see SyncEngine).
struct SyncState {
  std::string account;     // the address and user the entries belong to
  std::string collection;  // the calendar collection in use
  std::string syncToken;
  std::string ctag;
  bool expandLunar = false;                    // the server refused (or mangled) the RSCALE form
  bool lunarChecked = false;                   // a stored RSCALE form was read back once
  std::map<std::string, SyncEntry> entries;    // by record identity
  std::map<std::string, std::time_t> changed;  // identity → time of the local change
  std::map<std::string, std::string> foreign;  // href → ETag of resources left alone
  int64_t lastStartMs = 0;   // start of the last sync attempt (ms since the epoch)
  std::time_t lastSync = 0;  // end of the last sync attempt
  bool lastOk = false;
  std::string lastResult;  // its result in plain words

  // Reads the file; a missing or unreadable one gives an empty state (the
  // next sync compares everything again and loses nothing).
  static SyncState Load(const std::string& path);
  [[nodiscard]] bool Save(const std::string& path) const;
  // Forgets everything about the server (another account or calendar).
  void ResetServer();
};

inline constexpr char kSyncStateFile[] = "caldav-sync.json";
// A state file larger than this is not ours (a calendar of 100,000 records
// needs about 30 MB).
inline constexpr size_t kSyncStateMaxBytes = 128u << 20;

}  // namespace vr
