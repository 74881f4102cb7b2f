#pragma once
#include "base/CivilDate.h"
#include "records/NoteData.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class Clock;
class NoteMgr;
class TimeComBo;
class YearMonthDayDlg;

// The note editor (xml\EditNoteDlg.xml): date (through the date picker) and
// time, class, priority, reminder, finished, and the content. It edits a
// copy; the stored note changes only when 保 存 succeeds. When the records
// manager refuses the change the editor stays open with everything typed
// and says why. A note deleted elsewhere while it is edited can be saved as
// a new note.
class EditNoteDlg : public UIHostWnd {
 public:
  static constexpr const char* kDocument = "xml\\EditNoteDlg.xml";
  static constexpr const char* kTitle = "新建记事";
  static constexpr int kRemindChoices = 9;
  static constexpr const char* kDeletedMeanwhile =
      "这条记事在编辑时已被删除。\n要把编辑的内容保存为一条新记事吗？";

  EditNoteDlg(WindowSystem& system, NoteMgr& records, const Clock& clock);

  // Edits `note` (a copy; null for a new note), dated `day` when given, in a
  // dialog run modally over `parent`; the result is 1 when saved. When an
  // editor is open already, it takes the note instead (the one being typed
  // is dropped) and comes to the front; the result is then -1.
  static int Run(UIWindowImp* parent, NoteMgr& records, const Clock& clock, const NoteData* note,
                 const CivilDate* day);
  // The editor Run has open, if any.
  static EditNoteDlg* Current() { return current_; }

  // Loads `note` (null: a new note at the clock's time) into the editor.
  void Load(const NoteData* note);
  void SetDate(const CivilDate& day);
  // Makes the window over `parent`, centred on it, hidden; false when no
  // window could be made.
  bool Create(UIWindowImp* parent);
  // Reads the controls into the copy and stores it; false (the editor stays)
  // when the records manager refused, or when the note was deleted meanwhile
  // and the user did not want it saved as a new one.
  bool Save();
  // Opens the date picker under the date button.
  YearMonthDayDlg* OpenDatePicker();

  const NoteData& Note() const { return note_; }
  bool Editing() const { return editing_; }
  TimeComBo* TimePicker() const;

  // --- UIHostWnd ---
  const char* ClassName() const override { return "EditNoteDlg"; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;

 protected:
  ~EditNoteDlg() override = default;

 private:
  void FillControls();
  void ReadControls();
  void ShowDate();
  void Close(int result);

  static EditNoteDlg* current_;
  NoteMgr& records_;
  const Clock& clock_;
  NoteData note_;
  bool editing_ = false;
};

// The reminder choices of the editors, in code order ("无提醒" .. "前一天 18:00").
const char* const* RemindChoiceTexts();

}  // namespace vr
