#pragma once
#include "ui/controls/UIComboBox.h"

namespace vr {

// The year/month box of the top bar and of the day-flag list. It shows the
// year and month as "2024/03" and drops down the years 1900..2100 (item
// index = year - 1900) beside the twelve months. Picking a year or a month
// raises "yearmonthchanged"; a year other than the selected item raises
// "comboselectchanged" first. SetYearMonth raises nothing.
class DayCombox : public UIComboBox {
 public:
  static constexpr int kFirstYear = 1900;
  static constexpr int kLastYear = 2100;
  static constexpr int kListRows = 12;  // rows of the drop-down, a year each
  static constexpr int kDropWidth = 110;

  DayCombox();

  // --- The shown year and month ---
  // Selects the year's item when it has one (a year outside 1900..2100
  // leaves the selection as it is) and shows "%d/%02d".
  void SetYearMonth(int year, int month);
  int Year() const { return year_; }
  int Month() const { return month_; }

  // --- From the drop-down ---
  // The year item `index` or month button `month` (1..12) was clicked.
  void OnYearPicked(int index);
  void OnMonthPicked(int month);

  // --- UIComboBox ---
  const char* ClassName() const override { return "DayCombox"; }
  int GetDropHeight() override;
  int GetDropWidth() override;
  UIComboListWidget* CreatePopup() override;
  void TextRect(UIRect* rect) override;
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;

 protected:
  ~DayCombox() override = default;

 private:
  void ShowYearMonth();

  int year_ = kFirstYear;
  int month_ = 1;
  // The left button went down on the box itself. A release without it (the
  // press that closed the drop-down, over the box) must not open it again.
  bool pressed_ = false;
};

}  // namespace vr
