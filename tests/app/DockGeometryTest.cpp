// The edge-hiding arithmetic on tables of virtual monitors: which edge a
// window touches, where it hides and comes back, the slide's steps, the
// grip's sizes; one monitor at the origin and two side by side.
#include "app/DockGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace vr {
namespace {

const WinRect kFullHd{0, 0, 1920, 1080};
// A second monitor to the right of the first, shorter than it.
const WinRect kRightOfIt{1920, 0, 3200, 1024};
// A third one below the first.
const WinRect kBelowIt{0, 1080, 1920, 2160};

std::vector<MonitorInfo> One() { return {{kFullHd, WinRect{0, 0, 1920, 1040}, true}}; }
std::vector<MonitorInfo> Pair() {
  return {{kFullHd, WinRect{0, 0, 1920, 1040}, true}, {kRightOfIt, kRightOfIt, false}};
}
std::vector<MonitorInfo> Stacked() {
  return {{kFullHd, kFullHd, true}, {kBelowIt, kBelowIt, false}};
}

TEST(DockGeometryTest, MonitorTables_HoldingFrame_OpenOnlyAtDesktopEdges) {
  const struct {
    const char* what;
    std::vector<MonitorInfo> monitors;
    WinRect window;
    EdgeFrame expected;
  } cases[] = {
      {"one monitor", One(), WinRect::FromXYWH(100, 100, 647, 552), {kFullHd, true, true, true}},
      {"left of a pair",
       Pair(),
       WinRect::FromXYWH(100, 100, 647, 552),
       {kFullHd, true, true, false}},
      {"right of a pair",
       Pair(),
       WinRect::FromXYWH(2000, 100, 647, 552),
       {kRightOfIt, false, true, true}},
      // Most of it on the right monitor: that one holds it.
      {"straddling, mostly right",
       Pair(),
       WinRect::FromXYWH(1800, 100, 647, 552),
       {kRightOfIt, false, true, true}},
      // The right monitor ends at 1024: below that the first one's right
      // edge is an edge of the desktop.
      {"beside nothing",
       Pair(),
       WinRect::FromXYWH(1500, 1030, 300, 40),
       {kFullHd, true, true, true}},
      {"lower of a stack",
       Stacked(),
       WinRect::FromXYWH(100, 1200, 647, 552),
       {kBelowIt, true, false, true}},
      {"on no monitor", One(), WinRect::FromXYWH(5000, 5000, 647, 552), EdgeFrame{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HoldingFrame(c.monitors, c.window), c.expected);
  }
}

TEST(DockGeometryTest, WindowPositions_TouchedEdge_LeftThenTopThenRight) {
  const EdgeFrame one{kFullHd, true, true, true};
  const EdgeFrame leftOfPair{kFullHd, true, true, false};
  const EdgeFrame rightOfPair{kRightOfIt, false, true, true};
  const struct {
    const char* what;
    EdgeFrame frame;
    WinRect window;
    DockSide expected;
  } cases[] = {
      {"inside", one, WinRect::FromXYWH(1, 1, 647, 552), kDockNone},
      {"left at 0", one, WinRect::FromXYWH(0, 100, 647, 552), kDockLeft},
      {"left beyond", one, WinRect::FromXYWH(-30, 100, 647, 552), kDockLeft},
      {"left and top: left wins", one, WinRect::FromXYWH(0, 0, 647, 552), kDockLeft},
      {"left and right: left wins", one, WinRect::FromXYWH(-10, 10, 2000, 552), kDockLeft},
      {"top", one, WinRect::FromXYWH(400, -5, 647, 552), kDockTop},
      {"top and right: top wins", one, WinRect::FromXYWH(1300, 0, 647, 552), kDockTop},
      {"right at W", one, WinRect::FromXYWH(1273, 10, 647, 552), kDockRight},
      {"right one short", one, WinRect::FromXYWH(1272, 10, 647, 552), kDockNone},
      // The first of a pair: its right edge leads on to the neighbour.
      {"pair, shared right edge", leftOfPair, WinRect::FromXYWH(1400, 10, 647, 552), kDockNone},
      // The second of a pair measures from its own origin: well inside it
      // touches nothing (measured from 0 its right would be beyond 1280).
      {"pair, inside the second", rightOfPair, WinRect::FromXYWH(2000, 10, 647, 552), kDockNone},
      {"pair, right of the second", rightOfPair, WinRect::FromXYWH(2600, 10, 647, 552), kDockRight},
      {"pair, shared left edge", rightOfPair, WinRect::FromXYWH(1900, 10, 647, 552), kDockNone},
      {"pair, top of the second", rightOfPair, WinRect::FromXYWH(2100, 0, 647, 552), kDockTop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TouchedEdge(c.window, c.frame), c.expected);
  }
}

TEST(DockGeometryTest, Sides_DockTargetAndRevealTarget_LeaveOnePixelAndComeBackBeyond) {
  const EdgeFrame one{kFullHd, true, true, true};
  const EdgeFrame second{kRightOfIt, false, true, true};
  const struct {
    const char* what;
    EdgeFrame frame;
    DockSide side;
    WinRect window;
    WinPoint dock;
    WinPoint reveal;  // from the docked place
  } cases[] = {
      {"left", one, kDockLeft, WinRect::FromXYWH(-1, 200, 647, 552), {-646, 200}, {-1, 200}},
      // The top is clamped to H, not to H - height.
      {"left, top far below",
       one,
       kDockLeft,
       WinRect::FromXYWH(0, 2000, 647, 552),
       {-646, 1080},
       {-1, 1080}},
      {"left, top above", one, kDockLeft, WinRect::FromXYWH(0, -80, 647, 552), {-646, 0}, {-1, 0}},
      {"top", one, kDockTop, WinRect::FromXYWH(300, -1, 647, 552), {300, -551}, {300, -1}},
      {"top, left beyond", one, kDockTop, WinRect::FromXYWH(-40, 0, 647, 552), {0, -551}, {0, -1}},
      {"top, right beyond",
       one,
       kDockTop,
       WinRect::FromXYWH(1500, 0, 647, 552),
       {1273, -551},
       {1273, -1}},
      {"right", one, kDockRight, WinRect::FromXYWH(1274, 300, 647, 552), {1919, 300}, {1274, 300}},
      {"right of the second",
       second,
       kDockRight,
       WinRect::FromXYWH(2554, 300, 647, 552),
       {3199, 300},
       {2554, 300}},
      {"top of the second",
       second,
       kDockTop,
       WinRect::FromXYWH(2000, 0, 647, 552),
       {2000, -551},
       {2000, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WinPoint dock = DockTarget(c.side, c.window, c.frame);
    EXPECT_EQ(dock, c.dock);
    const WinRect docked = WinRect::FromXYWH(dock.x, dock.y, c.window.Width(), c.window.Height());
    // One pixel column or row of it stays on the monitor, unless its top
    // was clamped to the monitor's bottom.
    if (docked.top < c.frame.area.bottom) {
      const WinRect visible = WinRect::Intersect(docked, c.frame.area);
      EXPECT_EQ(c.side == kDockTop ? visible.Height() : visible.Width(), 1);
    }
    const WinPoint back = RevealTarget(c.side, docked, c.frame);
    EXPECT_EQ(back, c.reveal);
    // Back on screen it still touches an edge, so it hides again.
    EXPECT_NE(TouchedEdge(WinRect::FromXYWH(back.x, back.y, c.window.Width(), c.window.Height()),
                          c.frame),
              kDockNone);
  }
}

TEST(DockGeometryTest, Moves_SlidePath_StepsOfThreeEndingOnTheTarget) {
  const struct {
    WinPoint from, to;
    std::vector<WinPoint> expected;
  } cases[] = {
      {{0, 0}, {7, -4}, {{3, -3}, {6, -4}, {7, -4}}},
      {{-1, 200}, {-8, 200}, {{-4, 200}, {-7, 200}, {-8, 200}}},
      {{5, 5}, {5, 5}, {}},
      {{10, 0}, {10, 2}, {{10, 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SlidePath(c.from, c.to), c.expected);
  // A whole dock at the left: every step at most 3 pixels, the last on target.
  const std::vector<WinPoint> path = SlidePath({-1, 200}, {-646, 200});
  ASSERT_EQ(path.size(), 215u);
  WinPoint at{-1, 200};
  for (WinPoint p : path) {
    EXPECT_LE(std::abs(p.x - at.x), kSlideStep);
    EXPECT_EQ(p.y, 200);
    at = p;
  }
  EXPECT_EQ(at, (WinPoint{-646, 200}));
}

TEST(DockGeometryTest, PointerMoves_GripDragSize_GrowsFreelyShrinksToTheMinimum) {
  const WinRect atPress = WinRect::FromXYWH(100, 100, 700, 600);
  const WinPoint press{690, 590};
  const GripSize minimum{647, 552};
  const struct {
    WinPoint pointer;
    GripSize expected;
  } cases[] = {
      {{690, 590}, {700, 600}},   {{790, 640}, {800, 650}},   {{600, 500}, {647, 552}},
      {{-900, -900}, {647, 552}}, {{5000, 590}, {5010, 600}}, {{680, 700}, {690, 710}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GripDragSize(atPress, press, c.pointer, minimum), c.expected)
        << c.pointer.x << "," << c.pointer.y;
}

TEST(DockGeometryTest, StoredValues_DockSideFromSetting_OnlyOneToThreeAreSides) {
  const struct {
    int value;
    DockSide expected;
  } cases[] = {{-1, kDockNone}, {0, kDockNone}, {1, kDockLeft}, {2, kDockTop},
               {3, kDockRight}, {4, kDockNone}, {99, kDockNone}};
  for (const auto& c : cases) EXPECT_EQ(DockSideFromSetting(c.value), c.expected) << c.value;
}

TEST(DockGeometryTest, MonitorTables_HoldingWorkArea_ThatMonitorsOrNone) {
  EXPECT_EQ(HoldingWorkArea(Pair(), WinRect::FromXYWH(100, 100, 647, 552)),
            (WinRect{0, 0, 1920, 1040}));
  EXPECT_EQ(HoldingWorkArea(Pair(), WinRect::FromXYWH(2100, 100, 647, 552)), kRightOfIt);
  EXPECT_EQ(HoldingWorkArea(Pair(), WinRect::FromXYWH(9000, 100, 647, 552)), WinRect{});
}

}  // namespace
}  // namespace vr
