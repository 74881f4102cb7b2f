/*
 * One pop-up row that fills its background by its place in the list, the hover state and the
 * owner's selection, then lets UIButton draw its text.
 */
#include "ui/controls/UIComboBoxItem.h"

#include "ui/controls/UIComboBox.h"
#include "ui/render/FrameworkLook.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"

namespace vr {

// The row's text colour, font, margins and cursor are set as attributes, so later attributes on
// the row can replace them.
UIComboBoxItem::UIComboBoxItem(UIComboBox* owner, int index) : owner_(owner), index_(index) {
  SetAttribute("clr", FormatColor(Look().comboItem.text));
  SetAttribute("font", "14");
  SetAttribute("xstart", "3");
  SetAttribute("xend", "12");
  SetAttribute("cursor", "arrow");
}

uint32_t UIComboBoxItem::BackgroundColour() const {
  uint32_t colour = 0;
  // Later checks override earlier ones: the selection beats hover and hover beats the odd-row
  // tint, so hovered row 3, if unselected, gets the hover colour.
  if (index_ % 2 == 1) colour = Look().comboItem.oddRow;
  if (State() & kStateHover) colour = Look().comboItem.hover;
  if (owner_ && owner_->GetCurSel() == index_) colour = Look().comboItem.selected;
  return colour;
}

void UIComboBoxItem::Paint(UIGraphics& g) {
  // A zero colour means no fill, and even rows that are neither hovered nor selected keep the
  // background showing through.
  if (const uint32_t c = BackgroundColour()) {
    cairo_t* cr = g.Cairo();
    SetSourceArgb(cr, c);
    cairo_rectangle(cr, 0, 0, Width(), Height());
    cairo_fill(cr);
  }
  UIButton::Paint(g);
}

}  // namespace vr
