/*
 * Runs the --export-ics and --import-ics command lines without a window. RunIcsCommand checks the
 * arguments and resolves the file name against startFolder, then hands off to Export or Import,
 * which each open the records file through OpenRecords. Export writes the iCalendar text
 * atomically. Import plans the file against the known records and prints each item marked +, = or
 * !. It writes only with --yes and a non-empty plan, then closes the records and notifies a
 * running widget. Every failure prints one line on err through Fail and becomes the exit code.
 */
#include "app/IcsCommand.h"

#include <ctime>

#include "interop/IcsExport.h"
#include "interop/IcsImport.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "records/NoteMgr.h"

namespace vr {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Returns `code` after printing, so callers can fail with a single `return Fail(...)`.
int Fail(const IcsCommandContext& c, int code, const std::string& why) {
  std::fprintf(c.err, "veskorili: %s\n", why.c_str());
  return code;
}

// The records manager on the data folder's file, or null with the reason given.
std::unique_ptr<NoteMgr> OpenRecords(const IcsCommandContext& c) {
  (void)MakeFolders(c.dataFolder);  // a folder that cannot be made fails the open below
  auto records = std::make_unique<NoteMgr>(*c.clock);
  const OpenResult opened = records->LoadFile(JoinPath(c.dataFolder, "NoteMgr.db"));
  // Only NotOpened fails; any other status still leaves a usable manager.
  if (opened.status == OpenStatus::NotOpened) {
    Fail(c, kExitFailed, "cannot open the records file: " + opened.error);
    return nullptr;
  }
  return records;
}

int Export(const std::string& path, const IcsCommandContext& c) {
  std::unique_ptr<NoteMgr> records = OpenRecords(c);
  if (!records) return kExitFailed;
  IcsExportOptions options;
  options.now = std::time(nullptr);
  const std::string text = ExportIcs(records->Notes(), records->Birthdays(), options);
  if (!WriteFileAtomically(path, text, 0644)) return Fail(c, kExitFailed, "cannot write " + path);
  std::fprintf(c.out, "%zu notes and %zu birthdays written to %s\n", records->Notes().size(),
               records->Birthdays().size(), path.c_str());
  return kExitOk;
}

void PrintItems(std::FILE* out, const char* mark, const std::vector<IcsImportItem>& items) {
  for (const IcsImportItem& i : items)
    std::fprintf(out, "%s %s %s %s%s%s\n", mark, i.kind.c_str(), i.when.c_str(), i.title.c_str(),
                 i.reason.empty() ? "" : " — ", i.reason.c_str());
}

int Import(const std::string& path, bool confirmed, const IcsCommandContext& c) {
  std::unique_ptr<NoteMgr> records = OpenRecords(c);
  if (!records) return kExitFailed;
  const IcsImportPlan plan =
      PlanIcsFile(path, KnownRecords::From(records->Notes(), records->Birthdays()));
  if (!plan.error.empty()) return Fail(c, kExitFailed, path + ": " + plan.error);
  PrintItems(c.out, "+", plan.added);
  PrintItems(c.out, "=", plan.existing);
  PrintItems(c.out, "!", plan.refused);
  std::fprintf(c.out, "%s\n", PlanSummary(plan).c_str());
  if (!confirmed) {
    // Without --yes nothing is written and the exit is 0; the hint shows only when the plan is not
    // empty.
    if (!plan.Empty()) std::fprintf(c.out, "nothing written; add --yes to import\n");
    return kExitOk;
  }
  // With --yes, an empty plan succeeds without touching the records file.
  if (plan.Empty()) return kExitOk;
  if (!records->AddRecords(plan.notes, plan.birthdays))
    return Fail(
        c, kExitFailed,
        "nothing imported: the records file refused the write (" + records->LastError() + ")");
  // The file is closed before the running widget is told, so the notice follows a finished write.
  records->Close();
  if (c.notifyRunning) c.notifyRunning();
  std::fprintf(c.out, "imported %zu notes and %zu birthdays\n", plan.notes.size(),
               plan.birthdays.size());
  return kExitOk;
}

}  // namespace

std::optional<int> RunIcsCommand(const std::vector<std::string>& args, const IcsCommandContext& c) {
  if (args.empty() || (args[0] != "--export-ics" && args[0] != "--import-ics")) return std::nullopt;
  const bool exporting = args[0] == "--export-ics";
  // A missing or empty name, or one starting with '-' (as in `--import-ics --yes`), is a usage
  // error.
  if (args.size() < 2 || args[1].empty() || args[1][0] == '-')
    return Fail(c, kExitUsage, args[0] + " needs a file name");
  bool confirmed = false;
  // --yes is accepted only for import, after the file name; `--export-ics f --yes` exits with 2.
  for (size_t i = 2; i < args.size(); ++i) {
    if (!exporting && args[i] == "--yes")
      confirmed = true;
    else
      return Fail(c, kExitUsage, "unexpected argument: " + args[i]);
  }
  const std::string& file = args[1];
  // Absolute names stay as given, and relative ones start at startFolder: `a.ics` with startFolder
  // /home/u becomes /home/u/a.ics. With no startFolder, the name is used relative to the working
  // folder.
  const std::string path =
      file[0] == '/' || c.startFolder.empty() ? file : JoinPath(c.startFolder, file);
  return exporting ? Export(path, c) : Import(path, confirmed, c);
}

}  // namespace vr
