/*
 * Shared helpers for the records tests. RawDb opens its own SQLite connection to a records file,
 * so a test can read the stored rows or run SQL without going through the manager.
 * RecordingObserver and RecordingPresenter capture what NoteMgr reports, and MakeNote builds a
 * note for the tables. Observers are hooked up with WatchAll before the manager is driven. After
 * that, each vector holds the calls of its kind in the order they arrived.
 */
#pragma once
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/NoteMgr.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace vr::test {

// A second, independent connection to a records file, for looking at what is
// really stored and for arranging failures.
class RawDb {
 public:
  explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  bool Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Every row of a query, each column as text ("<null>" for NULL).
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      // The column count comes from the prepared statement, so every row has one entry per
      // selected column.
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const unsigned char* t = sqlite3_column_text(stmt, c);
        row.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
  }
  std::string One(const std::string& sql) {
    auto rows = Rows(sql);
    return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
  }

 private:
  sqlite3* db_ = nullptr;
};

// Remembers every notification with what the record held at that moment.
struct Heard {
  // Kept only to tell which record was reported. The identity text is copied at call time, so
  // later edits to the record do not change what was heard.
  const void* record;
  RecordChange change;
  std::string identity;  // guid, or "day/flag" for flags
};

class RecordingObserver : public NoteMgrDel, public BirthMgrDel, public PassMgrDel {
 public:
  bool OnNoteChanged(const NoteData* n, RecordChange c) override {
    // Each handler returns true and records the guid joined to a distinguishing field by '|', e.g.
    // "G1|text" for a note.
    notes.push_back({n, c, n->guid + "|" + n->inf});
    return true;
  }
  bool OnFlagChanged(const FlagData* f, RecordChange c) override {
    flags.push_back({f, c, std::to_string(f->day) + "/" + std::to_string(f->flag)});
    return true;
  }
  bool OnBirthdayChanged(const BirthdayData* b, RecordChange c) override {
    birthdays.push_back({b, c, b->guid + "|" + b->name});
    return true;
  }
  bool OnPassChanged(const PassData* p, RecordChange c) override {
    passes.push_back({p, c, p->guid + "|" + p->user});
    return true;
  }
  void WatchAll(NoteMgr& mgr) {
    mgr.AddNoteObserver(this);
    mgr.AddBirthObserver(this);
    mgr.AddPassObserver(this);
  }
  std::vector<Heard> notes, flags, birthdays, passes;
};

// Stands in for the reminder window.
class RecordingPresenter : public ReminderPresenter {
 public:
  void ShowReminder(const ReminderContent& content) override { shown.push_back(content); }
  std::vector<ReminderContent> shown;
};

inline NoteData MakeNote(const std::string& guid, const TimeRecord& t, int remind,
                         const std::string& inf = "text") {
  NoteData n(t);
  n.guid = guid;
  n.remind = remind;
  n.inf = inf;
  // Every note built here gets "show" set to "1".
  n.attr["show"] = "1";
  return n;
}

}  // namespace vr::test
