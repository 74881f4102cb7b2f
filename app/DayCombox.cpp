/*
 * A label that shows the calendar's year and month as text.
 */
#include "app/DayCombox.h"

#include <string>

namespace vr {

DayCombox::DayCombox() {
  SetAttribute("horz", "1");
  SetAttribute("vert", "1");
  SetAttribute("hit", "false");
}

void DayCombox::SetYearMonth(int year, int month) {
  // An unchanged year and month returns early, with no new text and no repaint.
  if (year == year_ && month == month_) return;
  year_ = year;
  month_ = month;
  SetText(std::to_string(year) + "年" + std::to_string(month) + "月");
  Invalidate(nullptr);
}

}  // namespace vr
