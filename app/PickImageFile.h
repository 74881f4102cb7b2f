#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vr {

class UIWindowImp;

// One entry of a file picker's type list: a name shown to the user and a
// shell pattern ("PNG", "*.png").
struct FileFilter {
  std::string name;
  std::string pattern;
};

// A request for a file: to open (an existing file) or to save (a new or
// existing file in an existing folder), with the picker's title, its type
// list, where it starts and, for saving, the name it suggests.
struct FilePick {
  std::string title;
  std::vector<FileFilter> filters;
  bool save = false;
  std::string suggestedName;
  std::string startFolder;            // "" the user's documents folder, else home
  std::string typeWord = "文件类型";  // before the filters' names in our own picker
};

// Asks the user for a file over `owner` as PickImageFile does (the portal,
// else zenity or kdialog, else our own picker); "" when the user cancelled.
std::string PickFile(UIWindowImp* owner, const FilePick& pick);

// Asks the user for one existing picture file over `owner` (may be null) and
// returns its absolute path, or "" when the user cancelled. The desktop's
// file-chooser portal is asked first; where none answers, the desktop's own
// picker (zenity, else kdialog) runs as a child process while the UI keeps
// painting; without either, a small picker window of our own opens. `owner`
// takes no input meanwhile.
std::string PickImageFile(UIWindowImp* owner, const std::vector<FileFilter>& filters);

// An existing regular file; for saving also a name not taken yet in an
// existing folder.
bool UsableFile(const std::string& path, bool save);

// The shape of PickImageFile, for whoever lets its picker be replaced.
using ImagePicker =
    std::function<std::string(UIWindowImp* owner, const std::vector<FileFilter>& filters)>;

}  // namespace vr
