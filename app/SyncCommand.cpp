/*
 * Runs the `--sync` command line. It reads the CalDAV settings from cfg.ini, then hands the sync
 * to a running widget and waits for the state file to show its result. When no instance takes the
 * request, it finds the password, opens the note database and runs the sync engine itself. Either
 * way one line goes to out on success or to err on failure, with exit code 0 or 1.
 */
#include "app/SyncCommand.h"

#include <chrono>
#include <thread>

#include "app/GlobalSetting.h"
#include "net/Http.h"
#include "platform/Clock.h"
#include "platform/SingleInstance.h"
#include "records/NoteMgr.h"
#include "sync/CalDavPassword.h"
#include "sync/ClearTextPassword.h"
#include "sync/NoteMgrRecords.h"
#include "sync/SyncEngine.h"

namespace vr {
namespace {

// Wall-clock milliseconds, the scale of the state file's lastStartMs that it is compared with.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The running widget's sync, asked for at `askedMs`: its result once the
// state file shows a sync that started after the request and has ended.
std::optional<SyncState> WaitForWidget(const std::string& statePath, int64_t askedMs, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    SyncState state = SyncState::Load(statePath);
    // Accepted when the sync started no earlier than the request and its end, kept in whole
    // seconds, is not before its start's second. Example: asked 1000500, started 1000700, lastSync
    // 1000 gives 1000000 ≥ 999701, accepted; a stale lastSync of 999 gives 999000, so polling goes
    // on.
    if (state.lastStartMs >= askedMs && state.lastSync * 1000 >= state.lastStartMs - 999)
      return state;
    // Polls five times a second until the deadline.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> RunSyncCommand(const std::vector<std::string>& args,
                                  const SyncCommandContext& context) {
  // Not this command: the caller goes on with its other handling.
  if (args.empty() || args.front() != "--sync") return std::nullopt;
  if (args.size() != 1) {
    std::fprintf(context.err, "veskorili: --sync takes no further arguments\n");
    return 2;
  }
  GlobalSetting settings;
  settings.Load(context.dataFolder);
  const CalDavSettings config{
      settings.ReadString("caldavurl", ""), settings.ReadString("caldavuser", ""),
      settings.ReadString("caldavpasscmd", ""), settings.ReadString("caldavcalendar", "")};
  if (!config.Configured()) {
    std::fprintf(context.err, "veskorili: 没有设置日历同步服务器 (cfg.ini caldavurl)\n");
    return 1;
  }
  // Only a warning; the sync still runs.
  if (SendsPasswordInClear(config.url, config.user))
    std::fprintf(context.err, "veskorili: %s\n", kClearTextPasswordWarning);
  const std::string statePath = context.dataFolder + "/" + kSyncStateFile;
  // Taken before the widget is signalled, so a sync the widget starts in answer cannot be stamped
  // earlier than the request.
  const int64_t asked = NowMs();
  // When a running instance takes the request, the widget does the sync with its own password;
  // otherwise this process does it below.
  if (SingleInstance().SendSync()) {
    std::optional<SyncState> state = WaitForWidget(statePath, asked, context.waitSeconds);
    if (!state) {
      std::fprintf(context.err, "veskorili: 正在运行的日历没有在限定时间内完成同步\n");
      return 1;
    }
    if (!state->lastOk) {
      std::fprintf(context.err, "veskorili: %s\n", state->lastResult.c_str());
      return 1;
    }
    std::fprintf(context.out, "%s\n", state->lastResult.c_str());
    return 0;
  }
  std::string why;
  std::optional<std::string> password = FindCalDavPassword(config, why);
  if (!password) {
    std::fprintf(context.err, "veskorili: 没有日历同步的密码：%s\n", why.c_str());
    return 1;
  }
  InitHttpClient();
  SystemClock clock;
  NoteMgr records(clock);
  (void)records.LoadFile(context.dataFolder + "/NoteMgr.db");
  if (!records.IsOpen()) {
    std::fprintf(context.err, "veskorili: 无法打开记事数据库：%s\n", records.LastError().c_str());
    return 1;
  }
  NoteMgrRecords local(records);
  SyncEngine engine(statePath, local);
  engine.SetCalendar(config.calendar);
  const SyncOutcome outcome = engine.Run({config.url, config.user, *password}, std::time(nullptr));
  // Closed before the outcome is reported, whether the sync succeeded or not.
  records.Close();
  if (!outcome.Ok()) {
    std::fprintf(context.err, "veskorili: %s\n", outcome.text.c_str());
    return 1;
  }
  std::fprintf(context.out, "%s\n", outcome.text.c_str());
  return 0;
}

}  // namespace vr
