/*
 * Drives the date calculator page. Three stored dates, each shown on its own button, feed two
 * calculations; date_calc produces the texts, which go into result labels. Dates change through
 * the today buttons, or through a picker that writes back only while the window still lives.
 * Attach must come first, because without a clock the today buttons do nothing. Attach also fills
 * the direction box and subscribes to the global setting. A themeclr change recolours the frames
 * and rewrites any shown result in the new text colour.
 */
#include "pages/PageCalc.h"

#include <cstdio>

#include "app/theme/ApplyThemeColor.h"
#include "calendar/HolidayTable.h"
#include "pages/DateCalc.h"
#include "platform/Clock.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/UIWindowImp.h"
#include "ui/host/WindowPlacement.h"
#include "views/YearMonthDayDlg.h"

namespace vr {
namespace {

// Indexed by Field: Start, End and OffsetStart take the first, second and third name in each of
// these arrays.
constexpr const char* kDateButtons[] = {"idcalc_date1", "idcalc_date2", "idcalc_date3"};
constexpr const char* kTodayButtons[] = {"idcalc_today1", "idcalc_today2", "idcalc_today3"};
// Every framed control, including a fourth date and today pair that no Field reaches.
constexpr const char* kFramed[] = {"idcalc_date1", "idcalc_today1", "idcalc_today2",
                                   "idcalc_date2", "idcalc_date3",  "idcalc_today3",
                                   "idcalc_date4", "idcalc_today4"};
constexpr int kHeadHeight = 36;
constexpr int kContextWidth = 623;
constexpr int kContextHeight = 362;

// Field's values are 0, 1 and 2, matching dates_ and the button arrays.
int IndexOf(PageCalc::Field field) { return static_cast<int>(field); }

std::string ButtonText(const CivilDate& d) {
  char buf[32];
  // For example, 2024-3-5 reads 2024/03/05; 32 bytes hold any int year with the month and day.
  std::snprintf(buf, sizeof buf, "%d/%02d/%02d", d.year, d.month, d.day);
  return buf;
}

}  // namespace

PageCalc::~PageCalc() {
  // Unsubscribes only when Attach subscribed.
  if (observing_) GetGlobalSetting().RemoveObserver(this);
}

void PageCalc::Attach(const Clock& clock, const HolidayTable* schedule) {
  // A second Attach is ignored, so the observer is added only once.
  if (clock_) return;
  clock_ = &clock;
  schedule_ = schedule;
  if (auto* combo = dynamic_cast<UIComboBox*>(FindById("idcalc_cbnext"))) {
    combo->ClearItems();
    combo->AddItem("往前");
    combo->AddItem("后退");
    combo->SetCurSel(0);
  }
  // Runs after clock_ is set; otherwise SetToday would return without setting a date.
  for (Field field : {Field::Start, Field::End, Field::OffsetStart}) SetToday(field);
  GetGlobalSetting().AddObserver(this);
  observing_ = true;
  // The current scheme is applied now; the observer only reports later changes by key.
  ApplyTheme(GetGlobalSetting().themeclr);
}

// --- Dates -------------------------------------------------------------------------------

void PageCalc::SetDate(Field field, const CivilDate& date) {
  // The date is stored even when its button is missing; the button only displays it.
  dates_[IndexOf(field)] = date;
  if (UIControl* button = FindById(kDateButtons[IndexOf(field)])) button->SetText(ButtonText(date));
}

CivilDate PageCalc::Date(Field field) const { return dates_[IndexOf(field)]; }

void PageCalc::SetToday(Field field) {
  if (!clock_) return;
  // The clock is read once, so the year, month and day all come from the same moment.
  const TimeRecord now = clock_->Now();
  SetDate(field, CivilDate{now.year, now.month, now.day});
}

void PageCalc::OpenPicker(Field field) {
  UIControl* button = FindById(kDateButtons[IndexOf(field)]);
  // The picker needs the hosting window, so a page not yet inside one opens nothing.
  auto* window = dynamic_cast<UIWindowImp*>(Host());
  if (!button || !window) return;
  auto* picker = new YearMonthDayDlg(window->System());
  // The page lives as long as its window's tree.
  std::weak_ptr<int> alive = window->AliveToken();
  // The picker starts on the field's date, placed by the button's screen rectangle. The alive
  // token guards the callback, which may run after the window has gone.
  picker->Open(Date(field), ScreenRectOf(*button), window,
               [this, alive, field](const CivilDate& d) {
                 if (!alive.expired()) SetDate(field, d);
               });
  picker->Release();  // an open picker keeps itself
}

// --- Results -----------------------------------------------------------------------------

void PageCalc::SetResult(const char* id, const std::string& text, const char* font) {
  // A missing label drops the text. white_ picks one of two text colours.
  if (UIControl* label = FindById(id))
    label->SetHighlightText(text, font, white_ ? "#ffffffff" : "#ff60656f");
}

bool PageCalc::HasResult(const char* id) const {
  const UIControl* label = const_cast<PageCalc*>(this)->FindById(id);
  // The test only looks for a '<' anywhere in the label's text, so a label whose starting text has
  // none counts as showing no result.
  return label && label->Text().find('<') != std::string::npos;
}

void PageCalc::ComputeDifference() {
  const CivilDate from = Date(Field::Start), to = Date(Field::End);
  SetResult("idcalc_result1", date_calc::DifferenceText(from, to), "16");
  // Uses the schedule passed to Attach, or otherwise the process-wide Holidays() as it is at each
  // press.
  const date_calc::WorkingDays working(schedule_ ? *schedule_ : Holidays());
  SetResult("idcalc_workdays", working.CountText(from, to), "14");
}

void PageCalc::ComputeOffset() {
  const auto* edit = dynamic_cast<UIEditCtrl*>(FindById("idcalc_edit_day"));
  const auto* combo = dynamic_cast<UIComboBox*>(FindById("idcalc_cbnext"));
  // A missing edit control parses as an empty text.
  const std::optional<int64_t> count =
      date_calc::ParseDayCount(edit ? edit->EditText() : std::string());
  if (!count) {  // no date lies that far from any other: echoing it would help nobody
    SetResult("idcalc_result2", date_calc::TooLargeCountText(), "16");
    return;
  }
  const int64_t days = *count;
  // A missing direction box counts as 往前, which is item 0 as filled in Attach.
  const bool forward = !combo || combo->GetCurSel() == 0;
  const std::string direction = forward ? "往前" : "后退";
  const CivilDate start = Date(Field::OffsetStart);
  const auto* byWorkingDays = dynamic_cast<UICheckBox*>(FindById("idcalc_workday"));
  // Working days take precedence. The calendar-day path below runs only when the box is missing or
  // unchecked.
  if (byWorkingDays && byWorkingDays->IsChecked()) {
    const date_calc::WorkingDays working(schedule_ ? *schedule_ : Holidays());
    SetResult(
        "idcalc_result2",
        date_calc::WorkingOffsetText(start, direction, days, working.Offset(start, days, forward)),
        "16");
    return;
  }
  // Going back is a negative offset: 10 days 后退 from 2024/01/15 asks OffsetDate for -10.
  SetResult("idcalc_result2",
            date_calc::OffsetText(start, direction, days,
                                  date_calc::OffsetDate(start, forward ? days : -days)),
            "16");
}

// --- Look --------------------------------------------------------------------------------

void PageCalc::ApplyTheme(bool white) {
  // Stored first, so the results recomputed below take the new colour.
  white_ = white;
  // A shown result is written again in the new text colour.
  if (HasResult("idcalc_result1")) ComputeDifference();
  if (HasResult("idcalc_result2")) ComputeOffset();
  for (const char* id : kFramed) {
    if (UIControl* c = FindById(id))
      c->SetAttribute("back", white ? "clr:clr=#04ffffff|border=#ffd8e6f0|round=4"
                                    : "clr:clr=#04ffffff|border=#ff60656f|round=4");
  }
  if (UIControl* edit = FindById("idcalc_edit_day"))
    edit->SetAttribute("clrhint", white ? "#99ffffff" : "#ff9aa0aa");
  // The shared theme helper then handles the rest of the page, and the full invalidate repaints
  // it.
  ApplyThemeColor(this, white);
  Invalidate(nullptr);
}

void PageCalc::OnSettingChanged(const std::string& key) {
  // Any other key leaves the page as it is.
  if (key == "themeclr") ApplyTheme(GetGlobalSetting().themeclr);
}

// --- Events and layout -------------------------------------------------------------------

bool PageCalc::OnChildEvent(const UIEvent& event) {
  // Events other than clicks go straight to the base.
  if (event.name != "click") return UIControl::OnChildEvent(event);
  // Each pass checks one field's date button and then its today button, so the ids in both arrays
  // must stay distinct.
  for (Field field : {Field::Start, Field::End, Field::OffsetStart}) {
    if (event.id == kDateButtons[IndexOf(field)]) {
      OpenPicker(field);
      return true;
    }
    if (event.id == kTodayButtons[IndexOf(field)]) {
      SetToday(field);
      return true;
    }
  }
  if (event.id == "btncalc_calc1") {
    ComputeDifference();
  } else if (event.id == "btncalc_calc2") {
    ComputeOffset();
  } else {
    return UIControl::OnChildEvent(event);
  }
  return true;
}

// Places controls by id and skips any that are missing. For example, an 800 by 500 page puts the
// content at 78, 50.
void PageCalc::Layout(int w, int h) {
  const auto place = [this](const char* id, int x, int y, int cw, int ch) {
    if (UIControl* c = FindById(id)) c->SetPos(x, y, cw, ch);
  };
  place("pagehead", 0, 0, w, kHeadHeight);
  place("idclosecalc", w - 30, 8, 20, 20);
  // Inset by one pixel at each side, at the bottom and below the head bar.
  place("idCalcBkgnd", 1, kHeadHeight + 1, w - 2, h - kHeadHeight - 2);
  // Centred below the head bar: 643 and 399 are the content's size with its margins.
  place("idCalcContext", (w - 643) / 2, (h - 399) / 2, kContextWidth, kContextHeight);
}

void PageCalc::OnPosChanged() {
  // The base runs first, then the children are placed for the new size.
  UIControl::OnPosChanged();
  Layout(Width(), Height());
}

}  // namespace vr
