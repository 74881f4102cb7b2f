/*
 * Base row behaviour for the record lists. It stores the record's guid and pushes the record
 * pointer onto itself and every UIButton below it. On a hover change it swaps the operation group
 * and the date label. It paints a translucent wash over the row while hovered, pressed or
 * selected.
 */
#include "pages/UIRecordListItem.h"

#include <cstring>

#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"

namespace vr {
namespace {

// Walks the whole subtree, descending below buttons as well as other controls. Only a control
// whose ClassName is exactly "UIButton" gets the pointer.
void SetUserDataBelow(UIControl* control, void* record) {
  for (UIControl* child : control->Children()) {
    if (std::strcmp(child->ClassName(), "UIButton") == 0) child->SetUserData(record);
    SetUserDataBelow(child, record);
  }
}

}  // namespace

UIRecordListItem::UIRecordListItem(std::string opId, std::string dateId)
    : opId_(std::move(opId)), dateId_(std::move(dateId)) {
  // Moving onto a row's buttons is still being over the row.
  SetFlagB(kFlagTrack, true);
}

void UIRecordListItem::SetRecord(const std::string& guid, void* record) {
  guid_ = guid;
  SetUserData(record);
  SetUserDataBelow(this, record);
}

void UIRecordListItem::ShowOperations(bool show) {
  opsShown_ = show;
  // An empty id skips the lookup entirely, so a row built with "" ids only records opsShown_.
  if (UIControl* ops = opId_.empty() ? nullptr : FindById(opId_)) ops->SetVisible(show, true);
  if (UIControl* date = dateId_.empty() ? nullptr : FindById(dateId_))
    date->SetVisible(!show, true);
  Invalidate(nullptr);
}

void UIRecordListItem::OnStateChanged(uint32_t oldState, uint32_t newState) {
  UIControl::OnStateChanged(oldState, newState);
  // The XOR keeps only the bits that changed, so pressed or other state changes that leave hover
  // alone do not toggle the buttons.
  if (((oldState ^ newState) & kStateHover) == 0) return;
  ShowOperations((newState & kStateHover) != 0);
}

void UIRecordListItem::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  uint32_t fill = 0;
  if ((State() & kStatePressed) || IsSelected()) {
    fill = kPressedFill;
  } else if (State() & kStateHover) {
    fill = kHoverFill;
  }
  // A row of height 2 or less would give a rectangle of zero or negative height.
  if (fill == 0 || Height() <= 2) return;
  cairo_t* cr = g.Cairo();
  SetSourceArgb(cr, fill);
  // Leaves one pixel clear at the top and the bottom: a 32-pixel row is washed from y = 1 to y =
  // 31, 30 pixels in all.
  cairo_rectangle(cr, 0, 1, Width(), Height() - 2);
  cairo_fill(cr);
}

}  // namespace vr
