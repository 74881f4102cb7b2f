/*
 * A modal picker that lists one folder's visible subfolders and the files matching the filters.
 * ShowFolder reads and sorts the entries, caps their number and rebuilds the list as PickerRow
 * rows. It stores each row's serial in its Entry, so OnNotify can map a clicked row back through
 * EntryOf. Open takes a typed or clicked path: a folder is shown, and a usable file is kept in
 * chosen_ and ends the modal loop with 1. RunImagePickerDlg builds and shows the dialog, then
 * returns Chosen only for that result.
 */
#include "app/ImagePickerDlg.h"

#include <glib.h>

#include <algorithm>
#include <filesystem>

#include "platform/Paths.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/core/ControlRegistry.h"
#include "ui/core/UIAttr.h"
#include "ui/edit/EditStyle.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/render/GObjectPtr.h"

namespace vr {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderColour = "#ff2f7cf6";
constexpr const char* kFileColour = "#ff1f2329";
constexpr const char* kRowFace = "clr:clrn=#00ffffff|clrh=#ffeef3fb|clrp=#ffdce8fc";

// One listed name; a second press in quick succession arrives as a double
// click, which is raised as "dblclick" after the ordinary click.
class PickerRow : public UIButton {
 public:
  const char* ClassName() const override { return "PickerRow"; }
  // A double click sets the flag; the next button-up, after the base class raised its own click,
  // also raises dblclick. Resetting the flag makes each double click fire once.
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override {
    if (msg == uimsg::kLButtonDblClk) doubleClicked_ = true;
    const bool handled = UIButton::HandleMessage(msg, wparam, lparam, result);
    if (msg == uimsg::kLButtonUp && doubleClicked_) {
      doubleClicked_ = false;
      FireEvent("dblclick");
    }
    return handled;
  }

 protected:
  ~PickerRow() override = default;

 private:
  bool doubleClicked_ = false;
};

// A null result from GLib's case folding leaves the name compared as it is.
std::string CaseFolded(const std::string& text) {
  const GMallocPtr<gchar> folded(g_utf8_casefold(text.c_str(), -1));
  return folded ? std::string(folded.get()) : text;
}

// folder_ never ends in '/', so "/home/u" gives "/home" and "/" stays "/"; an empty parent becomes
// "/".
std::string ParentOf(const std::string& folder) {
  const fs::path parent = fs::path(folder).parent_path();
  return parent.empty() ? "/" : parent.string();
}

}  // namespace

ImagePickerDlg::ImagePickerDlg(WindowSystem& system, std::vector<FileFilter> filters)
    : UIHostWnd(system, kDocument), filters_(std::move(filters)) {}

void ImagePickerDlg::OnCreated() {
  std::string names;
  // Filters PNG and JPEG with the default word give the label "图片类型：PNG、JPEG".
  for (const FileFilter& f : filters_) names += (names.empty() ? "" : "、") + f.name;
  if (UIControl* label = FindById("filterlabel")) label->SetText(typeWord_ + "：" + names);
}

bool ImagePickerDlg::Matches(const std::string& name) const {
  // Both the name and each pattern are lowered, so "Photo.PNG" matches "*.png". A lowering that
  // returns null makes that filter not match.
  const GMallocPtr<gchar> folded(g_utf8_strdown(name.c_str(), -1));
  for (const FileFilter& f : filters_) {
    const GMallocPtr<gchar> pattern(g_utf8_strdown(f.pattern.c_str(), -1));
    if (folded && pattern && g_pattern_match_simple(pattern.get(), folded.get())) return true;
  }
  return false;
}

bool ImagePickerDlg::ShowFolder(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  // An unreadable folder returns false before any state changes.
  if (error) return false;
  std::vector<Entry> found;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    // An error while stepping keeps what was found so far instead of failing the whole listing.
    if (error) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code statError;
    // A separate error code means a failed stat only leaves that entry out; symlinks to folders
    // count as folders.
    if (it->is_directory(statError)) {
      found.push_back(Entry{name, true});
    } else if (it->is_regular_file(statError) && Matches(name)) {
      found.push_back(Entry{name, false});
    }
  }
  // Folders first, then by name without regard to case.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    // True only for a folder before a file; two folders or two files fall through to the
    // case-folded name order.
    if (a.folder != b.folder) return a.folder;
    return CaseFolded(a.name) < CaseFolded(b.name);
  });
  // The cap comes after sorting, so the kept entries are the first folders and then the first
  // files by name.
  if (found.size() > kMaxEntries) found.resize(kMaxEntries);

  // "/home/u/../x/" normalises to "/home/x/", and the trailing slash is then dropped everywhere
  // but in "/".
  folder_ = fs::path(folder).lexically_normal().string();
  if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  entries_ = std::move(found);
  SetPathText(folder_);
  auto* list = dynamic_cast<UIScrollVertView*>(FindById("filelist"));
  // Without a list control the folder still counts as shown.
  if (!list) return true;
  list->Content()->RemoveAllChildren();
  for (Entry& e : entries_) {
    auto* row = new PickerRow();
    list->AddItem(row);
    row->SetAttribute("height", "30");
    row->SetAttribute("bkn", kRowFace);
    row->SetAttribute("font", "14");
    row->SetAttribute("xstart", "12");
    row->SetAttribute("trim", "3");
    row->SetAttribute("clr", e.folder ? kFolderColour : kFileColour);
    row->SetText(e.folder ? e.name + "/" : e.name);
    // The serial ties the row to its entry; EntryOf looks it up on every event.
    e.serial = row->Serial();
  }
  list->Bar()->SetScrollPos(0);
  list->Relayout();
  return true;
}

std::vector<std::string> ImagePickerDlg::ListedNames() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.folder ? e.name + "/" : e.name);
  return names;
}

// Linear search by serial. Controls that are not rows, such as the buttons, give null, so OnNotify
// falls through to its id checks.
const ImagePickerDlg::Entry* ImagePickerDlg::EntryOf(const UIControl* row) const {
  if (!row) return nullptr;
  for (const Entry& e : entries_) {
    if (e.serial == row->Serial()) return &e;
  }
  return nullptr;
}

void ImagePickerDlg::SetPathText(const std::string& text) {
  if (UIControl* edit = FindById("pathedit")) edit->SetText(text);
}

void ImagePickerDlg::Open(const std::string& typed) {
  std::string path = typed;
  while (!path.empty() && (path.back() == ' ' || path.back() == '\n')) path.pop_back();
  if (path.empty()) return;
  if (path[0] != '/') path = JoinPath(folder_, path);
  std::error_code error;
  if (fs::is_directory(path, error)) {
    ShowFolder(path);
  } else if (UsableFile(path, saving_)) {
    chosen_ = fs::path(path).lexically_normal().string();
    EndModal(1);
  }
}

int ImagePickerDlg::OnNotify(const UIEvent& event) {
  // Keeps the dialog referenced while handlers rebuild the list or end the loop.
  UIRefHold<UIControl> hold(this);
  if (const Entry* e = EntryOf(event.sender)) {
    const std::string path = JoinPath(folder_, e->name);
    // A folder row opens on one click. A file row fills the edit on a click and is chosen on a
    // double click.
    if (e->folder && event.name == "click") {
      ShowFolder(path);
    } else if (!e->folder && event.name == "click") {
      SetPathText(path);
    } else if (!e->folder && event.name == "dblclick") {
      Open(path);
    }
    return 1;
  }
  if (event.id == "btnup" && event.name == "click") {
    ShowFolder(ParentOf(folder_));
  } else if (event.id == "btnopen" && event.name == "click") {
    if (auto* edit = dynamic_cast<UIEditCtrl*>(FindById("pathedit"))) Open(edit->EditText());
  } else if (event.id == "pathedit" && event.name == UIEditCtrl::kNotifyEvent &&
             event.value1 == en::kReturn) {
    if (auto* edit = dynamic_cast<UIEditCtrl*>(FindById("pathedit"))) Open(edit->EditText());
  } else {
    return UIHostWnd::OnNotify(event);  // btnclose and btncancel end the loop
  }
  return 1;
}

std::string RunImagePickerDlg(UIWindowImp& owner, const FilePick& pick,
                              const std::string& startFolder) {
  UIRefPtr<ImagePickerDlg> picker(new ImagePickerDlg(owner.System(), pick.filters));
  picker->SetSaving(pick.save);
  picker->SetTypeWord(pick.typeWord);
  WindowParams params;
  params.kind = WindowKind::kDialog;
  // Without a native owner window, the dialog has no owner id (0).
  params.owner = owner.Native() ? owner.Native()->Id() : 0;
  params.title = pick.title.c_str();
  if (!picker->CreateNative(params)) return {};
  if (UIControl* title = picker->FindById("pickertitle")) title->SetText(pick.title);
  if (UIControl* open = picker->FindById("btnopen"); open && pick.save) open->SetText("保存");
  // A start folder that cannot be read falls back to the root.
  if (!picker->ShowFolder(startFolder)) picker->ShowFolder("/");
  if (pick.save && !pick.suggestedName.empty())
    picker->SetPathText(JoinPath(picker->Folder(), pick.suggestedName));
  picker->SetOwner(&owner);
  picker->CenterWindow(&owner);
  picker->ShowHost(true);
  // The edit starts focused with its folder selected, so a typed path
  // replaces it at once.
  if (auto* edit = dynamic_cast<UIEditCtrl*>(picker->FindById("pathedit"))) {
    edit->RequestFocus();
    edit->SelectAll();
  }
  // Only Open ends with 1; closing or cancelling returns "".
  return picker->DoModal(&owner) == 1 ? picker->Chosen() : std::string();
}

}  // namespace vr
