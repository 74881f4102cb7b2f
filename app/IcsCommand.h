#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace vr {

// The records as an iCalendar file, without a display, for backups and scripts:
//   veskorili --export-ics FILE         writes the notes and birthdays
//   veskorili --import-ics FILE [--yes] prints what it would add; adds it with --yes
// Exit 0 on success, 1 when the file or the records could not be read or
// written (one line on `err` says why), 2 for a malformed command line.
struct IcsCommandContext {
  std::string dataFolder;   // holds NoteMgr.db
  std::string startFolder;  // where relative file names start (the user's folder)
  const Clock* clock = nullptr;
  // Tells a running widget that the records file gained rows.
  std::function<void()> notifyRunning;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// Nothing when `args` (without the program name) is not one of these commands.
std::optional<int> RunIcsCommand(const std::vector<std::string>& args,
                                 const IcsCommandContext& context);

}  // namespace vr
