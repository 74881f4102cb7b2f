#pragma once
#include <memory>
#include <string>

#include "records/NoteMgr.h"
#include "sync/NoteMgrRecords.h"
#include "sync/SyncEngine.h"
#include "tests/support/TempFolder.h"

namespace vr::test {

// One "machine": a data folder with its records file, its records manager
// and its sync, as the program has them.
struct SyncMachine {
  explicit SyncMachine(std::string folder = {}) : path(folder.empty() ? own.Path() : folder) {
    Reopen();
  }
  // Starts over from the files, as a restarted program does.
  void Reopen() {
    engine.reset();
    records.reset();
    mgr = std::make_unique<NoteMgr>(clock);
    (void)mgr->LoadFile(path + "/NoteMgr.db");
    records = std::make_unique<NoteMgrRecords>(*mgr);
    engine = std::make_unique<SyncEngine>(path + "/caldav-sync.json", *records);
  }
  SyncOutcome Sync(const DavAccount& account, std::time_t now) { return engine->Run(account, now); }

  TempFolder own;
  std::string path;
  ManualClock clock{MakeTimeRecord(2026, 5, 1, 9, 0, 0)};
  std::unique_ptr<NoteMgr> mgr;
  std::unique_ptr<NoteMgrRecords> records;
  std::unique_ptr<SyncEngine> engine;
};

inline NoteData MakeNote(const std::string& guid, const std::string& text, int day = 10) {
  NoteData n(MakeTimeRecord(2026, 6, day, 14, 30, 0));
  n.guid = guid;
  n.inf = text;
  return n;
}

inline BirthdayData MakeBirthday(const std::string& guid, const std::string& name, bool solar) {
  BirthdayData b;
  b.guid = guid;
  b.name = name;
  b.solar = solar;
  b.time = MakeTimeRecord(1990, 5, 12, 9, 0, 0);
  return b;
}

}  // namespace vr::test
