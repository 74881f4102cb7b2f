#pragma once
#include <string>

#include "base/CivilDate.h"
#include "records/BirthdayData.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class Clock;
class NoteMgr;
class TimeComBo;
class YearMonthDayDlg;

// The birthday editor (xml\editbirthdaydlg.xml): class, name, the birth date
// (through the date picker) with the reminder's time of day, Gregorian or
// lunar reckoning, and the reminder. It edits a copy; the stored birthday
// changes only when 保 存 succeeds. A name is required; when the records
// manager refuses the change the editor stays open with everything typed
// and says why.
class EditBirthdayDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\editbirthdaydlg.xml";
  static constexpr const char* kTitle = "添加生日";
  static constexpr const char* kEmptyName = "生日名称不能为空";
  static constexpr int kClasses = 3;

  EditBirthdayDlg(WindowSystem& system, NoteMgr& records, const Clock& clock);

  // Edits `birthday` (a copy; null for a new one) in a dialog run modally
  // over `parent`; the result is 1 when saved, 0 otherwise.
  static int Run(UIWindowImp* parent, NoteMgr& records, const Clock& clock,
                 const BirthdayData* birthday);

  // Loads `birthday` (null: a new Gregorian one in class 亲人 at the clock's
  // time) into the editor.
  void Load(const BirthdayData* birthday);
  void SetDate(const CivilDate& day);
  // Makes the window over `parent`, centred on it, hidden; false when no
  // window could be made.
  bool Create(UIWindowImp* parent);
  // Reads the controls into the copy and stores it; false (the editor stays)
  // when the name is empty or the records manager refused.
  bool Save();
  // Opens the date picker under the date button.
  YearMonthDayDlg* OpenDatePicker();

  // The date button's text: the Gregorian date, then the lunar month and
  // day of that date ("1990/5/12 四月十八"); the lunar part is empty for a
  // date that does not exist.
  static std::string DateText(const TimeRecord& time);

  const BirthdayData& Birthday() const { return birthday_; }
  bool Editing() const { return editing_; }
  TimeComBo* TimePicker() const;

  // --- UIHostWnd ---
  const char* ClassName() const override { return "EditBirthdayDlg"; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;

 protected:
  ~EditBirthdayDlg() override = default;

 private:
  void FillControls();
  void ReadControls();
  void ShowDate();
  void Close(int result);

  NoteMgr& records_;
  const Clock& clock_;
  BirthdayData birthday_;
  bool editing_ = false;
};

}  // namespace vr
