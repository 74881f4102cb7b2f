#pragma once
#include <memory>
#include <vector>

#include "records/ReminderPresenter.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

// The reminder window (xml\reminddlg.xml, 370 x 230, "Vesko日历提醒"): the
// title "记事提醒" or "生日提醒" and the reminder's text, closed by 确定 or
// the close button. It stays above other windows without taking the
// keyboard from what the user is typing in, appears on the workspace the
// user is on, centred on the monitor that holds the widget. Several can be
// open, each a step right of and below the one before so that all of them
// show; each closes on its own and frees itself with its window.
class RemindDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\reminddlg.xml";
  static constexpr const char* kTitle = "Vesko日历提醒";
  static constexpr int kWidth = 370;
  static constexpr int kHeight = 230;
  static constexpr int kCascadeStep = 32;  // pixels right and down per window

  RemindDlg(WindowSystem& system, ReminderContent content);

  // Makes and shows the window; `widget` (may be null) says which monitor,
  // `slot` which place of the cascade (0: the middle of the work area). The
  // open window holds itself until it is closed.
  bool Open(const UIWindowImp* widget, int slot = 0);
  const ReminderContent& Content() const { return content_; }

  // Place `slot` of the cascade in `work` for a window of width x height: the
  // middle, then one step right and down per slot, back at the middle once a
  // window would leave the work area.
  static WinRect CascadeRect(const WinRect& work, int width, int height, int slot);

  // --- UIHostWnd ---
  const char* ClassName() const override { return "RemindDlg"; }
  // Announced when it opens: an alert named by its whole message.
  AccessRole Role() const override { return AccessRole::kAlert; }
  std::string AccessibleName() const override { return content_.title + " " + content_.text; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;
  void OnFinalMessage() override;

 protected:
  ~RemindDlg() override = default;

 private:
  void PlaceOnMonitorOf(const UIWindowImp* widget, int slot);

  ReminderContent content_;
  bool heldWhileOpen_ = false;
};

// Opens one reminder window per due reminder, on the widget's monitor, each
// in the first place of the cascade no open reminder window holds.
class ReminderWindows : public ReminderPresenter {
 public:
  ReminderWindows(WindowSystem& system, const UIWindowImp* widget)
      : system_(system), widget_(widget) {}
  void ShowReminder(const ReminderContent& content) override;

 private:
  struct Opened {
    int slot;
    std::weak_ptr<int> alive;  // expires when the window is gone
  };
  int FreeSlot();

  WindowSystem& system_;
  const UIWindowImp* widget_;
  std::vector<Opened> opened_;
};

}  // namespace vr
