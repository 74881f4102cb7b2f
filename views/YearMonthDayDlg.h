#pragma once
#include <functional>

#include "base/CivilDate.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class UIScrollVertView;

// The date picker (xml\selectdaydlg.xml): three scrolling columns of years
// (1900..2100), months and days, the picked date as "2024/02/29" and an OK
// button. The note editor, the birthday editor and the date calculator open
// it beside a date field:
//
//   auto* picker = new YearMonthDayDlg(system);
//   picker->Open(date, ScreenRectOf(*dateButton), editor, [](const CivilDate& d) { ... });
//   picker->Release();  // the open picker keeps itself alive
//
// OK calls the callback with the date and closes the picker; Escape, or the
// picker losing the keyboard to another window, closes it without a call.
class YearMonthDayDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\selectdaydlg.xml";
  static constexpr int kFirstYear = 1900;
  static constexpr int kLastYear = 2100;
  using Callback = std::function<void(const CivilDate& date)>;

  explicit YearMonthDayDlg(WindowSystem& system);

  // Shows the picker under the date field `field` (screen pixels), or over
  // it when there is no room below, inside the work area; owned by `parent`
  // (may be null), on `date`. The window is made on the first call and shown
  // again on later ones. False when no window could be made.
  bool Open(const CivilDate& date, const WinRect& field, UIWindowImp* parent, Callback onOk);

  // Selects a date as the clicks do: the year kept within 1900..2100, the
  // month within 1..12 and the day within the month's length; the day list
  // is rebuilt when the month's length differs from its button count.
  void Select(int year, int month, int day);

  // --- State ---
  CivilDate Date() const { return date_; }
  bool Ok() const { return ok_; }
  UIScrollVertView* YearList() const { return years_; }
  UIScrollVertView* DayList() const { return days_; }

  // --- UIHostWnd ---
  const char* ClassName() const override { return "YearMonthDayDlg"; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;
  bool HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                           intptr_t* result) override;
  void OnFinalMessage() override;

 protected:
  ~YearMonthDayDlg() override = default;

 private:
  void BuildYears();
  void BuildDays(int count);
  void Close();

  CivilDate date_{kFirstYear, 1, 1};
  bool ok_ = false;
  bool heldWhileOpen_ = false;
  Callback onOk_;
  UIScrollVertView* years_ = nullptr;  // owned by the tree
  UIScrollVertView* days_ = nullptr;
};

}  // namespace vr
