/*
 * Pure rectangle arithmetic for placing windows: KeepInside moves a rectangle into an area without
 * resizing it, and BesideRect and DropDownRect each choose a side first and then pass the result
 * through KeepInside.
 */
#include "ui/host/WindowPlacement.h"

#include <algorithm>

#include "ui/core/UIControl.h"

namespace vr {

WinRect KeepInside(const WinRect& window, const WinRect& area) {
  if (area.IsEmpty()) return window;
  const int w = window.Width(), h = window.Height();
  // min before max makes the left and top edges win for a too-large window. Example: area 0 to
  // 800, width 1000 at left 100: min(100, -200) = -200, then max(-200, 0) = 0.
  const int left = std::max(std::min(window.left, area.right - w), area.left);
  const int top = std::max(std::min(window.top, area.bottom - h), area.top);
  return WinRect::FromXYWH(left, top, w, h);
}

WinRect BesideRect(const WinRect& owner, int gap, int top, int width, int height,
                   const WinRect& area) {
  const int leftEdge = area.IsEmpty() ? 0 : area.left;
  int x = owner.left - gap - width;
  // The right side is not checked against the area's right edge; KeepInside handles any overflow.
  if (x < leftEdge) x = owner.right + gap;
  return KeepInside(WinRect::FromXYWH(x, owner.top + top, width, height), area);
}

WinRect DropDownRect(const WinRect& anchor, int left, int width, int height, const WinRect& area) {
  const WinRect below = WinRect::FromXYWH(left, anchor.bottom, width, height);
  // Below is kept when no area is known or when it fits; otherwise above wins only with strictly
  // more room, so a tie stays below.
  if (area.IsEmpty() || below.bottom <= area.bottom) return KeepInside(below, area);
  const WinRect above = WinRect::FromXYWH(left, anchor.top - height, width, height);
  const int roomBelow = area.bottom - anchor.bottom;
  const int roomAbove = anchor.top - area.top;
  return KeepInside(roomAbove > roomBelow ? above : below, area);
}

WinRect ScreenRectOf(const UIControl& control) {
  UIPoint origin;
  control.ScreenOrigin(&origin);
  return WinRect::FromXYWH(origin.x, origin.y, control.Width(), control.Height());
}

}  // namespace vr
