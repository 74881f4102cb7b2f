/*
 * Reads the yi and ji texts for one date from a SQLite database that is opened read-only on first
 * use and then kept open. Each lookup holds the object's mutex while it opens the file if needed
 * and runs one query. QueryRows collects the query's rows, and Lookup keeps a result only when
 * exactly one row came back. A single process-wide Almanac lives in a function-local static;
 * SetAlmanacFolder replaces it, and LookupAlmanac and AlmanacIsOpen read it, giving empty texts or
 * false until it has been set.
 */
#include "calendar/Almanac.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "base/CivilDate.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"

namespace vr {
namespace {

// Lets the unique_ptr finalize the statement on every return path, including a step that stops
// with an error.
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A NULL column gives a null pointer and therefore empty text; the byte count is read after the
// text so that it measures that text form.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

struct Row {
  std::string yi;
  std::string ji;
};

// Every row of the date's query that has exactly two columns; false on an error.
bool QueryRows(sqlite3* db, int date, std::vector<Row>& rows) {
  // Only an integer is formatted into the statement, so the SQL text is at most 34 fixed
  // characters plus 11 digits and sign, which fits in 64 bytes.
  char sql[64];
  std::snprintf(sql, sizeof sql, "SELECT yi,ji FROM YiJi WHERE date=%d", date);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return false;
  }
  Statement statement(raw);
  int status;
  while ((status = sqlite3_step(statement.get())) == SQLITE_ROW)
    if (sqlite3_column_count(statement.get()) == 2)
      rows.push_back({ColumnText(statement.get(), 0), ColumnText(statement.get(), 1)});
  // A step error ends the loop with a status other than SQLITE_DONE, so rows gathered before it
  // are reported as a failure.
  return status == SQLITE_DONE;
}

}  // namespace

void Almanac::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

Almanac::Almanac(std::string path) : path_(std::move(path)) {}

Almanac::~Almanac() = default;

// A failed open leaves db_ null, so the next lookup tries again instead of remembering the
// failure.
bool Almanac::EnsureOpen() {
  if (db_) return true;
  // SQLite would open a FIFO or device and block on it: only a regular file.
  if (!IsRegularFile(path_)) return false;
  sqlite3* raw = nullptr;
  // sqlite3_open_v2 hands back a handle even when it fails; the deleter closes it.
  const int status = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // The handle is wrapped before its status is checked, so a handle from a failed open is still
  // closed.
  std::unique_ptr<sqlite3, Closer> db(raw);
  if (status != SQLITE_OK) return false;
  db_ = std::move(db);
  return true;
}

// Both outputs are cleared before anything can fail, so every early return leaves them empty.
std::string Almanac::Lookup(int year, int month, int day, std::string& yi, std::string& ji) {
  std::lock_guard<std::mutex> lock(mutex_);
  yi.clear();
  ji.clear();
  if (!EnsureOpen()) return {};
  std::vector<Row> rows;
  // A size other than one, meaning no row or duplicate rows for the date, is treated the same as a
  // query error.
  if (!QueryRows(db_.get(), DateKey(year, month, day), rows) || rows.size() != 1) return {};
  yi = std::move(rows.front().yi);
  ji = std::move(rows.front().ji);
  return yi;
}

namespace {

std::unique_ptr<Almanac>& ProcessAlmanac() {
  static std::unique_ptr<Almanac> almanac;
  return almanac;
}

}  // namespace

void SetAlmanacFolder(const std::string& programFolder) {
  // This only records the path; nothing is opened until the first lookup.
  ProcessAlmanac() = std::make_unique<Almanac>(JoinPath(programFolder, "yj.db"));
}

std::string LookupAlmanac(int year, int month, int day, std::string& yi, std::string& ji) {
  if (!ProcessAlmanac()) {
    yi.clear();
    ji.clear();
    return {};
  }
  return ProcessAlmanac()->Lookup(year, month, day, yi, ji);
}

// False before SetAlmanacFolder, and false until a lookup has opened the file.
bool AlmanacIsOpen() { return ProcessAlmanac() && ProcessAlmanac()->IsOpen(); }

}  // namespace vr
