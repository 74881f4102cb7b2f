#pragma once
#include <string>

#include "app/GlobalSetting.h"
#include "base/CivilDate.h"
#include "records/NoteMgrDel.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

class Clock;
class NoteDetailItem;
class NoteEditorPresenter;
class NoteMgr;
class UIScrollVertView;

// The day detail panel (xml\DetailInfoDlg.xml) that opens beside the widget
// for a clicked day: the date large, its lunar date and stem-branch names,
// zodiac and constellation, the almanac's 宜 and 忌, the exact moment of the
// day's solar term, lines about birthdays and coming festivals, and the
// day's unfinished notes with buttons to open or delete each. One panel
// serves the process: made on the first click, hidden and shown again.
class DetailInfoDlg : public UIHostWnd, public GlobalSettingDel, public NoteMgrDel {
 public:
  static constexpr const char* kDocument = "xml\\DetailInfoDlg.xml";
  static constexpr int kWidth = 300;

  // On the process-wide settings and records and the system clock.
  explicit DetailInfoDlg(WindowSystem& system);
  // On the given ones, which must outlive the panel.
  DetailInfoDlg(WindowSystem& system, GlobalSetting& settings, NoteMgr& records,
                const Clock& clock);

  // --- Showing ---
  // Shows the day beside `owner`; the day already shown (and visible)
  // hides the panel instead. The owner's height is the panel's height.
  void ShowDay(UIWindowImp* owner, int year, int month, int day);
  // Hides the panel and forgets the day.
  void HideDetail();
  // Left of the owner, or right of it when the left side would begin left of
  // the work area; one pixel below the owner's top; kept inside the work area.
  static WinPoint PlaceBeside(const WinRect& owner, const WinRect& workArea, int width, int height);

  // Where a note row's body button sends its note; not owned, may be null.
  void SetNoteEditor(NoteEditorPresenter* editor) { noteEditor_ = editor; }

  // --- State ---
  CivilDate ShownDate() const { return shown_; }  // year 0: none
  bool IsShown() const;
  NoteDetailItem* Notes() const { return notes_; }

  // --- UIHostWnd ---
  const char* ClassName() const override { return "DetailInfoDlg"; }
  void OnCreated() override;
  int OnNotify(const UIEvent& event) override;
  bool HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                           intptr_t* result) override;

  // --- Observers ---
  void OnSettingChanged(const std::string& key) override;
  bool OnNoteChanged(const NoteData* note, RecordChange change) override;
  void OnNotesChanged(const std::vector<const NoteData*>& notes, RecordChange change) override;

 protected:
  ~DetailInfoDlg() override;

 private:
  void Fill();
  void FillNotes();
  void LayoutMiddle();
  void ApplyTheme();
  void DeleteNote(const std::string& guid);
  void SetLabel(const char* id, const std::string& text);

  GlobalSetting& settings_;
  NoteMgr& records_;
  const Clock& clock_;
  NoteEditorPresenter* noteEditor_ = nullptr;
  CivilDate shown_;
  UIScrollVertView* list_ = nullptr;  // owned by the tree
  NoteDetailItem* notes_ = nullptr;
};

}  // namespace vr
