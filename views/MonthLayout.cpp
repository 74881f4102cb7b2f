/*
 * Computes the month grid's numbers: the first day of the week, how a month fills week rows, and
 * the pixel rectangles and lines of cells and header, all from plain integers.
 */
#include "views/MonthLayout.h"

#include <algorithm>

namespace vr {
namespace {

constexpr int kMondayFirst = 1;

int ColumnWidth(int width) { return std::max(width, 0) / kRiliColumns; }

int RowHeight(int visibleRows, int areaHeight) {
  return std::max(areaHeight, 0) / std::max(visibleRows, 1);
}

}  // namespace

int EffectiveFirstDayOfWeek(int32_t stored) {
  // Stored values outside 0..6 fall back to 1, Monday.
  return stored >= 0 && stored < kRiliColumns ? stored : kMondayFirst;
}

MonthShape ShapeOfMonth(int weekDayOfFirst, int daysInMonth, int firstDayOfWeek) {
  MonthShape shape;
  // With the 1st on Wednesday (3) and Monday first (1), leading is 2; the 1st on Sunday with
  // Monday first gives -1 % 7 = -1, and adding 7 makes 6.
  shape.leading = ((weekDayOfFirst - firstDayOfWeek) % 7 + 7) % 7;  // [0, 6]
  // E.g. leading 6 and 31 days: (6 + 31 + 6) / 7 = 6 rows.
  shape.rows = (shape.leading + daysInMonth + 6) / 7;               // [4, 6] for 28..31 days
  return shape;
}

UIRect RiliCellRect(int row, int column, int visibleRows, int width, int areaHeight) {
  const int c = ColumnWidth(width);
  const int r = RowHeight(visibleRows, areaHeight);
  UIRect rect;
  rect.left = column * c;
  // Width 300 gives columns 42 wide; column 5 ends at 251, and the last one reaches 300, taking
  // the 6 leftover pixels.
  rect.right = column == kRiliColumns - 1 ? width : (column + 1) * c - 1;
  rect.top = 1 + row * r;
  rect.bottom = row == visibleRows - 1 ? areaHeight - 1 : rect.top + r - 1;
  return rect;
}

UIRect RiliHeadRect(int column, int width, int headHeight) {
  const int c = ColumnWidth(width);
  return UIRect{column * c, 1, column == kRiliColumns - 1 ? width : (column + 1) * c - 1,
                headHeight};
}

int RiliColumnLineX(int column, int width) { return (column + 1) * ColumnWidth(width) - 1; }

int RiliRowLineY(int row, int visibleRows, int height) {
  // The header height is added, so the line lies in control coordinates.
  return kRiliHeadHeight + (row + 1) * RowHeight(visibleRows, height - kRiliHeadHeight);
}

}  // namespace vr
