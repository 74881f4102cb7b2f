#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/BrowserProcess.h"
#include "app/IcsCommand.h"
#include "app/SyncCommand.h"
#include "app/WidgetRun.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ProcessRole.h"
#include "platform/SingleInstance.h"

int main(int argc, char** argv) {
  // File names given on the command line are relative to where the user was,
  // not to the program's folder the process moves into next.
  std::error_code noFolder;
  const std::string startFolder = std::filesystem::current_path(noFolder).string();
  if (!vr::EnterProgramFolder())
    std::fprintf(stderr,
                 "veskorili: cannot enter the program's folder; shipped data may be missing\n");
  if (vr::IsBrowserSubprocess(argc, argv)) return vr::RunBrowserSubprocess(argc, argv);

  if (vr::DataFolder().empty()) {
    // Records kept in a shared folder could be read or planted by other users.
    std::fprintf(stderr,
                 "veskorili: no home folder (HOME is not set and the account has none); set HOME "
                 "or XDG_DATA_HOME to a folder of your own\n");
    return 1;
  }

  // Export and import of iCalendar files need no display and no instance lock:
  // the records file is shared safely through SQLite's own locking.
  vr::SystemClock clock;
  vr::IcsCommandContext ics;
  ics.dataFolder = vr::DataFolder();
  ics.startFolder = startFolder;
  ics.clock = &clock;
  ics.notifyRunning = [] { (void)vr::SingleInstance().SendRecordsChanged(); };
  if (auto rc = vr::RunIcsCommand(std::vector<std::string>(argv + 1, argv + argc), ics)) return *rc;
  vr::SyncCommandContext sync;
  sync.dataFolder = vr::DataFolder();
  if (auto rc = vr::RunSyncCommand(std::vector<std::string>(argv + 1, argv + argc), sync))
    return *rc;

  vr::SingleInstance instance;
  if (!instance.Acquire()) {
    (void)instance.SendShow();  // unreachable instances (another user's) are left alone
    return 0;
  }
  return vr::RunWidget(instance);
}

#if defined(__SANITIZE_ADDRESS__)
// The test build runs under LeakSanitizer: fontconfig's internal pattern
// cache is never freed (it is reachable only from fontconfig itself), as the
// framework's own tests note. Every other leak still fails the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
