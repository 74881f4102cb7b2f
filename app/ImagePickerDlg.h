#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/PickImageFile.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

// Our own picture picker (xml\ImagePickerDlg.xml), for desktops without a
// picker program: the folders and the matching picture files of one folder,
// a path edit that accepts a typed folder or file, a button to the parent
// folder, "打开" and "取消". A click on a folder opens it; a click on a file
// puts it into the edit, a double click or "打开" chooses it.
class ImagePickerDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\ImagePickerDlg.xml";
  // Folders with more entries show only the first ones (by name).
  static constexpr size_t kMaxEntries = 2000;

  ImagePickerDlg(WindowSystem& system, std::vector<FileFilter> filters);
  // Saving: Open also takes a name not taken yet in an existing folder.
  void SetSaving(bool saving) { saving_ = saving; }
  // The word before the filters' names ("图片类型", "文件类型"); set before CreateNative.
  void SetTypeWord(std::string word) { typeWord_ = std::move(word); }

  // --- Browsing ---
  // Lists `folder`; false (nothing changes) when it cannot be read.
  bool ShowFolder(const std::string& folder);
  // A typed or clicked path: a folder is shown, an existing file is chosen
  // (the modal loop ends with 1). Relative paths start at the shown folder.
  void Open(const std::string& path);
  const std::string& Folder() const { return folder_; }
  // The chosen file's absolute path; "" until one is chosen.
  const std::string& Chosen() const { return chosen_; }
  // The listed names in order, folders first ("name/").
  std::vector<std::string> ListedNames() const;
  // Puts a path into the edit.
  void SetPathText(const std::string& text);
  // Whether `name` matches one of the filters (case-insensitive).
  bool Matches(const std::string& name) const;

  // --- UIHostWnd ---
  const char* ClassName() const override { return "ImagePickerDlg"; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;

 protected:
  ~ImagePickerDlg() override = default;

 private:
  struct Entry {
    std::string name;
    bool folder = false;
    int serial = 0;  // the row showing it
  };

  const Entry* EntryOf(const UIControl* row) const;

  std::vector<FileFilter> filters_;
  bool saving_ = false;
  std::string typeWord_ = "图片类型";
  std::string folder_;
  std::string chosen_;
  std::vector<Entry> entries_;
};

// Runs the picker modally over `owner`, starting in `startFolder` (for
// saving, with the suggested name in the edit); the chosen file or "".
std::string RunImagePickerDlg(UIWindowImp& owner, const FilePick& pick,
                              const std::string& startFolder);

}  // namespace vr
