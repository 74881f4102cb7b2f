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

// Where a picker starts: the user's pictures folder, else the home folder.
std::string StartFolder() {
  const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
  return pictures ? pictures : g_get_home_dir();
}

std::vector<std::string> ZenityCommand(const std::string& program,
                                       const std::vector<FileFilter>& filters) {
  std::vector<std::string> argv = {program, "--file-selection", std::string("--title=") + kTitle,
                                   "--filename=" + StartFolder() + "/"};
  for (const FileFilter& f : filters) argv.push_back("--file-filter=" + f.name + " | " + f.pattern);
  return argv;
}

// kdialog takes its filter as "pattern|name" lines.
std::vector<std::string> KdialogCommand(const std::string& program,
                                        const std::vector<FileFilter>& filters) {
  std::string filter;
  for (const FileFilter& f : filters) {
    if (!filter.empty()) filter += "\n";
    filter += f.pattern + "|" + f.name;
  }
  return {program, "--title", kTitle, "--getopenfilename", StartFolder(), filter};
}

// The desktop's picker, if one is installed: its command line.
std::vector<std::string> DesktopPickerCommand(const std::vector<FileFilter>& filters) {
  if (GMallocPtr<gchar> zenity{g_find_program_in_path("zenity")})
    return ZenityCommand(zenity.get(), filters);
  if (GMallocPtr<gchar> kdialog{g_find_program_in_path("kdialog")})
    return KdialogCommand(kdialog.get(), filters);
  return {};
}

// The first line of a picker's output, when it names an existing file.
std::string ExistingFile(const std::string& output) {
  std::string path = output.substr(0, output.find('\n'));
  struct stat st {};
  if (path.empty() || path[0] != '/' || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return {};
  return path;
}

}  // namespace

std::string PickImageFile(UIWindowImp* owner, const std::vector<FileFilter>& filters) {
  if (!owner) return {};
  // The desktop's portal first: it works inside sandboxes and on every
  // desktop that runs xdg-desktop-portal.
  const PortalChoice portal = ChooseFileThroughPortal(*owner, kTitle, filters);
  if (portal.outcome == PortalChoice::Outcome::kChosen) return portal.path;
  if (portal.outcome == PortalChoice::Outcome::kCancelled) return {};
  const std::vector<std::string> command = DesktopPickerCommand(filters);
  if (!command.empty()) {
    // Both pickers exit with 0 for a choice and 1 for a cancel; anything else
    // (no display, a broken installation) falls through to our own picker.
    const std::optional<ChildResult> result = RunChildInNestedLoop(*owner, command);
    if (result && result->exitStatus == 0) return ExistingFile(result->output);
    if (result && result->exitStatus == 1) return {};
  }
  return RunImagePickerDlg(*owner, filters, StartFolder());
}

}  // namespace vr
