#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/GlobalSetting.h"
#include "app/TimeService.h"
#include "app/TrayHostDel.h"
#include "net/VeskoUpdate.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class CalendarPopups;
class Clock;
class DayMonthArea;
class PageOnline;
class UIPortrait;
class TrayIcon;
class NoteEditors;
class PageNote;
class PageBirthDay;
class PagePass;
class UIRiliCtrl;

// The widget window: top bar (clock, weather, selected date, month
// navigation, caption buttons), one of six pages, and the tool bar that
// switches pages. It follows the clock and the settings, applies the theme
// and runs the main menu.
class VeskoRiliWnd : public UIHostWnd,
                     public GlobalSettingDel,
                     public TimeSvrDel,
                     public IVeskoUserMgrDel {
 public:
  static constexpr int kDefaultWidth = 647;
  static constexpr int kDefaultHeight = 552;
  static constexpr const char* kTitle = "Vesko日历";

  VeskoRiliWnd(WindowSystem& system, const Clock& clock);

  // --- Life cycle ---
  // Builds the window from its layout, shows today, restores the placement
  // from the settings and shows the window. False when no window could be
  // made.
  [[nodiscard]] bool CreateAndShow();
  // The same without showing it (the snapshot tool renders it from here).
  [[nodiscard]] bool Create();
  // A second start asked for the widget: show it, on screen, in front.
  void ShowFromOutside();
  // The user's "隐藏窗口": hidden until shown from outside again.
  void HideWindow();

  // --- Pages and theme ---
  void ShowPage(const std::string& name);
  const std::string& CurrentPage() const { return page_; }
  void ApplyTheme();
  void ApplyComposition();
  void ApplyPageBackgrounds();

  // --- Parts, for the snapshot tool and tests ---
  DayMonthArea* MonthArea() const { return monthArea_; }
  UIRiliCtrl* Calendar() const { return calendar_; }
  // The day detail panel and the day-flag list the grid opens.
  CalendarPopups* Popups() const { return popups_.get(); }
  PageNote* NotesPage() const { return pageNote_; }
  PageBirthDay* BirthdaysPage() const { return pageBirthday_; }
  PagePass* VaultPage() const { return pagePass_; }
  // Menu commands by their item ids; what a chosen menu item runs.
  void RunMenuCommand(int id);
  // The main menu with its corner at screen point (x, y) (from the tray).
  void ShowMainMenuAt(int x, int y);
  // The main menu's items with their current enabled states.
  std::vector<TrayMenuEntry> MainMenuEntries() const;
  // The notification-area icon; null before the window was shown.
  TrayIcon* Tray() const { return tray_.get(); }

  // --- TimeSvrDel ---
  void OnSecond(const TimeRecord& now) override;
  void OnNewDay(const TimeRecord& now) override;
  // --- IVeskoUserMgrDel (the account library, on the UI thread) ---
  VeskoTextHandle GetConfigValue(const std::string& key) override;
  void OnUserStateChanged(int32_t state) override;
  void OnPortraitChanged() override;
  UIPortrait* Portrait() const { return portrait_; }
  // --- GlobalSettingDel ---
  void OnSettingChanged(const std::string& key) override;
  // --- UIHostWnd ---
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;
  bool HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                           intptr_t* result) override;
  void OnFinalMessage() override;
  // --- UIWindowImp ---
  void FilterMessage(MessageRecord* record, int phase) override;

 protected:
  ~VeskoRiliWnd() override;

 private:
  void Layout(int w, int h);
  void RestorePlacement();
  void ShowMainMenu();
  void SetClockText(const TimeRecord& now);
  void ReportFirstFrame();
  void OpenSettings();
  // The main menu's "导入日历…" and "导出日历…": a file chooser, then the
  // import preview or the written file.
  void ImportCalendar();
  void ExportCalendar();

  const Clock& clock_;
  UIControl* root_ = nullptr;  // the document's root, the whole window
  UIControl* rootWnd_ = nullptr;
  UIControl* top_ = nullptr;
  UIControl* pageHost_ = nullptr;
  UIControl* tool_ = nullptr;
  UIControl* time_ = nullptr;
  DayMonthArea* monthArea_ = nullptr;
  UIRiliCtrl* calendar_ = nullptr;
  UIPortrait* portrait_ = nullptr;
  std::unique_ptr<NoteEditors> noteEditors_;
  std::unique_ptr<CalendarPopups> popups_;
  PageNote* pageNote_ = nullptr;          // owned by the tree
  PageBirthDay* pageBirthday_ = nullptr;  // owned by the tree
  PagePass* pagePass_ = nullptr;          // owned by the tree
  std::string page_ = "page1";
  std::unique_ptr<PageOnline> online_;  // page6, once the tree exists
  bool observing_ = false;
  bool placing_ = false;  // attached to the position manager
  bool frameReported_ = false;
  std::unique_ptr<TrayIcon> tray_;
};

}  // namespace vr
