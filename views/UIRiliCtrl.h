#pragma once
#include <array>
#include <initializer_list>
#include <string>

#include "app/GlobalSetting.h"
#include "base/CivilDate.h"
#include "records/NoteMgrDel.h"
#include "ui/core/UIControl.h"
#include "views/MonthRecords.h"

namespace vr {

class Clock;
class DayDetailPresenter;
class NoteMgr;
class RiliCtrlActions;
class UIRiliGrid;
class UIRiliHead;

// The month calendar of the calendar page: a header of week-day names over
// a grid of day cells for one month, following the settings, notes,
// birthdays and day flags live. Its owner decides which month is shown; the
// grid selects a clicked day (event "selectdaychanged", value1 the cell's
// serial, value2 the date as yyyymmdd), offers a context menu for notes and
// day flags, and reports wheel turns (event "mousewheel", value1 the signed
// delta, positive when turned away from the user) without changing the
// month itself.
//
// It takes the keyboard as one focus stop whose current cell is the selected
// day: arrows move the selection (across month edges), Page Up/Down a month,
// Home/End the month's first and last day, T today, Enter opens the day's
// detail, the menu key or Shift+F10 its context menu and Escape closes the
// detail. A move selects as a click does; a move into another month first
// raises "showmonth" (value1 yyyymm, value2 yyyymmdd) so the owner shows it,
// and shows the month itself when the owner did not.
class UIRiliCtrl : public UIControl,
                   public GlobalSettingDel,
                   public NoteMgrDel,
                   public BirthMgrDel {
 public:
  static constexpr int kCellCount = 49;  // 7 rows of 7; rows past the month's stay hidden

  // On the process-wide settings and records and the system clock (layout documents).
  UIRiliCtrl();
  // On the given ones, which must outlive the control.
  UIRiliCtrl(GlobalSetting& settings, NoteMgr& records, const Clock& clock);

  // --- The shown month ---
  // Shows month `month` of `year` and remembers year/month/day as the shown date.
  void SetYearMonth(int year, int month, int day);
  // Fills the shown month again (nothing before the first SetYearMonth).
  void Refresh();
  CivilDate ShownDate() const { return shown_; }  // all zero before the first SetYearMonth
  int Rows() const { return rows_; }

  // --- Selection (kept across refills; all zero when none) ---
  CivilDate SelectedDate() const { return selected_; }
  // Selects a date of the shown month as a click would, without the events
  // (the snapshot tool and the owner's own navigation).
  void SelectDate(int year, int month, int day);
  // The clock that says which day is today (the owner's, a settable one in
  // tests); the next fill uses it.
  void SetClock(const Clock& clock) { clock_ = &clock; }
  // The themed backgrounds of the header and of the cell area.
  void SetPartBackgrounds(const std::string& head, const std::string& cells);
  void ClearSelection();

  // --- What the owner provides; not owned, null by default ---
  void SetActions(RiliCtrlActions* actions) { actions_ = actions; }
  void SetDayDetailPresenter(DayDetailPresenter* presenter) { presenter_ = presenter; }

  // --- Parts ---
  UIRiliHead* Head() const { return head_; }
  UIRiliGrid* Cell(int index) const { return cells_[index]; }  // reading order, 0..48

  // --- From the cells ---
  void OnCellClicked(UIRiliGrid* cell);
  // Shows the note and day-flag menu for the cell at window point (x, y).
  void OnCellMenu(UIRiliGrid* cell, int x, int y);
  // The cell's name for assistive technology (DaySpokenName).
  std::string SpokenName(const UIRiliGrid& cell) const;

  // --- Keyboard ---
  // Selects `date` as a click would, showing its month first when needed.
  void MoveSelection(const CivilDate& date);
  UIRiliGrid* SelectedCell() const;

  // --- UIControl ---
  const char* ClassName() const override { return "UIRiliCtrl"; }
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;
  void Paint(UIGraphics& g) override;
  void Relayout() override;
  UIRect FocusMarkRect() const override;
  AccessRole Role() const override { return AccessRole::kTable; }
  UIControl* AccessibleActiveChild() const override;

  // --- Observers ---
  void OnSettingChanged(const std::string& key) override;
  bool OnNoteChanged(const NoteData* note, RecordChange change) override;
  void OnNotesAdded(const std::vector<const NoteData*>& notes) override;
  void OnNotesChanged(const std::vector<const NoteData*>& notes, RecordChange change) override;
  bool OnFlagChanged(const FlagData* flag, RecordChange change) override;
  bool OnBirthdayChanged(const BirthdayData* birthday, RecordChange change) override;
  void OnBirthdaysAdded(const std::vector<const BirthdayData*>& birthdays) override;
  void OnBirthdaysChanged(const std::vector<const BirthdayData*>& birthdays,
                          RecordChange change) override;

 protected:
  ~UIRiliCtrl() override;

 private:
  void Fill();
  void RefreshHead();
  bool OnKey(int virtualKey);
  // The day the keyboard moves from: the selection, else the shown date.
  CivilDate KeyOrigin() const;
  void RunMenuCommand(int id, const CivilDate& date);
  // Sets (on) or clears day flags of `key` in order, stopping at the first
  // write the records manager refuses, which the user is told of.
  struct FlagWrite {
    int flag;
    bool on;
  };
  void WriteFlags(int32_t key, std::initializer_list<FlagWrite> writes);

  GlobalSetting& settings_;
  NoteMgr& records_;
  const Clock* clock_;
  RiliCtrlActions* actions_ = nullptr;
  DayDetailPresenter* presenter_ = nullptr;

  // Children, owned by the tree.
  UIRiliHead* head_;
  UIControl* cellArea_;
  std::array<UIRiliGrid*, kCellCount> cells_{};

  MonthRecords marks_;
  int rows_ = 0;  // visible rows; 0 until the first fill
  CivilDate shown_;
  CivilDate selected_;
  CivilDate today_;
};

}  // namespace vr
