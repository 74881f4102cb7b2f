#pragma once
#include <vector>

#include "platform/WindowTypes.h"

namespace vr {

// The arithmetic of the widget's edge hiding, apart from any window: which
// edge a window touches, where it hides and comes back, the steps of the
// slide between, and the size the resize grip asks for. Everything is in
// screen coordinates.

// Where a docked window hides; the numbers are what cfg.ini's hideside holds.
enum DockSide : int { kDockNone = 0, kDockLeft = 1, kDockTop = 2, kDockRight = 3 };

// The monitor holding a window, as the edge rules see it: its whole area,
// and which of its left, top and right edges are edges of the desktop. An
// edge shared with a neighbouring monitor (along the window's span) is none:
// the pointer passes on to the neighbour there, so nothing may hide at it.
struct EdgeFrame {
  WinRect area;  // all zero when no monitor holds the window
  bool left = true;
  bool top = true;
  bool right = true;
  bool operator==(const EdgeFrame&) const = default;
};

// The frame of the monitor `window` overlaps most; a window on no monitor
// gets the zero frame with all three edges open.
EdgeFrame HoldingFrame(const std::vector<MonitorInfo>& monitors, const WinRect& window);
// The work area of that same monitor; all zero when none holds the window.
WinRect HoldingWorkArea(const std::vector<MonitorInfo>& monitors, const WinRect& window);

// The edge a window touches (at or beyond it), tested left, then top, then
// right; kDockNone when none.
DockSide TouchedEdge(const WinRect& window, const EdgeFrame& frame);

// Where the window goes to hide at `side`, leaving one pixel column (row) on
// the monitor: left at x = area.left + 1 - width, top at y = area.top + 1 -
// height, right at x = area.right - 1. Along the edge the window stays
// where it is, kept between the monitor's start and its far edge (its top
// may reach area.bottom: the clamp is to the height, not height - window).
WinPoint DockTarget(DockSide side, const WinRect& window, const EdgeFrame& frame);

// Where a window docked at `side` comes back to: one pixel beyond that edge,
// so that it still touches it and hides again when the pointer leaves.
WinPoint RevealTarget(DockSide side, const WinRect& window, const EdgeFrame& frame);

// The positions a slide from `from` to `to` passes, the last being `to`:
// each step moves each axis that has not arrived by up to 3 pixels. Empty
// when from == to.
std::vector<WinPoint> SlidePath(WinPoint from, WinPoint to);
inline constexpr int kSlideStep = 3;

// The size the resize grip gives the window: the size at the press grown by
// how far the pointer went since, never below the minimum. No maximum.
struct GripSize {
  int width = 0;
  int height = 0;
  bool operator==(const GripSize&) const = default;
};
GripSize GripDragSize(const WinRect& atPress, WinPoint pressPos, WinPoint pointerPos,
                      GripSize minimum);

// A hideside read from a file: 1..3 are sides; anything else (the program
// never writes one) counts as not docked.
DockSide DockSideFromSetting(int value);

}  // namespace vr
