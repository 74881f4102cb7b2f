/*
 * Draws a cell's day flags as stacked coloured squares on top of the label's own paint, from three
 * booleans that SetFlags updates.
 */
#include "views/UIFlagDetail.h"

#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"
#include "views/RiliLook.h"

namespace vr {

UIFlagDetail::UIFlagDetail() { SetAttribute("hit", "false"); }

void UIFlagDetail::SetFlags(bool leave, bool overtime, bool clockIn) {
  // Unchanged flags cause no repaint.
  if (leave == leave_ && overtime == overtime_ && clockIn == clockIn_) return;
  leave_ = leave;
  overtime_ = overtime;
  clockIn_ = clockIn;
  Invalidate(nullptr);
}

bool UIFlagDetail::HasFlag(int flag) const {
  switch (flag) {
    case 1:
      return leave_;
    case 2:
      return overtime_;
    case 3:
      return clockIn_;
    default:
      return false;
  }
}

void UIFlagDetail::Paint(UIGraphics& g) {
  UILabel::Paint(g);
  // Each square's side is the control's width, so the strip's height depends on how many flags are
  // on: with two flags on and width 6, the squares sit at y 0 and 7.
  const int side = Width();
  const struct {
    bool on;
    uint32_t colour;
  } marks[] = {
      {overtime_, kRiliFlagOvertime}, {leave_, kRiliFlagLeave}, {clockIn_, kRiliFlagClockIn}};
  cairo_t* cr = g.Cairo();
  int y = 0;
  for (const auto& mark : marks) {
    if (!mark.on) continue;
    SetSourceArgb(cr, mark.colour);
    cairo_rectangle(cr, 0, y, side, side);
    cairo_fill(cr);
    y += side + 1;
  }
}

}  // namespace vr
