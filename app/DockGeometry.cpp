/*
 * Turns monitor rectangles and a window rectangle into edge-hiding decisions and keeps no state of
 * its own. The monitor a window overlaps most gives a frame. The frame decides which side the
 * window touches, and that side gives the hidden and the revealed positions. SlidePath lists the
 * steps between those positions, and callers pass one frame through the whole chain.
 */
#include "app/DockGeometry.h"

#include <algorithm>
#include <cstdint>

namespace vr {
namespace {

// Index of the monitor the window overlaps most, or -1 when it overlaps
// none (a window wholly beyond every monitor).
int HoldingIndex(const std::vector<MonitorInfo>& monitors, const WinRect& window) {
  int best = -1;
  int64_t bestArea = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const WinRect r = WinRect::Intersect(monitors[i].area, window);
    // Widened to 64 bits before multiplying, so large rectangles cannot overflow int.
    const int64_t area = static_cast<int64_t>(r.Width()) * r.Height();
    // Only a larger positive overlap replaces the best, so a window on no monitor keeps -1 and a
    // tie keeps the earlier monitor.
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// A half-open overlap test: spans that only touch, such as 0..10 and 10..20, do not meet.
bool SpansMeet(int a0, int a1, int b0, int b1) { return a0 < b1 && b0 < a1; }

int StepAxis(int at, int target, int direction) {
  for (int i = 0; i < kSlideStep && at != target; ++i) at += direction;
  return at;
}

}  // namespace

EdgeFrame HoldingFrame(const std::vector<MonitorInfo>& monitors, const WinRect& window) {
  const int held = HoldingIndex(monitors, window);
  if (held < 0) return EdgeFrame{};
  EdgeFrame frame;
  const WinRect m = monitors[static_cast<size_t>(held)].area;
  frame.area = m;
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (static_cast<int>(i) == held) continue;
    const WinRect n = monitors[i].area;
    const bool besideWindowRows = SpansMeet(n.top, n.bottom, window.top, window.bottom);
    // With monitor A at x 0..1920 and B at 1920..3840, B's left equals A's right. A window on A
    // therefore loses its right edge while its rows overlap B's. No bottom edge is tracked.
    if (n.right == m.left && besideWindowRows) frame.left = false;
    if (n.left == m.right && besideWindowRows) frame.right = false;
    if (n.bottom == m.top && SpansMeet(n.left, n.right, window.left, window.right))
      frame.top = false;
  }
  return frame;
}

WinRect HoldingWorkArea(const std::vector<MonitorInfo>& monitors, const WinRect& window) {
  const int held = HoldingIndex(monitors, window);
  return held < 0 ? WinRect{} : monitors[static_cast<size_t>(held)].workArea;
}

DockSide TouchedEdge(const WinRect& window, const EdgeFrame& frame) {
  if (frame.left && window.left <= frame.area.left) return kDockLeft;
  if (frame.top && window.top <= frame.area.top) return kDockTop;
  if (frame.right && window.right >= frame.area.right) return kDockRight;
  return kDockNone;
}

WinPoint DockTarget(DockSide side, const WinRect& window, const EdgeFrame& frame) {
  const WinRect& m = frame.area;
  // Raised to the start first, then lowered to the far limit: the limit wins.
  const int top = std::min(std::max(window.top, m.top), m.top + m.Height());
  switch (side) {
    case kDockLeft:
      // With area.left 0 and a window 300 wide, the window's left goes to -299.
      return {m.left + 1 - window.Width(), top};
    case kDockTop:
      // A window 300 wide at left 1800, on a monitor spanning 0..1920, becomes min(max(1800, 0),
      // 1620) = 1620, keeping it wholly within the monitor's width.
      return {std::min(std::max(window.left, m.left), m.left + m.Width() - window.Width()),
              m.top + 1 - window.Height()};
    case kDockRight:
      return {m.right - 1, top};
    case kDockNone:
      break;
  }
  return {window.left, window.top};
}

WinPoint RevealTarget(DockSide side, const WinRect& window, const EdgeFrame& frame) {
  switch (side) {
    case kDockLeft:
      // Its left sits at area.left - 1, still at or beyond the edge, so TouchedEdge keeps
      // reporting this side.
      return {frame.area.left - 1, window.top};
    case kDockTop:
      return {window.left, frame.area.top - 1};
    case kDockRight:
      return {frame.area.right - window.Width() + 1, window.top};
    case kDockNone:
      break;
  }
  return {window.left, window.top};
}

std::vector<WinPoint> SlidePath(WinPoint from, WinPoint to) {
  // Each axis keeps the direction it set out in.
  const int dx = to.x > from.x ? 1 : -1;
  const int dy = to.y > from.y ? 1 : -1;
  std::vector<WinPoint> path;
  WinPoint at = from;
  while (at != to) {
    at = {StepAxis(at.x, to.x, dx), StepAxis(at.y, to.y, dy)};
    path.push_back(at);
  }
  return path;
}

GripSize GripDragSize(const WinRect& atPress, WinPoint pressPos, WinPoint pointerPos,
                      GripSize minimum) {
  // Width 400 at the press with the pointer now 50 pixels left of the press point gives 350; 150
  // pixels left gives 250, which a minimum of 300 raises to 300.
  return {std::max(atPress.Width() + (pointerPos.x - pressPos.x), minimum.width),
          std::max(atPress.Height() + (pointerPos.y - pressPos.y), minimum.height)};
}

DockSide DockSideFromSetting(int value) {
  return value >= kDockLeft && value <= kDockRight ? static_cast<DockSide>(value) : kDockNone;
}

}  // namespace vr
