#pragma once
#include <string>
#include <vector>

#include "app/PickImageFile.h"

namespace vr {

class UIWindowImp;

// What the desktop's file-chooser portal made of a request.
struct PortalChoice {
  enum class Outcome {
    kChosen,       // `path` is the existing local file the user chose
    kCancelled,    // the user closed the chooser
    kUnavailable,  // no session bus, no portal, or the portal failed: try another picker
  };
  Outcome outcome = Outcome::kUnavailable;
  std::string path;
};

// Asks org.freedesktop.portal.FileChooser for one file (OpenFile; with
// `save`, SaveFile suggesting `currentName`), the chooser standing over
// `owner` (given to it as "x11:<window id>"). A nested loop keeps the widget
// painting meanwhile while `owner` takes no input.
PortalChoice ChooseFileThroughPortal(UIWindowImp& owner, const std::string& title,
                                     const std::vector<FileFilter>& filters, bool save = false,
                                     const std::string& currentName = {});

}  // namespace vr
