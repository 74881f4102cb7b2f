#pragma once
#include <string>

#include "pages/UIRecordListItem.h"

namespace vr {

class NoteData;

// One row of the notes list (xml\notelistitem.xml): the finished mark, the
// priority dot, the bell when the note has a reminder, the note's text and
// its date, which the copy, modify and delete buttons replace under the
// pointer.
class UINoteListItem : public UIRecordListItem {
 public:
  static constexpr const char* kDocument = "xml\\notelistitem.xml";

  UINoteListItem();

  // Shows `note` (kept by pointer on the row and its buttons).
  void Fill(NoteData& note);
  // The dot's face for a priority (`np`; a missing one counts as 0).
  static std::string PriorityBack(const NoteData& note);

  // --- UIControl ---
  const char* ClassName() const override { return "UINoteListItem"; }
  void Relayout() override;

 protected:
  ~UINoteListItem() override = default;

 private:
  bool bell_ = false;
};

}  // namespace vr
