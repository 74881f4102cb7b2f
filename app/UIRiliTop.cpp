#include "app/UIRiliTop.h"

#include "app/RowPlacement.h"

namespace vr {

void UIRiliTop::Relayout() {
  UIControl::Relayout();
  const int w = Width();
  if (UIControl* time = FindById("idtime")) time->SetPos(10, 10, 150, 40);
  if (UIControl* weather = FindById("idweather")) weather->SetPos(140, 10, 200, 40);
  // Shown while the calendar sync runs, left of the caption buttons.
  if (UIControl* sync = FindById("idsync")) sync->SetPos(w - 267, 10, 120, 24);
  if (UIControl* caption = FindById("idcaption")) {
    caption->SetPos(w - 237, 10, 230, 24);
    PlaceRowRightAligned(caption, 4);
  }
  // DayMonthArea places its own children when it is sized.
  if (UIControl* area = FindById("iddaymontharea")) area->SetPos(w - 257, 50, 250, 30);
}

}  // namespace vr
