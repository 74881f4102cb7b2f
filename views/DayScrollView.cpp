/*
 * Builds the content of the year/month drop-down: the base scroll view carries the scrolling
 * years, and a separately added column control holds twelve month buttons that stay put. The
 * constructor makes the column and its buttons once. Each UpdateScroll first lets the base class
 * lay out, then narrows the viewport and content to the year column, stretches the month column to
 * the scroll bar or right edge, and marks the combo's month.
 */
#include "views/DayScrollView.h"

#include <algorithm>
#include <string>

#include "ui/controls/UIButton.h"
#include "ui/controls/UIScrollBar.h"
#include "views/DayCombox.h"

namespace vr {

DayScrollView::DayScrollView(DayCombox* combo) : combo_(combo), monthColumn_(new UIControl()) {
  SetAttribute("hscrollwidth", "5");
  AddChild(monthColumn_);
  for (int month = 1; month <= 12; ++month) {
    auto* cell = new UIControl();
    // The cell itself takes no hits; it only positions its button.
    cell->SetAttribute("hit", "false");
    monthColumn_->AddChild(cell);
    // Month m sits at y = (m - 1) * 28, so month 12 starts at 308 and the twelve cells span 336
    // pixels.
    cell->SetPos(0, (month - 1) * kMonthCellHeight, kMonthCellWidth, kMonthCellHeight);
    auto* button = new UIButton();
    button->SetAttribute("id", "btnmount_" + std::to_string(month));
    button->SetAttribute("clr", "#ff60656f");
    button->SetAttribute("font", "14");
    button->SetAttribute("horz", "1");
    button->SetAttribute("vert", "1");
    // Hover and pressed (or selected) colours; nothing while at rest.
    button->SetAttribute("back", "clr:clr1=#ffE4F1FE|clr2=#ffbbdcfd");
    button->SetText(std::to_string(month) + "月");
    cell->AddChild(button);
    // Starting 2 pixels down leaves a 2-pixel gap above each button, separating neighbouring
    // months.
    button->SetPos(0, 2, kMonthCellWidth, kMonthCellHeight - 2);
    months_[month - 1] = button;
  }
}

void DayScrollView::UpdateScroll() {
  // The base layout runs first; the positions set below replace the ones it gave the viewport and
  // content.
  UIScrollVertView::UpdateScroll();
  const int h = Height();
  const UIRect& view = Viewport()->Rect();
  Viewport()->SetPos(kYearColumnX, view.top, kYearColumnWidth, view.Height());
  const UIRect& content = Content()->Rect();
  Content()->SetPos(0, content.top, kYearColumnWidth, content.Height());
  const int right = Bar()->IsVisibleSelf() ? Bar()->Rect().left : Width();
  // E.g. a bar at x 128 gives a column 72 wide; a narrower view clamps the width and height at 0.
  monthColumn_->SetPos(kMonthColumnX, 1, std::max(0, right - kMonthColumnX), std::max(0, h - 2));
  // Without a combo, 0 matches no month, so no button is selected.
  const int shown = combo_ ? combo_->Month() : 0;
  for (int month = 1; month <= 12; ++month) {
    months_[month - 1]->SetAttribute("select", month == shown ? "true" : "false");
  }
  Invalidate(nullptr);
}

}  // namespace vr
