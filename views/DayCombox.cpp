/*
 * Keeps the shown year and month of the year/month box and keeps the combo's selection in step
 * with the year, where the item index is the year minus kFirstYear. The drop-down calls
 * OnYearPicked and OnMonthPicked, which update the state, redraw and raise events, while
 * SetYearMonth updates without raising events. A button release with no matching press on the box
 * is filtered out.
 */
#include "views/DayCombox.h"

#include <cstdio>
#include <string>

#include "ui/core/UIMessages.h"
#include "ui/host/UIHostWnd.h"
#include "views/DayComboxList.h"

namespace vr {

DayCombox::DayCombox() {
  // This adds 201 items, from index 0 for 1900 to index 200 for 2100.
  for (int year = kFirstYear; year <= kLastYear; ++year) AddItem(std::to_string(year));
  SetAttribute("horz", "1");
  SetAttribute("vert", "1");
  SetAttribute("cursor", "hand");
  ShowYearMonth();
}

void DayCombox::SetYearMonth(int year, int month) {
  const int index = year - kFirstYear;
  // A year outside the items is still stored and shown; only the selection keeps its old value.
  if (index >= 0 && index < static_cast<int>(Items().size()) && index != GetCurSel()) {
    SetCurSel(index);
  }
  year_ = year;
  month_ = month;
  ShowYearMonth();
}

void DayCombox::ShowYearMonth() {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%02d", year_, month_);
  // An unchanged text skips the redraw.
  if (Text() == text) return;
  SetText(text);
  Invalidate(nullptr);
}

void DayCombox::OnYearPicked(int index) {
  if (index < 0 || index >= static_cast<int>(Items().size())) return;
  UIRefHold<DayCombox> self(this);  // a listener may take the window down
  year_ = kFirstYear + index;
  if (index != GetCurSel()) {
    SetCurSel(index);
    // comboselectchanged fires only when the selection actually moves, but yearmonthchanged fires
    // on every pick.
    FireEvent("comboselectchanged", 0, 0);
  }
  ShowYearMonth();
  FireEvent("yearmonthchanged", 0, 0);
}

void DayCombox::OnMonthPicked(int month) {
  if (month < 1 || month > 12) return;
  UIRefHold<DayCombox> self(this);
  month_ = month;
  ShowYearMonth();
  FireEvent("yearmonthchanged", 0, 0);
}

int DayCombox::GetDropHeight() {
  // Twelve rows of years beside the twelve month buttons, in a 2-pixel frame.
  return kListRows * kItemHeight + 4;
}

int DayCombox::GetDropWidth() { return kDropWidth; }

UIComboListWidget* DayCombox::CreatePopup() {
  auto* host = dynamic_cast<UIHostWnd*>(Host());
  // Without a UIHostWnd host there is no window system, so no pop-up is made.
  return host ? new DayComboxList(host->System(), this) : nullptr;
}

void DayCombox::TextRect(UIRect* rect) {
  // No arrow: the text takes the whole box.
  *rect = UIRect{0, 0, Width(), Height()};
}

bool DayCombox::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  if (msg == uimsg::kLButtonDown || msg == uimsg::kLButtonDblClk) {
    pressed_ = true;
  } else if (msg == uimsg::kLButtonUp) {
    // A release with no press is swallowed: it returns handled and never reaches UIComboBox, so
    // the drop-down does not reopen.
    if (!pressed_) return true;
    pressed_ = false;
  }
  return UIComboBox::HandleMessage(msg, wparam, lparam, result);
}

}  // namespace vr
