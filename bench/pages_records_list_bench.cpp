// The notes page over a records file of 200,000 notes in one class: what
// opening the list costs (time, and the heap the page holds; the process's
// resident size after it), and what scrolling through the list costs: at
// 250 places spread evenly from its top to its bottom, the page there and
// the next one, each drawn as the window would draw it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/theme/ThemeControls.h"
#include "pages/PageControls.h"
#include "pages/PageNote.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "records/NoteMgr.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/host/UIHostWnd.h"
#include "ui/resources/LayoutBuilder.h"
#include "ui/resources/ResLoaderMgr.h"
#include "views/ViewControls.h"

namespace {

constexpr int kNotes = 200000;
constexpr int kScrollSteps = 250;
// A fixed instant for the ManualClock, so every run and every rebuild of the page sees the same
// "now".
const vr::TimeRecord kNow = vr::MakeTimeRecord(2024, 5, 12, 10, 0, 0);

using vr::test::HeapInUse;

// Resident set size in bytes, from /proc.
double ResidentBytes() {
  // In /proc/self/statm the first field is the program's total size in pages and the second is its
  // resident pages; both are read in that order. If the file cannot be read, resident stays 0 and
  // the result is 0. For example, 50,000 resident pages with a 4096-byte page size gives
  // 204,800,000 bytes.
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Members are built in declaration order, so clock exists before records takes it. The
// destructor's steps undo set-up in reverse: first the host window, then the records, then the
// resource loader.
struct Setup {
  // The control factories and the resource loader must be registered before OpenPage builds any
  // document.
  Setup() : loader(vr::EmbeddedPack()) {
    vr::RegisterBuiltinFactories();
    vr::RegisterThemeControls();
    vr::RegisterViewControls();
    vr::RegisterPageControls();
    vr::SetResLoader(&loader);
    records.LoadFile(temp.File("NoteMgr.db"));
    std::vector<vr::NoteData> notes;
    notes.reserve(kNotes);
    for (int i = 0; i < kNotes; ++i) {
      // The notes are spread over the 31 days of May 2024. For i = 40: day 1 + 40 % 31 = 10, hour
      // 40 % 24 = 16, minute 40, giving 2024-05-10 16:40. The guid is i in eight hex digits (i =
      // 255 gives "000000FF-…"), so every guid is distinct.
      vr::NoteData note(vr::MakeTimeRecord(2024, 5, 1 + i % 31, i % 24, i % 60, 0));
      char guid[40];
      std::snprintf(guid, sizeof guid, "%08X-0000-0000-0000-000000000000", i);
      note.guid = guid;
      note.inf = "记事 " + std::to_string(i);
      note.attr["nc"] = "0";
      notes.push_back(std::move(note));
    }
    // All notes are stored in one call, with an empty birthday list.
    ok = records.AddRecords(notes, {});
    owner.reset(new vr::UIHostWnd(system, ""));
    vr::WindowParams params;
    params.bounds = {600, 100, 600 + 645, 100 + 400};
    // The short-circuit means no native window is created once storing the records has failed.
    ok = ok && owner->CreateNative(params);
    owner->ShowHost(true);
    // Handles the show and paint work now, so it is not charged to the first benchmark.
    system.RunUntilIdle();
  }
  ~Setup() {
    owner->CloseHost();
    owner.reset();
    records.Close();
    vr::SetResLoader(nullptr);
  }
  // The notes page built into the window and opened on its first class.
  vr::PageNote* OpenPage() {
    vr::UIControl* built =
        BuildFromDocument(vr::UIBuilder{owner.get()}, owner.get(), "xml\\pagenote.xml");
    // The cast yields null if the document's root is not a PageNote. Callers treat a null page as
    // a skip.
    auto* page = dynamic_cast<vr::PageNote*>(built);
    if (!page) return nullptr;
    page->SetVisible(true, true);
    page->SetPos(0, 0, 645, 400);
    // The page is attached to the records only after it is sized. The RunUntilIdle that follows is
    // part of what BM_OpenNotesList times.
    page->Attach(records, clock);
    system.RunUntilIdle();
    return page;
  }

  vr::test::TempFolder temp;
  vr::ManualClock clock{kNow};
  vr::NoteMgr records{clock};
  vr::ResLoaderMgr loader;
  vr::HeadlessWindowSystem system;
  vr::UIRefPtr<vr::UIHostWnd> owner;
  bool ok = false;
};

// A function-local static, built on the first call and shared by both benchmarks, so the 200,000
// notes are inserted once per process. Each benchmark calls this before its timing loop, so set-up
// is not timed.
Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_OpenNotesList(benchmark::State& state) {
  Setup& setup = Shared();
  if (!setup.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  double heap = 0, resident = 0, rows = 0;
  for (auto _ : state) {
    // The heap delta counts only what opening the page allocates and still holds.
    const size_t heapBefore = HeapInUse();
    vr::PageNote* page = setup.OpenPage();
    if (!page) {
      state.SkipWithError("the notes page could not be built");
      return;
    }
    heap = static_cast<double>(HeapInUse() - heapBefore);
    resident = ResidentBytes();
    rows = page->RowCount();
    // Removing the page is left out of the timing. It leaves the window empty for the scroll
    // benchmark, which opens its own page.
    state.PauseTiming();
    page->RemoveSelf();
    setup.system.RunUntilIdle();
    state.ResumeTiming();
  }
  state.counters["rows_listed"] = rows;
  state.counters["page_heap_bytes"] = heap;
  state.counters["rss_after_open_bytes"] = resident;
}
BENCHMARK(BM_OpenNotesList)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScrollThroughNotesList(benchmark::State& state) {
  Setup& setup = Shared();
  vr::PageNote* page = setup.ok ? setup.OpenPage() : nullptr;
  if (!page) {
    state.SkipWithError("the notes page could not be built");
    return;
  }
  vr::UIScrollBar* bar = page->List()->Bar();
  int steps = 0;
  for (auto _ : state) {
    // The stride gives about 250 evenly spaced stops and is at least 1. For example, MaxPosition
    // 5,000,000 gives stride 20,000 and stops 0, 20,000, …, 5,000,000: 251 stops and 502 drawn
    // pages. A MaxPosition below 250 gives stride 1.
    const long long stride = std::max(1, bar->MaxPosition() / kScrollSteps);
    for (long long pos = 0; pos <= bar->MaxPosition(); pos += stride) {
      bar->SetScrollPos(static_cast<int>(pos));
      setup.system.RunUntilIdle();  // the window paints the step
      // The page just below the one drawn at pos.
      bar->SetScrollPos(static_cast<int>(pos) + bar->PageSize());
      setup.system.RunUntilIdle();
      steps += 2;
    }
  }
  state.counters["rows_listed"] = page->RowCount();
  state.counters["pages_drawn"] = steps;
  // The step count divided by the measured time, then inverted, so it reports time per drawn page.
  state.counters["per_page_us"] =
      benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  page->RemoveSelf();
}
BENCHMARK(BM_ScrollThroughNotesList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
