#include "app/PickImageFile.h"

#include <glib.h>
#include <sys/stat.h>

#include "app/ChildProcessLoop.h"
#include "app/ImagePickerDlg.h"
#include "app/PortalFileChooser.h"
#include "ui/host/UIWindowImp.h"
#include "ui/render/GObjectPtr.h"

namespace vr {

namespace {

constexpr const char* kTitle = "选择背景图片";

// Where a picker starts: the given folder, else the user's documents (or
// pictures) folder, else the home folder.
std::string StartFolder(const FilePick& pick, GUserDirectory kind) {
  if (!pick.startFolder.empty()) return pick.startFolder;
  const char* folder = g_get_user_special_dir(kind);
  return folder ? folder : g_get_home_dir();
}

std::vector<std::string> ZenityCommand(const std::string& program, const FilePick& pick,
                                       const std::string& start) {
  std::vector<std::string> argv = {program, "--file-selection", "--title=" + pick.title,
                                   "--filename=" + start + "/" + pick.suggestedName};
  if (pick.save) {
    argv.push_back("--save");
    argv.push_back("--confirm-overwrite");
  }
  for (const FileFilter& f : pick.filters)
    argv.push_back("--file-filter=" + f.name + " | " + f.pattern);
  return argv;
}

// kdialog takes its filter as "pattern|name" lines.
std::vector<std::string> KdialogCommand(const std::string& program, const FilePick& pick,
                                        const std::string& start) {
  std::string filter;
  for (const FileFilter& f : pick.filters) {
    if (!filter.empty()) filter += "\n";
    filter += f.pattern + "|" + f.name;
  }
  return {program,
          "--title",
          pick.title,
          pick.save ? "--getsavefilename" : "--getopenfilename",
          pick.save ? start + "/" + pick.suggestedName : start,
          filter};
}

// The desktop's picker, if one is installed: its command line.
std::vector<std::string> DesktopPickerCommand(const FilePick& pick, const std::string& start) {
  if (GMallocPtr<gchar> zenity{g_find_program_in_path("zenity")})
    return ZenityCommand(zenity.get(), pick, start);
  if (GMallocPtr<gchar> kdialog{g_find_program_in_path("kdialog")})
    return KdialogCommand(kdialog.get(), pick, start);
  return {};
}

// The first line of a picker's output, when it names an existing file (or,
// for saving, a file that may be made: not a folder, in an existing folder).
std::string ChosenFile(const std::string& output, bool save) {
  std::string path = output.substr(0, output.find('\n'));
  if (path.empty() || path[0] != '/') return {};
  return UsableFile(path, save) ? path : std::string();
}

std::string Pick(UIWindowImp* owner, const FilePick& pick, GUserDirectory startKind) {
  if (!owner) return {};
  const std::string start = StartFolder(pick, startKind);
  // The desktop's portal first: it works inside sandboxes and on every
  // desktop that runs xdg-desktop-portal.
  const PortalChoice portal =
      ChooseFileThroughPortal(*owner, pick.title, pick.filters, pick.save, pick.suggestedName);
  if (portal.outcome == PortalChoice::Outcome::kChosen) return portal.path;
  if (portal.outcome == PortalChoice::Outcome::kCancelled) return {};
  const std::vector<std::string> command = DesktopPickerCommand(pick, start);
  if (!command.empty()) {
    // Both pickers exit with 0 for a choice and 1 for a cancel; anything else
    // (no display, a broken installation) falls through to our own picker.
    const std::optional<ChildResult> result = RunChildInNestedLoop(*owner, command);
    if (result && result->exitStatus == 0) return ChosenFile(result->output, pick.save);
    if (result && result->exitStatus == 1) return {};
  }
  return RunImagePickerDlg(*owner, pick, start);
}

}  // namespace

bool UsableFile(const std::string& path, bool save) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode);
  if (!save) return false;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 == path.size()) return false;
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PickFile(UIWindowImp* owner, const FilePick& pick) {
  return Pick(owner, pick, G_USER_DIRECTORY_DOCUMENTS);
}

std::string PickImageFile(UIWindowImp* owner, const std::vector<FileFilter>& filters) {
  FilePick pick;
  pick.title = kTitle;
  pick.filters = filters;
  pick.typeWord = "图片类型";
  return Pick(owner, pick, G_USER_DIRECTORY_PICTURES);
}

}  // namespace vr
