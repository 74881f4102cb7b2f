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

// Asks the user for one existing picture file over `owner` (may be null) and
// returns its absolute path, or "" when the user cancelled. The desktop's
// file-chooser portal is asked first; where none answers, the desktop's own
// picker (zenity, else kdialog) runs as a child process while the UI keeps
// painting; without either, a small picker window of our own opens. `owner`
// takes no input meanwhile.
std::string PickImageFile(UIWindowImp* owner, const std::vector<FileFilter>& filters);

// The shape of PickImageFile, for whoever lets its picker be replaced.
using ImagePicker =
    std::function<std::string(UIWindowImp* owner, const std::vector<FileFilter>& filters)>;

}  // namespace vr
