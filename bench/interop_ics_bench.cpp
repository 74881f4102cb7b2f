// iCalendar export and import at the size of a heavy user's records: 10,000
// notes and 1,000 lunar birthdays (each with its RSCALE rule and the dates of
// 30 years), and the one-transaction write of what the import takes. Each
// should take well under a second on a 2-core machine.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/CivilDate.h"
#include "interop/IcsExport.h"
#include "interop/IcsImport.h"
#include "interop/IcsText.h"
#include "platform/Clock.h"
#include "records/NoteMgr.h"

namespace {

constexpr int kNotes = 10000;
constexpr int kLunarBirthdays = 1000;
constexpr std::time_t kNow = 1780315200;  // 2026-06-01

struct Records {
  std::vector<vr::NoteData> notes;
  std::vector<vr::BirthdayData> birthdays;
  std::vector<const vr::NoteData*> notePtrs;
  std::vector<const vr::BirthdayData*> birthdayPtrs;

  Records() {
    for (int i = 0; i < kNotes; ++i) {
      vr::NoteData n(vr::MakeTimeRecord(2020 + i % 8, 1 + i % 12, 1 + i % 28, i % 24, i % 60));
      char guid[40];
      std::snprintf(guid, sizeof guid, "%08X-0000-4000-8000-%012X", i, i * 7919);
      n.guid = guid;
      n.inf = "记事 " + std::to_string(i) + "\n第二行：会议、报告，还有别的";
      n.remind = i % 9;
      vr::SetAttrInt(n.attr, "nc", i % 4);
      vr::SetAttrInt(n.attr, "np", i % 4);
      n.SetFinished(i % 3 == 0);
      vr::SetAttrInt(n.attr, "show", 1);
      notes.push_back(n);
    }
    for (int i = 0; i < kLunarBirthdays; ++i) {
      vr::BirthdayData b;
      char guid[40];
      std::snprintf(guid, sizeof guid, "%08X-1111-4000-8000-%012X", i, i * 104729);
      b.guid = guid;
      b.name = "生日" + std::to_string(i);
      // Spread over the year and over birth years 1940..2019.
      const vr::CivilDate d =
          vr::CivilFromDays(vr::DaysFromCivil(1940 + i % 80, 1, 1) + i * 37 % 365);
      b.time = vr::MakeTimeRecord(d.year, d.month, d.day, 9);
      b.solar = false;
      b.remind = 6;
      birthdays.push_back(b);
    }
    for (const auto& n : notes) notePtrs.push_back(&n);
    for (const auto& b : birthdays) birthdayPtrs.push_back(&b);
  }

  std::string Export() const {
    vr::IcsExportOptions options;
    options.now = kNow;
    return vr::ExportIcs(notePtrs, birthdayPtrs, options);
  }
};

const Records& TheRecords() {
  static const Records records;
  return records;
}

void BM_ExportNotesAndLunarBirthdays(benchmark::State& state) {
  const Records& r = TheRecords();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = r.Export();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_ExportNotesAndLunarBirthdays)->Unit(benchmark::kMillisecond);

void BM_ImportThatFile(benchmark::State& state) {
  const std::string text = TheRecords().Export();
  size_t added = 0;
  for (auto _ : state) {
    vr::IcsParsed parsed = vr::ParseIcsText(text);
    if (!parsed.calendar) {
      state.SkipWithError(parsed.error.c_str());
      return;
    }
    const vr::IcsImportPlan plan = vr::PlanIcsImport(parsed.calendar.get(), {});
    added = plan.added.size();
    benchmark::DoNotOptimize(plan.notes.data());
  }
  state.counters["records"] = static_cast<double>(added);
}
BENCHMARK(BM_ImportThatFile)->Unit(benchmark::kMillisecond);

// The part of an import that runs on the UI thread once the user agreed: all
// records into an empty records file in one transaction, then announced.
void BM_WriteTheImportedRecords(benchmark::State& state) {
  vr::IcsParsed parsed = vr::ParseIcsText(TheRecords().Export());
  if (!parsed.calendar) {
    state.SkipWithError(parsed.error.c_str());
    return;
  }
  const vr::IcsImportPlan plan = vr::PlanIcsImport(parsed.calendar.get(), {});
  std::string pattern = (std::filesystem::temp_directory_path() / "vr-bench-XXXXXX").string();
  const std::string folder = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
  const vr::ManualClock clock(vr::MakeTimeRecord(2026, 6, 1, 12));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vr::NoteMgr records(clock);
    (void)records.LoadFile(folder + "/NoteMgr" + std::to_string(round++) + ".db");
    state.ResumeTiming();
    if (!records.AddRecords(plan.notes, plan.birthdays)) state.SkipWithError("write refused");
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_WriteTheImportedRecords)->Unit(benchmark::kMillisecond);

}  // namespace
