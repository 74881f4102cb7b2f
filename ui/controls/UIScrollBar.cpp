/*
 * Implements a vertical scroll bar whose only visible part is a thumb sized and placed from range,
 * page and position. HandleMessage routes mouse messages to OnLeftDown, OnMove and OnLeftUp, which
 * drag the thumb under mouse capture and turn the pointer's height into a position through
 * SetScrollPos. Changes are announced with "scollposchanged", the end of a drag with
 * "scollendtrack".
 */
#include "ui/controls/UIScrollBar.h"

#include <algorithm>

#include "ui/core/IUIContainer.h"
#include "ui/render/FrameworkLook.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"

namespace vr {

int UIScrollBar::MaxPosition() const { return std::max(0, range_ - page_); }

// No event and no repaint, but the clamp still applies, so a shrunk range cannot leave the
// position past its end.
void UIScrollBar::SetPosQuiet(int position) { position_ = std::clamp(position, 0, MaxPosition()); }

void UIScrollBar::SetScrollPos(int position) {
  const int p = std::clamp(position, 0, MaxPosition());
  if (p == position_) return;
  position_ = p;
  Invalidate(nullptr);
  FireEvent("scollposchanged", 0, position_);
}

void UIScrollBar::SetRange(int range, int page) {
  range = std::max(0, range);
  page = std::max(0, page);
  if (range == range_ && page == page_) return;
  range_ = range;
  page_ = page;
  Invalidate(nullptr);
}

UIRect UIScrollBar::ThumbRect() const {
  if (!HasThumb()) return UIRect{};
  const long long h = Height();
  // The thumb takes page/range of the track, at least kMinThumbHeight. Example: height 200, page
  // 10 and range 1000 give 2, raised to 32; at position 990 the top is 198, moved up to 168.
  const long long thumb = std::max<long long>(kMinThumbHeight, page_ * h / range_);
  long long top = h * position_ / range_;
  if (top + thumb > h) top = h - thumb;  // ends at the bottom edge, never past it
  return UIRect::FromXYWH(0, ClampCoord(top), Width(), ClampCoord(thumb));
}

uint32_t UIScrollBar::ThumbColour() const {
  if (State() & kStatePressed) return Look().scrollBar.thumbPressed;
  return thumbHover_ ? Look().scrollBar.thumbHover : Look().scrollBar.thumb;
}

void UIScrollBar::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  const UIRect t = ThumbRect();
  if (t.IsEmpty()) return;
  cairo_t* cr = g.Cairo();
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  cairo_new_path(cr);
  const double radius = std::min(t.Width(), t.Height()) / 2.0;
  RoundRectPath(cr, t.left, t.top, t.Width(), t.Height(), radius);
  SetSourceArgb(cr, ThumbColour());
  cairo_fill(cr);
  cairo_restore(cr);
}

// --- Mouse ---------------------------------------------------------------------

UIPoint UIScrollBar::ToLocal(intptr_t lparam) const {
  UIRect r;
  WindowRect(&r);
  return UIPoint{LParamLow(lparam) - r.left, LParamHigh(lparam) - r.top};
}

void UIScrollBar::SetThumbHover(bool hover) {
  if (hover == thumbHover_) return;
  thumbHover_ = hover;
  Invalidate(nullptr);
}

void UIScrollBar::OnLeftDown(UIPoint p) {
  const UIRect t = ThumbRect();
  if (!t.Contains(p.x, p.y)) return;  // the track does nothing
  SetFlagA(kFlagDragging, true);
  dragStartPos_ = position_;
  dragStartPoint_ = p;
  // The grip point keeps the thumb from jumping to the pointer while it is dragged.
  thumbOffset_ = p.y - t.top;
  // Capture keeps mouse moves coming here after the pointer leaves the bar.
  if (Host()) Host()->SetCaptureId(Serial());
  SetStateBits(State() | kStatePressed);
  Invalidate(nullptr);
}

void UIScrollBar::OnMove(UIPoint p) {
  SetThumbHover(ThumbRect().Contains(p.x, p.y));
  if (!Dragging()) return;
  const long long h = Height() > 0 ? Height() : 1;
  // Pointer height less the grip offset, scaled from track pixels to range: height 200, range 400,
  // offset 10 and y 110 give (110 - 10) * 400 / 200 = 200.
  const long long pos =
      std::max<long long>(0, (static_cast<long long>(p.y) - thumbOffset_) * range_ / h);
  SetScrollPos(static_cast<int>(std::min<long long>(pos, MaxPosition())));
  if (Parent()) Parent()->Invalidate(nullptr);
}

void UIScrollBar::EndDrag() {
  SetFlagA(kFlagDragging, false);
  SetStateBits(State() & ~kStatePressed);
  Invalidate(nullptr);
}

void UIScrollBar::OnLeftUp() {
  if (!Dragging()) return;
  EndDrag();
  if (Host() && Host()->GetCaptureId() == Serial()) Host()->ReleaseCaptureId();
  // The position event is raised again at release, even when unchanged, followed by the end of the
  // track.
  FireEvent("scollposchanged", 0, position_);
  FireEvent("scollendtrack", 0, position_);
}

bool UIScrollBar::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  switch (msg) {
    case uimsg::kLButtonDown:
    // A double click starts a drag just as a press does.
    case uimsg::kLButtonDblClk:
      SetHandled(true);
      OnLeftDown(ToLocal(lparam));
      return true;
    case uimsg::kMouseMove:
      OnMove(ToLocal(lparam));
      break;
    case uimsg::kLButtonUp:
      SetHandled(true);
      OnLeftUp();
      return true;
    case uimsg::kCaptureChanged:
      // Losing capture ends the drag without raising the release events.
      if (Dragging()) EndDrag();
      SetHandled(true);
      return true;
    case uimsg::kMouseLeave:
      SetThumbHover(false);
      break;
    default:
      break;
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

}  // namespace vr
