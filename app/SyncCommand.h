#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vr {

// `veskorili --sync`: one calendar sync with the configuration in cfg.ini,
// without a window. With a widget running on the same records the widget
// syncs and the command waits for its result. Exit 0 when the sync completed;
// 1 with one line on `err` saying why not; 2 for a malformed command line.
struct SyncCommandContext {
  std::string dataFolder;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  int waitSeconds = 15 * 60;  // for a running widget's result
};

// Nothing when `args` (without the program name) is not this command.
std::optional<int> RunSyncCommand(const std::vector<std::string>& args,
                                  const SyncCommandContext& context);

}  // namespace vr
