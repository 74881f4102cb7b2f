// The month grid's arithmetic with numbers alone.
#include <gtest/gtest.h>

#include "calendar/LunarCalendar.h"
#include "tests/support/CaseName.h"
#include "views/MonthLayout.h"

namespace vr {
namespace {

struct ShapeCase {
  int year, month, firstDayOfWeek;
  MonthShape expected;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.year << "-" << c.month << " from " << c.firstDayOfWeek;
}

class MonthShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MonthShapeTest, Month_ShapeOfMonth_LeadingDaysAndRows) {
  const ShapeCase& c = GetParam();
  EXPECT_EQ(
      ShapeOfMonth(WeekDay(c.year, c.month, 1), DaysInMonth(c.year, c.month), c.firstDayOfWeek),
      c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    KnownMonths, MonthShapeTest,
    ::testing::Values(ShapeCase{2015, 2, 0, {0, 4}},  // 1st a Sunday, 28 days
                      ShapeCase{2015, 2, 1, {6, 5}},  // the same month from Monday
                      ShapeCase{2021, 5, 0, {6, 6}},  // 1st a Saturday, 31 days
                      ShapeCase{2021, 5, 1, {5, 6}},  //
                      ShapeCase{2021, 5, 6, {0, 5}},  // weeks from Saturday
                      ShapeCase{2024, 2, 4, {0, 5}}),
    [](const auto& info) {
      return test::CaseName(info.param.year, info.param.month, "from", info.param.firstDayOfWeek);
    });  // 1st a Thursday, leap February

// Every month of 1900..2100 from every first week day: the 1st lands in its
// week day's column and the rows hold the month with no empty row.
TEST(MonthShapeSweep, EveryMonthAndFirstDay_ShapeOfMonth_HoldsTheMonthExactly) {
  for (int year = 1900; year <= 2100; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const int weekDay = WeekDay(year, month, 1);
      const int days = DaysInMonth(year, month);
      for (int first = 0; first < 7; ++first) {
        const MonthShape s = ShapeOfMonth(weekDay, days, first);
        ASSERT_GE(s.leading, 0);
        ASSERT_LE(s.leading, 6);
        ASSERT_EQ((first + s.leading) % 7, weekDay) << year << "-" << month << " from " << first;
        ASSERT_GE(s.rows, 4);
        ASSERT_LE(s.rows, 6);
        ASSERT_GE(s.rows * 7, s.leading + days);
        ASSERT_LT((s.rows - 1) * 7, s.leading + days);
      }
    }
  }
}

TEST(FirstDayOfWeek, StoredValues_Effective_OutOfRangeIsMonday) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {6, 6}, {7, 1}, {9, 1}, {-1, 1}};
  for (const auto& [stored, effective] : cases) {
    EXPECT_EQ(EffectiveFirstDayOfWeek(stored), effective) << stored;
  }
}

struct CellCase {
  int row, column, rows;
  UIRect expected;
};

// The default 645 x 400 grid: columns 92 wide, the cell area 360 high.
TEST(RiliGeometry, DefaultSize_RiliCellRect_LeavesGapsAndStretchesTheLastOnes) {
  const CellCase cases[] = {
      {0, 0, 5, {0, 1, 91, 72}},       {1, 3, 5, {276, 73, 367, 144}},
      {4, 6, 5, {552, 289, 645, 359}},  // last row and column reach the edges
      {3, 0, 4, {0, 271, 91, 359}},    {5, 2, 6, {184, 301, 275, 359}},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(RiliCellRect(c.row, c.column, c.rows, 645, 360), c.expected)
        << c.row << "," << c.column << " of " << c.rows;
  }
}

// The grid lines are drawn in the pixel gaps the cells leave free.
TEST(RiliGeometry, AnySize_GridLines_FallInTheCellGaps) {
  for (int width : {300, 645, 700}) {
    for (int height : {200, 400, 555}) {
      for (int rows = 4; rows <= 6; ++rows) {
        const int area = height - kRiliHeadHeight;
        for (int column = 0; column < 6; ++column) {
          const UIRect cell = RiliCellRect(0, column, rows, width, area);
          const UIRect next = RiliCellRect(0, column + 1, rows, width, area);
          EXPECT_EQ(RiliColumnLineX(column, width), cell.right);
          EXPECT_EQ(next.left, cell.right + 1);
          EXPECT_EQ(RiliHeadRect(column, width, kRiliHeadHeight).right, cell.right);
        }
        for (int row = 0; row + 1 < rows; ++row) {
          const UIRect cell = RiliCellRect(row, 0, rows, width, area);
          const UIRect below = RiliCellRect(row + 1, 0, rows, width, area);
          EXPECT_EQ(RiliRowLineY(row, rows, height), kRiliHeadHeight + cell.bottom);
          EXPECT_EQ(below.top, cell.bottom + 1);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vr
