#include "views/UIRiliCtrl.h"

#include "calendar/DayInfo.h"
#include "calendar/LunarCalendar.h"
#include "platform/Clock.h"
#include "records/NoteMgr.h"
#include "ui/core/IUIContainer.h"
#include "ui/core/UIMessages.h"
#include "ui/host/UIWindowImp.h"
#include "ui/menu/MenuLoader.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"
#include "views/DayDetailPresenter.h"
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
  int item;
  int flag;
} kCheckedItems[] = {
    {kSetLeave, kFlagLeave}, {kSetOvertime, kFlagOvertime}, {kSetClockIn, kFlagClockIn}};

constexpr int kMaxYear = 9999;

const Clock& ProcessClock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace

UIRiliCtrl::UIRiliCtrl() : UIRiliCtrl(GetGlobalSetting(), GlobalNoteMgr(), ProcessClock()) {}

UIRiliCtrl::UIRiliCtrl(GlobalSetting& settings, NoteMgr& records, const Clock& clock)
    : settings_(settings), records_(records), clock_(&clock) {
  head_ = new UIRiliHead();
  AddChild(head_);
  cellArea_ = new UIControl();
  AddChild(cellArea_);
  for (UIRiliGrid*& cell : cells_) {
    cell = new UIRiliGrid(this);
    cell->SetVisible(false, true);  // no cell shows a date before the first fill
    cellArea_->AddChild(cell);
  }
  RefreshHead();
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
  const MonthShape shape = ShapeOfMonth(WeekDay(year, month, 1), days, head_->FirstDayOfWeek());
  const bool rowsChanged = shape.rows != rows_;
  rows_ = shape.rows;
  const int shownCells = rows_ * kRiliColumns;

  int y = year, m = month, d = 1;
  for (int i = 0; i < shape.leading; ++i) PrevDay(y, m, d);
  const CivilDate first{y, m, d};
  CivilDate last{year, month, days};
  for (int i = shape.leading + days; i < shownCells; ++i) NextDay(last.year, last.month, last.day);

  const TimeRecord now = clock_->Now();
  today_ = CivilDate{now.year, now.month, now.day};
  marks_.Collect(records_, DateKey(first.year, first.month, first.day),
                 DateKey(last.year, last.month, last.day));
  const RiliTextRules rules{settings_.themeclr, settings_.weekred, settings_.jiered};

  for (int i = 0; i < kCellCount; ++i) {
    UIRiliGrid* cell = cells_[i];
    const bool visible = i < shownCells;
    cell->SetVisible(visible, true);
    if (!visible) continue;
    cell->SetMode(settings_.shownote, settings_.showlunar);
    DayInfo info{};
    BuildDayInfo(y, m, d, info);
    const CivilDate date{y, m, d};
    cell->Fill(info, marks_.For(info), rules, y == year && m == month, date == today_);
    cell->SetSelected(date == selected_);
    NextDay(y, m, d);
  }
  if (rowsChanged) Relayout();
  Invalidate(nullptr);
}

// --- Selection ------------------------------------------------------------------------

void UIRiliCtrl::ClearSelection() {
  selected_ = CivilDate{};
  for (UIRiliGrid* cell : cells_) cell->SetSelected(false);
}

void UIRiliCtrl::SelectDate(int year, int month, int day) {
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
}

// --- Context menu -----------------------------------------------------------------------

void UIRiliCtrl::OnCellMenu(UIRiliGrid* cell, int x, int y) {
  auto* window = dynamic_cast<UIWindowImp*>(Host());
  if (!window) return;  // offscreen hosts show no pop-ups
  const CivilDate date = cell->Date();
  MenuLoader menu;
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
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

void UIRiliCtrl::Relayout() {
  const int width = Width();
  const int areaHeight = std::max(Height() - kRiliHeadHeight, 0);
  head_->SetPos(0, 0, width, kRiliHeadHeight);
  cellArea_->SetPos(0, kRiliHeadHeight, width, areaHeight);
  // Before the first fill the cells are hidden; any row count places them.
  const int rows = rows_ > 0 ? rows_ : 6;
  for (int i = 0; i < kCellCount; ++i) {
    const UIRect r = RiliCellRect(i / kRiliColumns, i % kRiliColumns, rows, width, areaHeight);
    cells_[i]->SetPos(r.left, r.top, r.Width(), r.Height());
  }
  Invalidate(nullptr);
}

void UIRiliCtrl::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  if (!settings_.showline || rows_ == 0) return;
  // One path, so the crossings are not covered twice.
  cairo_t* cr = g.Cairo();
  for (int row = 0; row + 1 < rows_; ++row) {
    AddDeviceLine(cr, 0, RiliRowLineY(row, rows_, Height()), Width(), 1);
  }
  for (int column = 0; column + 1 < kRiliColumns; ++column) {
    AddDeviceLine(cr, RiliColumnLineX(column, Width()), kRiliHeadHeight, 1,
                  Height() - kRiliHeadHeight);
  }
  SetSourceArgb(cr, PaletteFor(settings_.themeclr).gridLine);
  cairo_fill(cr);
}

// --- Observers -------------------------------------------------------------------------------

void UIRiliCtrl::OnSettingChanged(const std::string& key) {
  if (key == "showline") {
    Invalidate(nullptr);
  } else if (key == "engweek" || key == "weekred" || key == "firstdayofweek" || key == "themeclr" ||
             key == "jiered" || key == "showlunar" || key == "holidayregion") {
    Fill();  // refreshes the header first
  } else if (key == "backalpha") {
    RefreshHead();
  }
}

bool UIRiliCtrl::OnNoteChanged(const NoteData*, RecordChange) {
  Fill();
  return true;
}

// One refill for a whole import instead of one per record.
void UIRiliCtrl::OnNotesAdded(const std::vector<const NoteData*>&) { Fill(); }

bool UIRiliCtrl::OnFlagChanged(const FlagData*, RecordChange) {
  Fill();
  return true;
}

bool UIRiliCtrl::OnBirthdayChanged(const BirthdayData*, RecordChange) {
  Fill();
  return true;
}

void UIRiliCtrl::OnBirthdaysAdded(const std::vector<const BirthdayData*>&) { Fill(); }

}  // namespace vr
