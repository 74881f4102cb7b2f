#pragma once
#include <string>
#include <vector>

#include "app/GlobalSetting.h"
#include "app/PickImageFile.h"
#include "platform/WindowTypes.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class UIThemeButton;

// The settings dialog (xml\SettingDlg.xml): the only screen that edits the
// settings store. Every change is stored, written and notified at once; there
// is no apply step. At most one exists; closing destroys it, and opening it
// again builds it anew from the current settings. Its look follows themeclr.
class SettingDlg : public UIHostWnd, public GlobalSettingDel {
 public:
  static constexpr const char* kDocument = "xml\\SettingDlg.xml";
  static constexpr int kOwnerGap = 10;  // pixels between the dialog and its owner

  // --- Making and finding it ---
  // Builds the dialog hidden and unplaced on `system`, owned by `owner` (may
  // be null), with every control set from the settings and the look of the
  // current scheme. Null when the window cannot be made. Tools render it
  // from here without showing it.
  static UIRefPtr<SettingDlg> Create(WindowSystem& system, UIWindowImp* owner);
  // The dialog whose window exists, or null.
  static SettingDlg* Current();

  // --- Placement ---
  // Left of the owner with a gap, or right of it when the left side would
  // begin left of the work area; a gap below the owner's top. Then kept
  // inside `workArea` (the owner's monitor) when that is known (BesideRect).
  static WinPoint PlaceBeside(const WinRect& owner, const WinRect& workArea, int width, int height);
  void PlaceBesideOwner();

  // The picker of the add-theme button; PickImageFile unless replaced.
  void SetImagePicker(ImagePicker picker) { picker_ = std::move(picker); }

  // --- UIHostWnd ---
  const char* ClassName() const override { return "SettingDlg"; }
  int OnNotify(const UIEvent& event) override;
  void OnFinalMessage() override;

  // --- GlobalSettingDel ---
  void OnSettingChanged(const std::string& key) override;

  // Brings the 同步 tab forward (the password is asked for there).
  void ShowSyncPage();

  // Held by ShowSettingDlg while the window exists (released when it goes).
  void HoldWhileOpen();

 protected:
  SettingDlg(WindowSystem& system, UIWindowImp* owner);
  ~SettingDlg() override;

 private:
  void LoadFromSettings();
  void ApplyLook(bool white);
  void ShowSliderValues();
  void OnRadioChecked(const std::string& id);
  void OnComboChanged(const std::string& id);
  void OnCheckChanged(const std::string& id, bool checked);
  void OnUiScaleChosen();
  void OnSliderMoved(const std::string& id);
  void SelectTheme(const std::string& id);
  void AddTheme();
  void DeleteTheme();
  void RefreshUserTheme();
  // The 同步 page: its fields from and to cfg.ini, its status line.
  void LoadSyncFields();
  void SaveSyncFields();
  void SyncNow();
  void ShowSyncStatus();
  // The warning line while the typed address and user would send the password unencrypted.
  void ShowClearTextWarning();
  // The calendar chooser: the server's calendars (asked for off the UI
  // thread), then "新建日历".
  void AskForCalendars();
  void ShowCalendars();
  void OnCalendarPicked();
  std::string UserThemePath() const;
  template <typename T>
  T* Find(const std::string& id);

  UIWindowImp* owner_;  // kept weakly: see ownerAlive_
  std::weak_ptr<int> ownerAlive_;
  ImagePicker picker_;
  bool heldWhileOpen_ = false;
  int syncListener_ = 0;
  bool calendarsAsked_ = false;              // since the last sync
  bool makingCalendar_ = false;              // "新建日历" picked, the new one not yet there
  std::vector<std::string> shownCalendars_;  // the chooser's rows' addresses
};

// Opens the settings dialog beside `owner` and gives it the focus or, when
// it is open already, places it beside `owner` again and shows it.
void ShowSettingDlg(UIWindowImp* owner);
// Closes the settings dialog if it is open (shutdown).
void CloseSettingDlg();

}  // namespace vr
