#pragma once
#include "base/CivilDate.h"
#include "ui/core/UIControl.h"
#include "views/RiliLook.h"

namespace vr {

struct DayInfo;
struct DayRecords;
class UIFlagDetail;
class UIImage;
class UILabel;
class UIRiliCtrl;
class UIRiliGridNoteDetail;

// One day cell of the month grid: the day number, the short text, the
// rest/work badge, note and birthday icons, the day-flag marks and the note
// lines. Its children take no mouse input, so the cell receives it and
// reports clicks to the grid that owns it.
class UIRiliGrid : public UIControl {
 public:
  explicit UIRiliGrid(UIRiliCtrl* owner);

  // --- Filling (the grid calls these for every fill) ---
  // Arranges the children for note lines (`shownote`) or icons, with or
  // without the short text; re-arranges only on a change.
  void SetMode(bool shownote, bool showlunar);
  // Shows `day`: its texts (replaced only when they differ), colours, badge
  // and the marks of its records.
  void Fill(const DayInfo& day, const DayRecords& records, const RiliTextRules& rules, bool inMonth,
            bool today);
  void SetSelected(bool selected);

  // --- State ---
  const CivilDate& Date() const { return date_; }
  bool HasDate() const { return date_.year != 0; }  // false until the first fill
  bool InMonth() const { return inMonth_; }
  bool IsToday() const { return today_; }
  bool Selected() const { return selected_; }

  // --- Parts ---
  UILabel* DayLabel() const { return dayLabel_; }
  UILabel* TextLabel() const { return textLabel_; }
  UIImage* Badge() const { return badge_; }
  UIImage* NoteIcon() const { return noteIcon_; }
  UIImage* BirthdayIcon() const { return birthdayIcon_; }
  UIFlagDetail* FlagMarks() const { return flags_; }
  UIRiliGridNoteDetail* NoteLines() const { return noteLines_; }

  // --- UIControl ---
  const char* ClassName() const override { return "UIRiliGrid"; }
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;
  void OnRButtonUp(int x, int y) override;
  void Paint(UIGraphics& g) override;
  void Relayout() override;
  AccessRole Role() const override { return AccessRole::kTableCell; }
  std::string AccessibleName() const override;

 protected:
  ~UIRiliGrid() override = default;

 private:
  void ApplyFonts();
  void ApplyVisibility();

  UIRiliCtrl* owner_;  // the grid this cell belongs to; outlives its cells
  // Children, owned by the tree.
  UILabel* dayLabel_;
  UILabel* textLabel_;
  UIImage* badge_;
  UIImage* noteIcon_;
  UIImage* birthdayIcon_;
  UIFlagDetail* flags_;
  UIRiliGridNoteDetail* noteLines_;

  CivilDate date_;
  bool inMonth_ = false;
  bool today_ = false;
  bool selected_ = false;
  bool hasBadge_ = false;
  bool hasNotes_ = false;
  bool hasBirthdays_ = false;
  bool shownote_ = false;
  bool showlunar_ = true;
  uint32_t cellBack_ = 0;
};

}  // namespace vr
