// A crafted records file: 200,000 notes in one month and one note of 20 MB
// due now. What each note costs to load (heap bytes per note), and what the
// day's reminder list and the due check cost over it; the reminder shown
// for the big note is cut to a preview.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Clock.h"
#include "records/NoteMgr.h"
#include "records/TimeText.h"
#include "tests/support/HeapInUse.h"

namespace {

constexpr int kNotes = 200000;
constexpr size_t kBigNoteBytes = 20u << 20;
const vr::TimeRecord kDue = vr::MakeTimeRecord(2024, 5, 12, 10, 0, 0);

using vr::test::HeapInUse;

class CrowdedFile {
 public:
  CrowdedFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vr-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    path_ = folder_ + "/NoteMgr.db";
    {
      vr::ManualClock clock(kDue);
      vr::NoteMgr mgr(clock);
      mgr.LoadFile(path_);  // the five tables
    }
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* note = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into NoteRecord(uid,guid,type,tm,inf,param,remind,attr) "
                       "VALUES('0',?,'un',?,?,'',?,'nc=0|nf=0|np=0|show=1')",
                       -1, &note, nullptr);
    const std::string big(kBigNoteBytes, 'x');
    for (int i = 0; i <= kNotes; ++i) {
      char guid[40];
      std::snprintf(guid, sizeof guid, "%08X-0000-0000-0000-000000000000", i);
      const bool isBig = i == kNotes;
      const vr::TimeRecord t =
          isBig ? kDue : vr::MakeTimeRecord(2024, 5, 1 + i % 31, i % 24, i % 60, 0);
      const std::string tm = vr::FormatTime(t);
      const std::string inf = isBig ? big : "记事 " + std::to_string(i);
      sqlite3_bind_text(note, 1, guid, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(note, 2, tm.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(note, 3, inf.c_str(), static_cast<int>(inf.size()), SQLITE_STATIC);
      sqlite3_bind_int(note, 4, isBig ? 1 : i % 2);
      sqlite3_step(note);
      sqlite3_reset(note);
    }
    sqlite3_finalize(note);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~CrowdedFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

const CrowdedFile& File() {
  static const CrowdedFile file;
  return file;
}

// Records what would be shown, and how much of it.
class Sizes : public vr::ReminderPresenter {
 public:
  void ShowReminder(const vr::ReminderContent& content) override {
    ++shown;
    largest = std::max(largest, content.text.size());
  }
  int shown = 0;
  size_t largest = 0;
};

void BM_LoadCrowdedMonth(benchmark::State& state) {
  const std::string& path = File().Path();
  vr::ManualClock clock(kDue);
  double perNote = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    vr::NoteMgr mgr(clock);
    if (mgr.LoadFile(path).status != vr::OpenStatus::Opened ||
        mgr.Notes().size() != static_cast<size_t>(kNotes) + 1)
      state.SkipWithError("load failed");
    // The big note's own 20 MB is what it holds; the rest is per note.
    perNote = (static_cast<double>(HeapInUse() - before) - kBigNoteBytes) / kNotes;
  }
  state.counters["heap_bytes_per_note"] = perNote;
}
BENCHMARK(BM_LoadCrowdedMonth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RebuildAndDueCrowdedMonth(benchmark::State& state) {
  vr::ManualClock clock(kDue);
  vr::NoteMgr mgr(clock);
  mgr.LoadFile(File().Path());
  Sizes sizes;
  mgr.SetReminderPresenter(&sizes);
  for (auto _ : state) {
    mgr.RebuildToday(kDue);
    mgr.CheckDue(kDue);
  }
  state.counters["reminders_shown"] = sizes.shown;
  state.counters["largest_reminder_bytes"] = static_cast<double>(sizes.largest);
  if (sizes.largest > 4 * vr::kNoteReminderChars + 8) state.SkipWithError("reminder not cut");
}
BENCHMARK(BM_RebuildAndDueCrowdedMonth)->Unit(benchmark::kMillisecond);

}  // namespace
