#pragma once
#include <vector>

#include "records/NoteMgrDel.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class DayCombox;
class FlagList;
class NoteMgr;
struct FlagData;

// The day-flag list (xml\flagdlg.xml), opened from the month grid's menu:
// the days carrying one kind of flag (休假, 加班 or 打卡) in a month or a
// whole year, earliest first, their count ("共休假 3 天" with the number in
// red, "无记录" when none), and deleting one flag or all listed ones after
// a confirmation. It follows deletions made anywhere while it is open.
class ViewFlagDlg : public UIHostWnd, public NoteMgrDel {
 public:
  static constexpr const char* kDocument = "xml\\flagdlg.xml";

  // On the process-wide records manager.
  explicit ViewFlagDlg(WindowSystem& system);
  // On the given one, which must outlive the dialog.
  ViewFlagDlg(WindowSystem& system, NoteMgr& records);

  // Opens the dialog for `flag` (1..3) and year/month, centred over
  // `owner`, runs it modally and returns its result (1 确定, 0 closed).
  static int Show(UIWindowImp* owner, NoteMgr& records, int flag, int year, int month);

  // Builds the window for `flag`, year and month, hidden; false when no
  // window could be made. Show() uses it, and tools render from here.
  bool Create(UIWindowImp* owner, int flag, int year, int month);

  // --- The list ---
  void FillFlagList();
  void UpdateFlagCount();
  FlagList* List() const { return list_; }
  // The flags of the rows, top to bottom.
  std::vector<const FlagData*> ListedFlags() const;

  // --- UIHostWnd ---
  const char* ClassName() const override { return "ViewFlagDlg"; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;
  bool HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                           intptr_t* result) override;

  // --- NoteMgrDel ---
  bool OnNoteChanged(const NoteData* note, RecordChange change) override;
  bool OnFlagChanged(const FlagData* flag, RecordChange change) override;

 protected:
  ~ViewFlagDlg() override;

 private:
  DayCombox* Combo() const;
  int Kind() const;  // 1..3 from the kind combo
  void AddRow(const FlagData* flag);
  void StepMonth(bool previous);
  void DeleteAll();
  void DeleteOne(const FlagData* flag);

  NoteMgr& records_;
  int flag_ = 1;
  int year_ = 0;
  int month_ = 0;
  FlagList* list_ = nullptr;  // owned by the tree
  bool observing_ = false;
};

}  // namespace vr
