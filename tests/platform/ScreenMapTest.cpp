// Screen positions when monitors differ in scale, and which scale a window
// takes from the monitors under it.
#include "platform/ScreenMap.h"

#include <gtest/gtest.h>

namespace vr {
namespace {

MonitorInfo Monitor(WinRect area) { return MonitorInfo{area, area, false}; }

// A 100 % monitor on the left, a 200 % one on its right, both 1920 × 1080.
ScreenMap LeftNormalRightDense() {
  return ScreenMap({Monitor({0, 0, 1920, 1080}), Monitor({1920, 0, 3840, 1080})},
                   {DisplayScale(100), DisplayScale(200)}, DisplayScale(100));
}

TEST(ScreenMap, SameScaleEverywhere_Map_IsThatScaleAcrossTheScreen) {
  const ScreenMap map({Monitor({0, 0, 1920, 1080}), Monitor({1920, 0, 3840, 1080})},
                      {DisplayScale(150), DisplayScale(150)}, DisplayScale(150));
  ASSERT_TRUE(map.Uniform());
  for (WinPoint device : {WinPoint{0, 0}, WinPoint{1919, 5}, WinPoint{1920, 5}, WinPoint{3000, 900},
                          WinPoint{-7, -3}}) {
    EXPECT_EQ(map.ToLogical(device), DisplayScale(150).ToLogical(device));
  }
  EXPECT_EQ(map.ToLogical(Monitor({1920, 0, 3840, 1080})).area, (WinRect{1280, 0, 2560, 720}));
}

// Each monitor keeps its corner; its size is divided by its own scale.
TEST(ScreenMap, MonitorsOfTwoScales_Areas_KeepTheirCornersAndDivideTheirSize) {
  const ScreenMap map = LeftNormalRightDense();
  ASSERT_FALSE(map.Uniform());
  EXPECT_EQ(map.ToLogical(Monitor({0, 0, 1920, 1080})).area, (WinRect{0, 0, 1920, 1080}));
  MonitorInfo right = Monitor({1920, 0, 3840, 1080});
  right.workArea = WinRect{1920, 40, 3840, 1080};  // a panel along its top
  const MonitorInfo logical = map.ToLogical(right);
  EXPECT_EQ(logical.area, (WinRect{1920, 0, 2880, 540}));
  EXPECT_EQ(logical.workArea, (WinRect{1920, 20, 2880, 540}));
}

TEST(ScreenMap, PointsOnEitherMonitor_ToLogicalAndBack_AreWhereTheyWere) {
  const ScreenMap map = LeftNormalRightDense();
  const struct {
    WinPoint device;
    WinPoint layout;
  } rows[] = {
      {{0, 0}, {0, 0}},          {{1919, 1079}, {1919, 1079}}, {{1920, 0}, {1920, 0}},
      {{2000, 100}, {1960, 50}}, {{3838, 1078}, {2879, 539}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.device.x << "," << r.device.y);
    EXPECT_EQ(map.ToLogical(r.device), r.layout);
    EXPECT_EQ(map.ToDevice(r.layout), r.device);
    EXPECT_EQ(map.ScaleAt(r.device).Percent(), r.device.x < 1920 ? 100 : 200);
  }
  // Beyond every monitor: the nearest one maps it.
  EXPECT_EQ(map.ToLogical(WinPoint{4000, 100}), (WinPoint{2960, 50}));
  EXPECT_EQ(map.ToDevice(WinPoint{2960, 50}), (WinPoint{4000, 100}));
}

// The monitor under the window's centre decides, also for a window that
// spans both.
TEST(ScreenMap, WindowAcrossTwoMonitors_WindowScale_TheOneUnderItsCentre) {
  const ScreenMap map = LeftNormalRightDense();
  const DisplayScale normal(100), dense(200);
  const struct {
    int left;
    DisplayScale current;
    DisplayScale chosen;
  } rows[] = {
      {100, normal, normal}, {1500, normal, normal},  // centre 1823: left
      {1700, normal, dense},                          // centre 2023: right, 2347 at 200 %
      {1700, dense, dense},  {1300, dense, dense},    // centre 1947 at 200 %
      {1000, dense, normal},                          // centre 1647 at 200 %
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.left << " at " << r.current.Percent());
    EXPECT_EQ(map.WindowScale(WinPoint{r.left, 100}, 647, 552, r.current), r.chosen);
  }
}

// A dense monitor on the left: a window that shrinks when its centre
// reaches the right one could, with its corner kept, have its centre back
// on the left. It keeps whichever scale it has there.
TEST(ScreenMap, WindowWhoseCentreCrossesBackWhenRescaled_WindowScale_StaysAsItIs) {
  const ScreenMap map({Monitor({0, 0, 1920, 1080}), Monitor({1920, 0, 3840, 1080})},
                      {DisplayScale(200), DisplayScale(100)}, DisplayScale(100));
  // At 200 % the centre is at 1500 + 647 = 2147 (right); at 100 % at 1823 (left).
  for (int percent : {100, 200}) {
    EXPECT_EQ(map.WindowScale(WinPoint{1500, 0}, 647, 552, DisplayScale(percent)).Percent(),
              percent);
  }
  // Far enough right, it takes the right one's scale for good.
  EXPECT_EQ(map.WindowScale(WinPoint{1800, 0}, 647, 552, DisplayScale(200)).Percent(), 100);
}

}  // namespace
}  // namespace vr
