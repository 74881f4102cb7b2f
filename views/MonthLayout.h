#pragma once
#include <cstdint>

#include "ui/core/UIGeometry.h"

namespace vr {

// The arithmetic of a month laid out by weeks, kept pure so every view that
// shows a month agrees on it and it can be tested with numbers alone.

// The first day of the week in use: a stored value 0..6 (0 = Sunday) as is;
// anything else (a hand-edited cfg.ini) reads as Monday, the default.
int EffectiveFirstDayOfWeek(int32_t stored);

// How a month falls on the grid: the days of the previous month before the
// 1st (0..6) and the week rows needed (4..6).
struct MonthShape {
  int leading = 0;
  int rows = 0;
  bool operator==(const MonthShape&) const = default;
};
// `weekDayOfFirst` is the week day of the 1st (0 = Sunday); leading is the n
// in 0..6 with (firstDayOfWeek + n) mod 7 = weekDayOfFirst.
MonthShape ShapeOfMonth(int weekDayOfFirst, int daysInMonth, int firstDayOfWeek);

// The grid's geometry inside a control of `width` x `height`: a header strip
// on top, then the cells. Columns are width / 7 wide, rows (height - header)
// / rows high; the last column takes the rest of the width. Each cell leaves
// its right column and bottom row of pixels to the grid lines.
inline constexpr int kRiliHeadHeight = 40;
inline constexpr int kRiliColumns = 7;

// Cell (row, column) in the coordinates of the cell area (width x areaHeight);
// the last visible row reaches down to the area's bottom - 1.
UIRect RiliCellRect(int row, int column, int visibleRows, int width, int areaHeight);
// Week-day name `column` in the header's coordinates.
UIRect RiliHeadRect(int column, int width, int headHeight);
// x of the vertical grid line right of `column` (0..5), in control coordinates.
int RiliColumnLineX(int column, int width);
// y of the horizontal grid line under `row`, in control coordinates.
int RiliRowLineY(int row, int visibleRows, int height);

}  // namespace vr
