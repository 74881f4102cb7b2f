#pragma once
#include <string>
#include <vector>

#include "pages/RecordPage.h"
#include "records/NoteMgrDel.h"

namespace vr {

class Clock;
class NoteMgr;

// The notes page (xml\pagenote.xml): the notes by class (备忘, 工作, 生活,
// 个人, and 已完成 for the finished ones), a search over their texts, and
// the rows' finish, copy, modify and delete buttons. It follows every
// change of the records manager, wherever it came from.
class PageNote : public RecordPage, public NoteMgrDel {
 public:
  static constexpr int kFinishedClass = 4;

  PageNote();

  // Starts observing `records`, builds the class list and selects 备忘.
  // Both must outlive the page.
  void Attach(NoteMgr& records, const Clock& clock);
  // The page's class of a note: 4 when finished, else `nc` (0 when missing);
  // an `nc` outside 0..3 belongs to no class.
  static int ClassOf(const NoteData& note);

  // --- NoteMgrDel ---
  bool OnNoteChanged(const NoteData* note, RecordChange change) override;
  // The shown class filled anew once, not a row search per note.
  void OnNotesAdded(const std::vector<const NoteData*>& notes) override;
  void OnNotesChanged(const std::vector<const NoteData*>& notes, RecordChange change) override;

  // --- UIControl ---
  const char* ClassName() const override { return "PageNote"; }

 protected:
  ~PageNote() override;

  // --- RecordPage ---
  void FillClass(int index) override;
  void FillSearch(const std::string& text) override;
  std::vector<int> Counts() const override;
  bool OnPageEvent(const UIEvent& event) override;
  const char* RowDocument() const override;
  void FillRecordRow(UIRecordListItem* row, void* record) override;

 private:
  NoteData* NoteOfRow(const UIControl* control) const;
  void OpenEditor(const NoteData* note);
  void ToggleFinished(NoteData* note);
  void CopyText(const NoteData* note);
  void Delete(const NoteData* note);

  NoteMgr* records_ = nullptr;
  const Clock* clock_ = nullptr;
};

}  // namespace vr
