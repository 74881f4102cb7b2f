#pragma once
#include "app/GlobalSetting.h"
#include "ui/core/UIControl.h"

namespace vr {

class Clock;
class DayCombox;
class UIRiliCtrl;
struct UIEvent;

// The month navigation of the top bar: note toggles, today, previous, the
// year/month box and next, right-aligned. It decides which month the
// calendar shows and writes the selected day into the date line.
class DayMonthArea : public UIControl, public GlobalSettingDel {
 public:
  DayMonthArea();
  const char* ClassName() const override { return "DayMonthArea"; }

  // Links the calendar (whose events it then follows), the date line and
  // the clock that says which day is today.
  void Link(UIRiliCtrl* calendar, UIControl* dateLine, const Clock* clock);

  // --- Navigation ---
  void ShowMonth(int year, int month, int day);
  // One month back or forward, keeping the day where the month has it.
  void StepMonth(bool previous);
  void GoToday();
  void ShowDateLine(int year, int month, int day);
  // The note toggles show the state `shownote` does not have.
  void UpdateNoteToggles();

  int ShownYear() const { return year_; }
  int ShownMonth() const { return month_; }
  int ShownDay() const { return day_; }

  // --- UIControl ---
  void Relayout() override;
  bool OnChildEvent(const UIEvent& event) override;
  // --- GlobalSettingDel ---
  void OnSettingChanged(const std::string& key) override;

 protected:
  ~DayMonthArea() override;

 private:
  static void OnCalendarEvent(void* self, const UIEvent& event);
  DayCombox* Combo();

  UIRiliCtrl* calendar_ = nullptr;  // a sibling's child; lives as long as the window
  UIControl* dateLine_ = nullptr;
  const Clock* clock_ = nullptr;
  int year_ = 0;
  int month_ = 0;
  int day_ = 0;
};

}  // namespace vr
