/*
 * Builds and sizes the day detail panel's note list. Fill makes one fixed-width row per note,
 * holding a UINoteDetailButton with the note's shortened text. RemoveNote and Row find rows again
 * through that button's note identity. SizeToRows sets the control's height to the sum of the row
 * heights, which is what the scroll view sizes its content from. With no rows, the height falls
 * back to the picture's bottom plus 10 (160), FitEmpty may set it to the visible height, and Paint
 * draws the scheme's "no record" picture, shrunk to fit a low list.
 */
#include "views/NoteDetailItem.h"

#include <algorithm>

#include "records/NoteData.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/UIResLoader.h"
#include "views/TextHeight.h"
#include "views/UINoteDetailButton.h"

namespace vr {
namespace {

// Kept as left, top, right and bottom, and both SizeToRows and Paint work from it: the empty
// height is 150 + 10 = 160, and Paint's room is the height less twice the top margin.
const UIRect kEmptyPicture{70, 10, 230, 150};  // 160 x 140 at (70, 10)

}  // namespace

NoteDetailItem::NoteDetailItem() {
  // Rows stack from the top in the order Fill adds them.
  SetAttribute("layout", "vert");
  SetAttribute("hit", "false");
}

int NoteDetailItem::RowHeight(const std::string& text) {
  return std::clamp(TextHeight(text, "12", kTextWidth) + 10, kMinRowHeight, kMaxRowHeight);
}

void NoteDetailItem::Fill(const std::vector<const NoteData*>& notes, bool darkScheme) {
  dark_ = darkScheme;
  // Old rows go first, so a refill keeps no row of a note that has left the list.
  RemoveAllChildren();
  for (const NoteData* note : notes) {
    // Laid out in full, a note of megabytes would hold the UI for minutes.
    const std::string text = NotePreview(note->inf, kNoteReminderChars);
    const int h = RowHeight(text);
    auto* row = new UIControl();
    row->SetAttribute("hit", "false");
    AddChild(row);
    // The row is 290 wide; the body inside is inset 5 from the left and 2 from top and bottom,
    // leaving 280 by h - 4.
    row->SetPos(0, 0, kRowWidth, h);
    auto* body = new UINoteDetailButton(note->guid, darkScheme);
    body->SetLiteralText(true);  // the note's own words
    body->SetText(text);
    row->AddChild(body);
    body->SetPos(5, 2, kTextWidth, h - 4);
  }
  // Called once after all rows are added, so the heights are summed and the layout runs a single
  // time.
  SizeToRows();
}

bool NoteDetailItem::RemoveNote(const std::string& guid) {
  // Rows are matched through their first child, the body Fill put there; a row whose first child
  // is not a note body is passed over.
  for (UIControl* row : Children()) {
    const std::vector<UIControl*> bodies = row->Children();
    auto* body = bodies.empty() ? nullptr : dynamic_cast<UINoteDetailButton*>(bodies.front());
    if (body && body->NoteGuid() == guid) {
      // Only the first matching row goes, and the height is summed again so the scroll view
      // shrinks with it.
      row->RemoveSelf();
      SizeToRows();
      return true;
    }
  }
  return false;
}

// Indexes rows in Fill's order; null outside 0..RowCount() - 1 or for a row without a note body.
UINoteDetailButton* NoteDetailItem::Row(int index) const {
  const std::vector<UIControl*> rows = Children();
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  const std::vector<UIControl*> bodies = rows[index]->Children();
  return bodies.empty() ? nullptr : dynamic_cast<UINoteDetailButton*>(bodies.front());
}

void NoteDetailItem::SizeToRows() {
  // The scroll view sizes its content from the rows; an empty list keeps
  // the picture's height so the picture shows.
  int h = 0;
  for (UIControl* row : Children()) h += row->Height();
  if (h == 0) h = kEmptyPicture.bottom + 10;
  const UIRect& r = Rect();
  // The width never drops below the row width, so rows are not clipped when the list was placed
  // narrower.
  SetPos(r.left, r.top, std::max(r.Width(), kRowWidth), h);
  // Relayout places the rows; Invalidate repaints, which also brings back or drops the empty
  // picture.
  Relayout();
  Invalidate(nullptr);
}

void NoteDetailItem::FitEmpty(int height) {
  // With rows, the height stays the one SizeToRows gave; only an empty list follows the visible
  // height, and a negative height becomes 0.
  if (!Children().empty()) return;
  const UIRect& r = Rect();
  SetPos(r.left, r.top, r.Width(), std::max(height, 0));
}

void NoteDetailItem::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  // The picture is only for an empty list; with rows, the base paint is all there is.
  if (!Children().empty()) return;
  UIResLoader* loader = GetResLoader();
  SkinBitmap* picture = loader ? loader->GetImage(dark_ ? "img\\white\\icon_norecord.png"
                                                        : "img\\black\\icon_norecord.png")
                               : nullptr;
  // No loader, or an image that is missing or failed to load, draws nothing at all.
  if (!picture || !picture->Ok()) return;
  // 160 x 140 at (70, 10); scaled down, centred, where the list is lower.
  UIRect place = kEmptyPicture;
  // Example: height 100 leaves room 80, less than 140, so the width becomes 160 * 80 / 140 = 91
  // and the left 70 + (160 - 91) / 2 = 104: a 91 by 80 picture at (104, 10). A height of 20 or
  // less leaves no room and draws nothing.
  const int room = Height() - 2 * kEmptyPicture.top;
  if (room < kEmptyPicture.Height()) {
    if (room <= 0) return;
    const int w = kEmptyPicture.Width() * room / kEmptyPicture.Height();
    place = UIRect::FromXYWH(kEmptyPicture.left + (kEmptyPicture.Width() - w) / 2,
                             kEmptyPicture.top, w, room);
  }
  // The whole image is scaled into the chosen place.
  DrawImagePart(g.Cairo(), picture->Surface(),
                UIRect::FromXYWH(0, 0, picture->Width(), picture->Height()), place);
}

}  // namespace vr
