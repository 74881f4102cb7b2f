/*
 * The month grid control: a header of weekday names over a fixed pool of day cells, filled for one
 * shown month from the calendar engine, the settings and the records. Fill works out the month's
 * shape, indexes the records from the first to the last shown date once in marks_, and hands each
 * visible cell its day, its records and its colour rules; it runs again on each settings or
 * records change the control observes. The selection is kept as a date in selected_ rather than as
 * a cell, so it survives refills. Clicks, keys and the context menu move it, fire events to the
 * page and drive the optional presenter and actions. The settings and records objects are held by
 * reference and must outlive the control, whose destructor detaches its observers.
 */
#include "views/UIRiliCtrl.h"

#include "calendar/DayInfo.h"
#include "calendar/LunarCalendar.h"
#include "platform/Clock.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowTypes.h"
#include "records/NoteMgr.h"
#include "ui/core/AccessHooks.h"
#include "ui/core/IUIContainer.h"
#include "ui/core/UIContainer.h"
#include "ui/core/UIMessages.h"
#include "ui/host/UIWindowImp.h"
#include "ui/menu/MenuLoader.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"
#include "views/DayDetailPresenter.h"
#include "views/DaySpokenName.h"
#include "views/MonthLayout.h"
#include "views/RecordFailure.h"
#include "views/RiliCtrlActions.h"
#include "views/RiliLook.h"
#include "views/UIRiliGrid.h"
#include "views/UIRiliHead.h"

namespace vr {
namespace {

constexpr const char* kMenuDocument = "xml\\notemenu.xml";
constexpr const char* kCheckImage = "img\\btn\\check.png";

// Items of the menu document.
enum MenuItem : int {
  kAddNote = 1,
  kShowLeave = 11,
  kShowOvertime = 12,
  kSetLeave = 13,
  kSetOvertime = 14,
  kClearLeaveOvertime = 15,
  kShowClockIn = 21,
  kSetClockIn = 22,
  kClearClockIn = 23,
};

// The item that carries the check mark while the day has the flag.
constexpr struct {
  // Read by the menu callback, which checks the set-item of each flag the day already carries.
  int item;
  int flag;
} kCheckedItems[] = {
    {kSetLeave, kFlagLeave}, {kSetOvertime, kFlagOvertime}, {kSetClockIn, kFlagClockIn}};

// Upper bound for SetYearMonth; keyboard moves stop much earlier, at kLastNavigableYear.
constexpr int kMaxYear = 9999;

// The years the month navigation covers; the keyboard stops at their ends.
constexpr int kFirstNavigableYear = 1900;
constexpr int kLastNavigableYear = 2100;

CivilDate AddDays(CivilDate date, int days) {
  // Steps one day at a time through the calendar engine, so month and year ends come out right;
  // the keys move by a row of days at most.
  for (; days > 0; --days) NextDay(date.year, date.month, date.day);
  for (; days < 0; ++days) PrevDay(date.year, date.month, date.day);
  return date;
}

// The same day `months` months on, or the month's last day where it is shorter.
CivilDate AddMonths(const CivilDate& date, int months) {
  // Counts months from year 0. Example: 2024-01-31 minus one month gives index 24288 - 1 = 24287,
  // that is year 2023, month 12, day 31; plus one month gives 24289, February 2024, with the day
  // clamped to 29.
  const int index = date.year * 12 + (date.month - 1) + months;
  const int year = index / 12, month = index % 12 + 1;
  return CivilDate{year, month, std::min(date.day, DaysInMonth(year, month))};
}

const Clock& ProcessClock() {
  // A function-local static, made on first use and shared by every control built with the default
  // constructor.
  static const SystemClock clock;
  return clock;
}

}  // namespace

// Uses the process-wide settings and records and the system clock; the other constructor lets a
// caller supply them.
UIRiliCtrl::UIRiliCtrl() : UIRiliCtrl(GetGlobalSetting(), GlobalNoteMgr(), ProcessClock()) {}

UIRiliCtrl::UIRiliCtrl(GlobalSetting& settings, NoteMgr& records, const Clock& clock)
    : settings_(settings), records_(records), clock_(&clock) {
  // Focusable, so key messages reach OnKey.
  SetFlagB(kFlagFocusable, true);
  head_ = new UIRiliHead();
  AddChild(head_);
  cellArea_ = new UIControl();
  AddChild(cellArea_);
  // All kCellCount cells live as long as the control; a fill shows only the first rows times
  // columns of them.
  for (UIRiliGrid*& cell : cells_) {
    cell = new UIRiliGrid(this);
    cell->SetVisible(false, true);  // no cell shows a date before the first fill
    cellArea_->AddChild(cell);
  }
  // The header shows weekday names before any month is set.
  RefreshHead();
  // The destructor undoes these three registrations.
  settings_.AddObserver(this);
  records_.AddNoteObserver(this);
  records_.AddBirthObserver(this);
}

UIRiliCtrl::~UIRiliCtrl() {
  settings_.RemoveObserver(this);
  records_.RemoveNoteObserver(this);
  records_.RemoveBirthObserver(this);
}

// --- The shown month ---------------------------------------------------------------

void UIRiliCtrl::SetYearMonth(int year, int month, int day) {
  // A year or month out of range is ignored and the current month stays shown; the day is stored
  // as given and clamped only where KeyOrigin uses it.
  if (year < 1 || year > kMaxYear || month < 1 || month > 12) return;
  shown_ = CivilDate{year, month, day};
  Fill();
}

void UIRiliCtrl::Refresh() { Fill(); }

void UIRiliCtrl::RefreshHead() {
  head_->Refresh(EffectiveFirstDayOfWeek(settings_.firstdayofweek), settings_.engweek,
                 settings_.weekred, settings_.themeclr);
}

void UIRiliCtrl::Fill() {
  RefreshHead();
  if (shown_.year == 0) return;  // nothing shown yet
  const int year = shown_.year;
  const int month = shown_.month;
  const int days = DaysInMonth(year, month);
  // The weekday of the 1st and the first day of the week decide how many earlier days lead the
  // first row and how many rows show.
  const MonthShape shape = ShapeOfMonth(WeekDay(year, month, 1), days, head_->FirstDayOfWeek());
  // Only a change in the row count needs a relayout; otherwise the cells keep their places.
  const bool rowsChanged = shape.rows != rows_;
  rows_ = shape.rows;
  const int shownCells = rows_ * kRiliColumns;

  int y = year, m = month, d = 1;
  // Walks back to the first shown date: with 3 leading days before March 1st it ends on the
  // third-last day of February.
  for (int i = 0; i < shape.leading; ++i) PrevDay(y, m, d);
  const CivilDate first{y, m, d};
  CivilDate last{year, month, days};
  // last moves past any trailing days of the next month, so the record index covers every visible
  // cell.
  for (int i = shape.leading + days; i < shownCells; ++i) NextDay(last.year, last.month, last.day);

  const TimeRecord now = clock_->Now();
  // Today is read on each fill, so a refill after midnight moves the today mark.
  today_ = CivilDate{now.year, now.month, now.day};
  // Must run before the cells are filled, because For reads the index built here.
  marks_.Collect(records_, DateKey(first.year, first.month, first.day),
                 DateKey(last.year, last.month, last.day));
  const RiliTextRules rules{settings_.themeclr, settings_.weekred, settings_.jiered};

  for (int i = 0; i < kCellCount; ++i) {
    UIRiliGrid* cell = cells_[i];
    const bool visible = i < shownCells;
    // Cells past rows times columns are hidden; y, m and d advance only for visible cells.
    cell->SetVisible(visible, true);
    if (!visible) continue;
    cell->SetMode(settings_.shownote, settings_.showlunar);
    DayInfo info{};
    BuildDayInfo(y, m, d, info);
    const CivilDate date{y, m, d};
    // Only the shown month's days count as in the month; the others are dimmed by the out-of-month
    // alpha.
    cell->Fill(info, marks_.For(info), rules, y == year && m == month, date == today_);
    // The selection is applied again by date, so it survives a refill and can also mark a
    // neighbouring month's cell.
    cell->SetSelected(date == selected_);
    NextDay(y, m, d);
  }
  if (rowsChanged) Relayout();
  Invalidate(nullptr);
}

// --- Selection ------------------------------------------------------------------------

void UIRiliCtrl::ClearSelection() {
  // A date with year 0 means no selection; KeyOrigin then falls back to the shown month.
  selected_ = CivilDate{};
  for (UIRiliGrid* cell : cells_) cell->SetSelected(false);
}

void UIRiliCtrl::SelectDate(int year, int month, int day) {
  // Selects by date among the cells' current dates and fires no event; a date that shows twice
  // marks both cells, and a date with no match leaves nothing selected.
  selected_ = CivilDate{};
  for (UIRiliGrid* cell : cells_) {
    const CivilDate date = cell->Date();
    const bool match = date.year == year && date.month == month && date.day == day;
    cell->SetSelected(match);
    if (match) selected_ = date;
  }
}

void UIRiliCtrl::SetPartBackgrounds(const std::string& head, const std::string& cells) {
  head_->SetAttribute("back", head);
  cellArea_->SetAttribute("back", cells);
}

// Unlike a keyboard move, a click opens the day detail whenever a presenter is installed.
void UIRiliCtrl::OnCellClicked(UIRiliGrid* cell) {
  UIRefHold<UIRiliCtrl> self(this);  // a listener may take the page down
  for (UIRiliGrid* other : cells_) {
    if (other != cell) other->SetSelected(false);
  }
  const CivilDate date = cell->Date();
  selected_ = date;
  cell->SetSelected(true);
  FireEvent("selectdaychanged", cell->Serial(), DateKey(date.year, date.month, date.day));
  if (presenter_) presenter_->ShowDay(date.year, date.month, date.day);
  // Arrows go on from the clicked day.
  if (Host() && Host()->GetFocusId() != Serial()) RequestFocus();
}

std::string UIRiliCtrl::SpokenName(const UIRiliGrid& cell) const {
  const CivilDate date = cell.Date();
  DayInfo info{};
  BuildDayInfo(date.year, date.month, date.day, info);
  // Uses the records indexed by the last fill, so the spoken name matches what the cell shows.
  return DaySpokenName(info, marks_.For(info), date == today_);
}

// --- Keyboard --------------------------------------------------------------------------

UIRiliGrid* UIRiliCtrl::SelectedCell() const {
  if (selected_.year == 0) return nullptr;
  for (UIRiliGrid* cell : cells_) {
    if (!cell->IsVisibleSelf() || !(cell->Date() == selected_)) continue;
    // The selected day may also show as a neighbour month's leading or trailing day.
    if (cell->InMonth()) return cell;
  }
  // The fallback for a date that shows only as a neighbouring month's day.
  for (UIRiliGrid* cell : cells_)
    if (cell->IsVisibleSelf() && cell->Date() == selected_) return cell;
  return nullptr;
}

CivilDate UIRiliCtrl::KeyOrigin() const {
  // Order of choice: the selection, else the shown day clamped into its month (day 31 in a 30-day
  // month gives 30, day 0 gives 1), else an empty date.
  if (selected_.year != 0) return selected_;
  if (shown_.year == 0) return CivilDate{};
  return CivilDate{shown_.year, shown_.month,
                   std::clamp(shown_.day, 1, DaysInMonth(shown_.year, shown_.month))};
}

void UIRiliCtrl::MoveSelection(const CivilDate& date) {
  // Dates outside 1900..2100 are dropped, so the keys stop at those ends without moving.
  if (date.year < kFirstNavigableYear || date.year > kLastNavigableYear) return;
  UIRefHold<UIRiliCtrl> self(this);  // a listener may take the page down
  if (date.year != shown_.year || date.month != shown_.month) {
    // The page is offered the change of month first, with yyyymm and the date key; the check after
    // it avoids a second fill when the listener has already set the month.
    FireEvent("showmonth", date.year * 100 + date.month, DateKey(date.year, date.month, date.day));
    if (date.year != shown_.year || date.month != shown_.month)
      SetYearMonth(date.year, date.month, date.day);
  }
  UIRiliGrid* target = nullptr;
  for (UIRiliGrid* cell : cells_) {
    if (cell->IsVisibleSelf() && cell->InMonth() && cell->Date() == date) target = cell;
  }
  // Without an in-month cell for the date, the month change did not take effect, and the selection
  // is left as it was.
  if (!target) return;
  // The detail, when open, follows the selection; it does not open by itself.
  const bool detailShown = presenter_ && presenter_->IsDayShown();
  // The focus mark leaves its old place (the whole grid before any selection).
  const UIRect oldMark = FocusMarkRect();
  Invalidate(&oldMark);
  for (UIRiliGrid* other : cells_) {
    if (other != target) other->SetSelected(false);
  }
  selected_ = date;
  target->SetSelected(true);
  FireEvent("selectdaychanged", target->Serial(), DateKey(date.year, date.month, date.day));
  // Accessibility hears of the new active cell only while this control has the focus.
  if (auto tell = GetAccessHooks().activeChild; tell && Host() && Host()->GetFocusId() == Serial())
    tell(this, target);
  if (detailShown && presenter_) presenter_->ShowDay(date.year, date.month, date.day);
}

bool UIRiliCtrl::OnKey(int key) {
  const CivilDate from = KeyOrigin();
  // With nothing shown and nothing selected, keys are passed on.
  if (from.year == 0) return false;
  const auto* container = dynamic_cast<const UIContainer*>(Host());
  const uint32_t mods = container ? container->HeldModifiers() : 0;
  // Key combinations with Ctrl or Alt are left to others.
  if (mods & (winmod::kControl | winmod::kAlt)) return false;
  switch (key) {
    case vk::kLeft:
      MoveSelection(AddDays(from, -1));
      return true;
    case vk::kRight:
      MoveSelection(AddDays(from, 1));
      return true;
    case vk::kUp:
      // Up and down move by one row, a number of days equal to the column count.
      MoveSelection(AddDays(from, -kRiliColumns));
      return true;
    case vk::kDown:
      MoveSelection(AddDays(from, kRiliColumns));
      return true;
    case vk::kPrior:
      MoveSelection(AddMonths(from, -1));
      return true;
    case vk::kNext:
      MoveSelection(AddMonths(from, 1));
      return true;
    case vk::kHome:
      MoveSelection(CivilDate{from.year, from.month, 1});
      return true;
    case vk::kEnd:
      MoveSelection(CivilDate{from.year, from.month, DaysInMonth(from.year, from.month)});
      return true;
    case 'T': {
      const TimeRecord now = clock_->Now();
      MoveSelection(CivilDate{now.year, now.month, now.day});
      return true;
    }
    case vk::kReturn:
      // Enter with no selection first selects the origin day, then opens its detail.
      if (selected_.year == 0) MoveSelection(from);
      if (presenter_ && selected_.year != 0)
        presenter_->ShowDay(selected_.year, selected_.month, selected_.day);
      return true;
    case vk::kEscape:
      // Escape is consumed only when it closes an open detail; otherwise it passes on.
      if (!presenter_ || !presenter_->IsDayShown()) return false;
      presenter_->HideDay();
      return true;
    default:
      break;
  }
  // The menu key, or Shift with kF1 + 9, opens the context menu for the selected day, selecting
  // the origin day first if needed.
  const bool menuKey = key == vk::kApps || (key == vk::kF1 + 9 && (mods & winmod::kShift));
  if (!menuKey) return false;
  if (selected_.year == 0) MoveSelection(from);
  if (UIRiliGrid* cell = SelectedCell()) {
    UIRect r;
    cell->WindowRect(&r);
    // The menu opens at the centre of the selected cell's window rectangle.
    OnCellMenu(cell, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  return true;
}

UIControl* UIRiliCtrl::AccessibleActiveChild() const { return SelectedCell(); }

UIRect UIRiliCtrl::FocusMarkRect() const {
  const UIRiliGrid* cell = SelectedCell();
  if (!cell) return UIControl::FocusMarkRect();
  UIRect own;
  WindowRect(&own);
  UIRect r;
  cell->WindowRect(&r);
  // Made relative to this control by taking the control's own window origin off the cell's
  // rectangle.
  return r.Offset(-own.left, -own.top);
}

// --- Context menu -----------------------------------------------------------------------

void UIRiliCtrl::OnCellMenu(UIRiliGrid* cell, int x, int y) {
  auto* window = dynamic_cast<UIWindowImp*>(Host());
  if (!window) return;  // offscreen hosts show no pop-ups
  const CivilDate date = cell->Date();
  MenuLoader menu;
  // Runs while the menu is built and reads the day's flags at that moment; it captures this, which
  // the hold below keeps alive.
  menu.SetCallback([this, date](SkinMenu& m) {
    for (const auto& checked : kCheckedItems) {
      if (!records_.FindFlag(DateKey(date.year, date.month, date.day), checked.flag)) continue;
      if (SkinMenuItem* item = m.FindById(checked.item)) item->image = kCheckImage;
      m.CheckItem(checked.item, true);
    }
  });
  // The menu runs a nested loop; keep this control alive until it returns.
  UIRefHold<UIRiliCtrl> self(this);
  const UIPoint at = Host()->ClientToScreen(UIPoint{x, y});
  const int id = menu.TrackSkinMenu(window, at.x, at.y, kMenuDocument);
  // A positive id is a chosen item; it runs only if the control still has a host once the nested
  // loop returns.
  if (id > 0 && Host()) RunMenuCommand(id, date);
}

void UIRiliCtrl::RunMenuCommand(int id, const CivilDate& date) {
  const int32_t key = DateKey(date.year, date.month, date.day);
  switch (id) {
    case kAddNote:
      if (actions_) actions_->AddNote(date.year, date.month, date.day);
      break;
    case kShowLeave:
      if (actions_) actions_->ShowFlags(kFlagLeave, date.year, date.month);
      break;
    case kShowOvertime:
      if (actions_) actions_->ShowFlags(kFlagOvertime, date.year, date.month);
      break;
    case kShowClockIn:
      if (actions_) actions_->ShowFlags(kFlagClockIn, date.year, date.month);
      break;
    // Leave and overtime exclude each other on a day; clock-in stands alone.
    case kSetLeave:
      // Overtime is cleared before leave is set, so a refused clear ends the command before the
      // day could carry both.
      WriteFlags(key, {{kFlagOvertime, false}, {kFlagLeave, true}});
      break;
    case kSetOvertime:
      WriteFlags(key, {{kFlagLeave, false}, {kFlagOvertime, true}});
      break;
    case kClearLeaveOvertime:
      WriteFlags(key, {{kFlagLeave, false}, {kFlagOvertime, false}});
      break;
    case kSetClockIn:
      WriteFlags(key, {{kFlagClockIn, true}});
      break;
    case kClearClockIn:
      WriteFlags(key, {{kFlagClockIn, false}});
      break;
    default:
      break;
  }
}

void UIRiliCtrl::WriteFlags(int32_t key, std::initializer_list<FlagWrite> writes) {
  for (const FlagWrite& w : writes) {
    // Flags are a set: one the day has already (or lacks already) needs no write.
    if ((records_.FindFlag(key, w.flag) != nullptr) == w.on) continue;
    // A true result from the manager goes on to the next write.
    if (w.on ? records_.AddFlag(key, w.flag) : records_.DeleteFlag(key, w.flag)) continue;
    // Refused by the database: the user hears of it as from the pages, the
    // grid keeps showing what is stored, and the rest of the command is
    // dropped so that leave and overtime never end up on one day.
    TellRecordFailure(dynamic_cast<UIWindowImp*>(Host()), records_,
                      w.on ? RecordAction::kSave : RecordAction::kDelete);
    return;
  }
}

// --- UIControl ----------------------------------------------------------------------------

bool UIRiliCtrl::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  if (msg == uimsg::kMouseWheel) {
    // The signed delta sits in the high word of wparam.
    FireEvent("mousewheel", static_cast<int16_t>((wparam >> 16) & 0xFFFF));
    return true;
  }
  if (msg == uimsg::kKeyDown) {
    const bool took = OnKey(static_cast<int>(wparam));
    // Marks the key handled only when OnKey used it; otherwise the false return passes it up.
    SetHandled(took);
    return took;
  }
  if (msg == uimsg::kSetFocus || msg == uimsg::kKillFocus) {
    // Only the current cell carries the focus mark: repaint just that.
    SetHandled(true);
    const UIRect mark = FocusMarkRect();
    Invalidate(&mark);
    return true;
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

void UIRiliCtrl::Relayout() {
  const int width = Width();
  // A control shorter than its header gives the cell area a height of 0 rather than a negative
  // one.
  const int areaHeight = std::max(Height() - kRiliHeadHeight, 0);
  head_->SetPos(0, 0, width, kRiliHeadHeight);
  cellArea_->SetPos(0, kRiliHeadHeight, width, areaHeight);
  // Before the first fill the cells are hidden; any row count places them.
  const int rows = rows_ > 0 ? rows_ : 6;
  for (int i = 0; i < kCellCount; ++i) {
    // Cell i sits at row i / columns and column i % columns; hidden cells past the shown rows are
    // placed as well.
    const UIRect r = RiliCellRect(i / kRiliColumns, i % kRiliColumns, rows, width, areaHeight);
    cells_[i]->SetPos(r.left, r.top, r.Width(), r.Height());
  }
  Invalidate(nullptr);
}

void UIRiliCtrl::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  // No lines are drawn before the first fill (rows_ 0) or with showline off.
  if (!settings_.showline || rows_ == 0) return;
  // One path, so the crossings are not covered twice.
  cairo_t* cr = g.Cairo();
  // Lines go only between rows and between columns, rows_ - 1 and columns - 1 of them; the outer
  // edges get none.
  for (int row = 0; row + 1 < rows_; ++row) {
    AddDeviceLine(cr, 0, RiliRowLineY(row, rows_, Height()), Width(), 1);
  }
  for (int column = 0; column + 1 < kRiliColumns; ++column) {
    AddDeviceLine(cr, RiliColumnLineX(column, Width()), kRiliHeadHeight, 1,
                  Height() - kRiliHeadHeight);
  }
  // A single fill paints every line rectangle added above.
  SetSourceArgb(cr, PaletteFor(settings_.themeclr).gridLine);
  cairo_fill(cr);
}

// --- Observers -------------------------------------------------------------------------------

void UIRiliCtrl::OnSettingChanged(const std::string& key) {
  if (key == "showline") {
    // Whether lines show matters only to Paint, so a repaint is enough.
    Invalidate(nullptr);
  } else if (key == "engweek" || key == "weekred" || key == "firstdayofweek" || key == "themeclr" ||
             key == "jiered" || key == "showlunar" || key == "holidayregion") {
    Fill();  // refreshes the header first
  } else if (key == "backalpha") {
    // Only the header depends on backalpha.
    RefreshHead();
  }
}

bool UIRiliCtrl::OnNoteChanged(const NoteData*, RecordChange) {
  // Any note change may add or remove marks on any shown day, so the whole month is filled again.
  Fill();
  return true;
}

// One refill for a whole import instead of one per record.
void UIRiliCtrl::OnNotesAdded(const std::vector<const NoteData*>&) { Fill(); }
void UIRiliCtrl::OnNotesChanged(const std::vector<const NoteData*>&, RecordChange) { Fill(); }

bool UIRiliCtrl::OnFlagChanged(const FlagData*, RecordChange) {
  // Flag changes also come from the menu's WriteFlags; the refill shows what is stored.
  Fill();
  return true;
}

bool UIRiliCtrl::OnBirthdayChanged(const BirthdayData*, RecordChange) {
  // A birthday repeats on dates across every shown month, so any change refills the whole month.
  Fill();
  return true;
}

void UIRiliCtrl::OnBirthdaysAdded(const std::vector<const BirthdayData*>&) { Fill(); }
void UIRiliCtrl::OnBirthdaysChanged(const std::vector<const BirthdayData*>&, RecordChange) {
  Fill();
}

}  // namespace vr
