/*
 * The row of controls over the calendar grid. It handles clicks from its children (today,
 * previous, next, note toggles), the year/month box's changes, the grid's wheel, keyboard and
 * selection events, and changes to the shownote setting. ShowMonth keeps the year/month box and
 * the grid in step. Link connects the grid, the date line and the clock; until then, calendar
 * updates, the date line and GoToday do nothing. The object observes the global settings from
 * construction until destruction.
 */
#include "app/DayMonthArea.h"

#include <algorithm>

#include "app/DateLine.h"
#include "app/RowPlacement.h"
#include "calendar/LunarCalendar.h"
#include "platform/Clock.h"
#include "ui/core/UIEvent.h"
#include "views/DayCombox.h"
#include "views/UIRiliCtrl.h"

namespace vr {
namespace {

// Spacing passed to PlaceRowRightAligned on every relayout.
constexpr int kGap = 4;

}  // namespace

DayMonthArea::DayMonthArea() {
  // Lets the children's clicks and changes reach OnChildEvent.
  SetReceivesChildEvents(true);
  GetGlobalSetting().AddObserver(this);
}

DayMonthArea::~DayMonthArea() { GetGlobalSetting().RemoveObserver(this); }

void DayMonthArea::Link(UIRiliCtrl* calendar, UIControl* dateLine, const Clock* clock) {
  calendar_ = calendar;
  dateLine_ = dateLine;
  clock_ = clock;
  if (calendar_) calendar_->AddListener(this, &DayMonthArea::OnCalendarEvent);
  UpdateNoteToggles();
}

DayCombox* DayMonthArea::Combo() {
  UIControl* c = FindById("iddaycombox");
  // The class name is checked before the cast, so a control with this id that is not a DayCombox
  // yields null.
  return c && std::string(c->ClassName()) == "DayCombox" ? static_cast<DayCombox*>(c) : nullptr;
}

void DayMonthArea::ShowMonth(int year, int month, int day) {
  year_ = year;
  month_ = month;
  day_ = day;
  if (DayCombox* combo = Combo()) combo->SetYearMonth(year, month);
  if (calendar_) calendar_->SetYearMonth(year, month, day);
}

void DayMonthArea::StepMonth(bool previous) {
  int year = year_, month = month_;
  if (previous) {
    // Going back from January 2024 gives month 0, which wraps to December 2023.
    if (--month < 1) {
      month = 12;
      --year;
    }
  } else if (++month > 12) {
    month = 1;
    ++year;
  }
  // The grid and the pickers cover 1900..2100; stepping stops at their ends.
  if (year < 1900 || year > 2100) return;
  // The day is clamped to the new month: 31 March stepping forward becomes 30 April.
  ShowMonth(year, month, std::min(day_, DaysInMonth(year, month)));
}

void DayMonthArea::GoToday() {
  if (!clock_) return;
  const TimeRecord now = clock_->Now();
  ShowMonth(now.year, now.month, now.day);
  // With the selection cleared, the date line shows today rather than the previously selected day.
  if (calendar_) calendar_->ClearSelection();
  ShowDateLine(now.year, now.month, now.day);
}

void DayMonthArea::ShowDateLine(int year, int month, int day) {
  if (!dateLine_) return;
  dateLine_->SetText(DateLineText(year, month, day));
  dateLine_->Invalidate(nullptr);
}

void DayMonthArea::UpdateNoteToggles() {
  const bool shown = GetGlobalSetting().shownote;
  if (UIControl* hide = FindById("id_shownote1")) hide->SetVisible(shown, true);
  if (UIControl* show = FindById("id_shownote2")) show->SetVisible(!shown, true);
  // Showing one toggle and hiding the other changes the row's contents, so the row is placed
  // again.
  Relayout();
}

void DayMonthArea::Relayout() {
  UIControl::Relayout();
  PlaceRowRightAligned(this, kGap);
}

bool DayMonthArea::OnChildEvent(const UIEvent& event) {
  if (event.name == "click") {
    if (event.id == "idtoday") {
      GoToday();
    } else if (event.id == "idbtnprv") {
      StepMonth(true);
    } else if (event.id == "idbtnnext") {
      StepMonth(false);
    } else if (event.id == "id_shownote1" || event.id == "id_shownote2") {
      // id_shownote2 is the toggle visible while notes are hidden, so clicking it turns them on.
      // The toggles are updated through OnSettingChanged, not here.
      GetGlobalSetting().SetShowNote(event.id == "id_shownote2");
    } else {
      return false;
    }
    return true;
  }
  if (event.name == "yearmonthchanged" && event.id == "iddaycombox") {
    if (DayCombox* combo = Combo()) {
      const int y = combo->Year(), m = combo->Month();
      // The current day is clamped the same way as in StepMonth.
      ShowMonth(y, m, std::min(day_, DaysInMonth(y, m)));
    }
    return true;
  }
  return false;
}

void DayMonthArea::OnCalendarEvent(void* self, const UIEvent& event) {
  auto* area = static_cast<DayMonthArea*>(self);
  if (event.name == "mousewheel") {
    // Turned away from the user (a positive delta) goes back in time.
    area->StepMonth(event.value1 > 0);
  } else if (event.name == "showmonth") {
    // The keyboard moved the selection into another month (value1 yyyymm,
    // value2 yyyymmdd): show it here, so the year/month box follows.
    area->ShowMonth(event.value1 / 100, event.value1 % 100, event.value2 % 100);
  } else if (event.name == "selectdaychanged" && area->calendar_) {
    const CivilDate selected = area->calendar_->SelectedDate();
    // A year of 0 is skipped, which leaves the date line unchanged.
    if (selected.year != 0) area->ShowDateLine(selected.year, selected.month, selected.day);
  }
}

void DayMonthArea::OnSettingChanged(const std::string& key) {
  // Other keys are ignored.
  if (key == "shownote") UpdateNoteToggles();
}

}  // namespace vr
