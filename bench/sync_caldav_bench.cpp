// First sync of a large set of records with a real Radicale on 127.0.0.1,
// then a sync with nothing changed: wall time and bytes sent. The full size
// (10,000 notes and 1,000 birthdays, a third of them lunar) runs with
// VR_SYNC_BENCH_FULL=1 (VR_SYNC_BENCH_NOTES=N: N notes and N/10 birthdays);
// the test build's single run uses a fiftieth of it.
// VR_SYNC_BENCH_URL=http://127.0.0.1:PORT/ syncs with a server started by
// someone else instead (bench/measure_sync_curve.py starts Radicale or
// Xandikos, under a profiler if asked, and follows the collection's growth),
// with this file's user and password.
// Radicale keeps its collections in memory (/dev/shm) where there is one:
// it syncs every item it stores to disk, which would otherwise make this a
// measure of the disk, not of our client (whose records stay on disk).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "net/Http.h"
#include "records/GuidText.h"
#include "tests/sync/DavServer.h"
#include "tests/sync/SyncMachine.h"

namespace vr {
namespace {

using test::DavServer;

// Radicale with its storage folder on /dev/shm when that exists.
std::unique_ptr<DavServer> ServerInMemory() {
  const char* old = std::getenv("TMPDIR");
  const std::string kept = old ? old : "";
  const bool shm = std::filesystem::is_directory("/dev/shm");
  if (shm) setenv("TMPDIR", "/dev/shm", 1);
  std::unique_ptr<DavServer> server = DavServer::Start(DavServer::Kind::kRadicale);
  if (shm && old)
    setenv("TMPDIR", kept.c_str(), 1);
  else if (shm)
    unsetenv("TMPDIR");
  return server;
}

void FirstAndIdleSync(benchmark::State& state) {
  InitHttpLibrary();
  const bool full = std::getenv("VR_SYNC_BENCH_FULL") != nullptr;
  const char* asked = std::getenv("VR_SYNC_BENCH_NOTES");  // another size: notes, a tenth birthdays
  const int notes = asked ? std::atoi(asked) : full ? 10000 : 200;
  const int birthdays = notes / 10;
  for (auto _ : state) {
    state.PauseTiming();
    const char* given = std::getenv("VR_SYNC_BENCH_URL");
    std::unique_ptr<DavServer> server = given ? nullptr : ServerInMemory();
    if (!given && !server) {
      state.SkipWithError("radicale is not installed");
      return;
    }
    test::SyncMachine m;
    std::vector<NoteData> n;
    std::vector<BirthdayData> b;
    for (int i = 0; i < notes; ++i)
      n.push_back(test::MakeNote(MakeGuidText(), "记事 " + std::to_string(i), 1 + i % 28));
    for (int i = 0; i < birthdays; ++i)
      b.push_back(test::MakeBirthday(MakeGuidText(), "生日 " + std::to_string(i), i % 3 != 0));
    if (!m.mgr->AddRecords(n, b)) {
      state.SkipWithError("records not stored");
      return;
    }
    const DavAccount account{given ? given : server->RootUrl(), DavServer::kUser,
                             DavServer::kPassword};
    state.ResumeTiming();

    const auto t0 = std::chrono::steady_clock::now();
    const SyncOutcome first = m.Sync(account, 1780000000);
    const auto t1 = std::chrono::steady_clock::now();
    const SyncOutcome idle = m.Sync(account, 1780000060);
    const auto t2 = std::chrono::steady_clock::now();
    if (!first.Ok() || !idle.Ok()) {
      state.SkipWithError((first.text + " / " + idle.text).c_str());
      return;
    }
    using Seconds = std::chrono::duration<double>;
    state.counters["records"] = notes + birthdays;
    state.counters["first_s"] = Seconds(t1 - t0).count();
    state.counters["first_MB_sent"] = static_cast<double>(first.bytesSent) / 1e6;
    state.counters["idle_s"] = Seconds(t2 - t1).count();
    state.counters["idle_kB_sent"] = static_cast<double>(idle.bytesSent) / 1e3;
    state.counters["idle_pushed"] = static_cast<double>(idle.pushed);
  }
}
BENCHMARK(FirstAndIdleSync)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vr
