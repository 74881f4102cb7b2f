/*
 * Builds the dark combo box's drop-down and its rows. CreatePopup makes a UIWeathWidget only when
 * the control sits in a UIHostWnd, and otherwise returns nullptr. CreateItem makes each row a
 * WeatherComboItem with white text. Each row then paints its own background from its index, its
 * hover state and the owner's selection before the button's normal painting.
 */
#include "weather/WeatherCombox.h"

#include "ui/host/UIHostWnd.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"

namespace vr {

UIComboListWidget* WeatherCombox::CreatePopup() {
  auto* host = dynamic_cast<UIHostWnd*>(Host());
  return host ? new UIWeathWidget(host->System(), this) : nullptr;
}

UIControl* WeatherCombox::CreateItem(int index) {
  auto* item = new WeatherComboItem(this, index);
  item->SetPos(0, 0, 20, kItemHeight);
  item->SetAttribute("clr", UIWeathWidget::kText);
  item->SetText(Items()[static_cast<size_t>(index)]);
  return item;
}

void UIWeathWidget::OnCreated() {
  UIComboListWidget::OnCreated();
  if (UIControl* background = GetRelative(kFirstChild)) background->SetAttribute("back", kBack);
}

uint32_t WeatherComboItem::RowColour() const {
  uint32_t colour = 0;
  if (Index() % 2 == 1) colour = WeatherCombox::kOddRow;
  if (State() & kStateHover) colour = WeatherCombox::kHover;
  // Later checks win: selected beats hover, and hover beats the odd-row tint. An even, idle,
  // unselected row gets 0 and paints no fill.
  if (Owner() && Owner()->GetCurSel() == Index()) colour = WeatherCombox::kSelected;
  return colour;
}

void WeatherComboItem::Paint(UIGraphics& g) {
  if (const uint32_t c = RowColour()) {
    cairo_t* cr = g.Cairo();
    SetSourceArgb(cr, c);
    cairo_rectangle(cr, 0, 0, Width(), Height());
    cairo_fill(cr);
  }
  UIButton::Paint(g);  // the row's own fill above replaces the framework's
}

}  // namespace vr
