#pragma once
#include <string>
#include <vector>

#include "ui/core/UIControl.h"

namespace vr {

class NoteData;
class UINoteDetailButton;

// The content of the day detail panel's note list: one row per note, a
// body with the note's text (UINoteDetailButton) and its delete button;
// when there is no row, the "no record" picture of the colour scheme.
class NoteDetailItem : public UIControl {
 public:
  static constexpr int kRowWidth = 290;
  static constexpr int kTextWidth = 280;
  static constexpr int kMinRowHeight = 30;
  static constexpr int kMaxRowHeight = 90;

  NoteDetailItem();

  // Rows for `notes` in order; the look of the dark (white text) or light scheme.
  void Fill(const std::vector<const NoteData*>& notes, bool darkScheme);
  // Removes the row of the note with this identity; false when there is none.
  bool RemoveNote(const std::string& guid);
  int RowCount() const { return static_cast<int>(Children().size()); }
  // Without rows: takes `height` (the list's visible height), so the empty
  // picture never needs a scroll bar; it shrinks to fit a lower list.
  void FitEmpty(int height);
  UINoteDetailButton* Row(int index) const;

  // Row height for a note's text: its height at font 12 and width 280, plus
  // 10, kept within 30..90.
  static int RowHeight(const std::string& text);

  // --- UIControl ---
  const char* ClassName() const override { return "NoteDetailItem"; }
  void Paint(UIGraphics& g) override;

 protected:
  ~NoteDetailItem() override = default;

 private:
  void SizeToRows();
  bool dark_ = true;
};

}  // namespace vr
