// The scale arithmetic: layout edges to device edges, device pixels back to
// layout pixels, and where the program's scale comes from.
#include "platform/DisplayScale.h"

#include <gtest/gtest.h>

namespace vr {
namespace {

constexpr int kPercents[] = {100, 125, 150, 175, 200, 250, 300};

TEST(DisplayScale, KnownSizes_Edge_RoundToNearestHalvesDown) {
  const struct {
    int percent;
    int layout;
    int device;
  } rows[] = {
      {100, 647, 647},  {200, 647, 1294}, {200, 552, 1104}, {150, 647, 970},  // 970.5 down
      {150, 552, 828},  {125, 647, 809},                                      // 808.75
      {175, 647, 1132},                                                       // 1132.25
      {150, 1, 1},      {150, 3, 4},      {125, 2, 2},      {125, 6, 7},      // 7.5 down
      {150, -1, -2},    {150, -3, -5},                                        // left of the primary
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.percent << "% of " << r.layout);
    EXPECT_EQ(DisplayScale(r.percent).Edge(r.layout), r.device);
  }
}

TEST(DisplayScale, OutOfRangePercent_Construct_IsClamped) {
  EXPECT_EQ(DisplayScale(0).Percent(), 100);
  EXPECT_EQ(DisplayScale(-200).Percent(), 100);
  EXPECT_EQ(DisplayScale(1000).Percent(), DisplayScale::kMaxPercent);
}

// Layout edges survive the trip to the device and back, at every scale and
// also left of or above the primary monitor.
TEST(DisplayScale, EveryLayoutEdge_ToDeviceAndBack_IsTheSame) {
  for (int percent : kPercents) {
    const DisplayScale s(percent);
    for (int layout = -3000; layout <= 5000; ++layout) {
      ASSERT_EQ(s.Logical(s.Edge(layout)), layout) << percent << "% at " << layout;
    }
  }
}

// What is hit is what is drawn: every device pixel maps to the one layout
// pixel whose device span holds it, so at the shared edge of two scaled
// controls the pixel of the left control's last column hits the left one and
// the next pixel the right one, with no pixel belonging to both or neither.
TEST(DisplayScale, EveryDevicePixel_ToLayout_LiesInsideThatPixelsDeviceSpan) {
  for (int percent : kPercents) {
    const DisplayScale s(percent);
    for (int device = -4000; device <= 8000; ++device) {
      const int layout = s.Logical(device);
      ASSERT_LE(s.Edge(layout), device) << percent << "% at " << device;
      ASSERT_LT(device, s.Edge(layout + 1)) << percent << "% at " << device;
    }
  }
}

// Adjacent controls share their edge: spans neither overlap nor leave gaps,
// and no layout pixel is drawn narrower than one device pixel.
TEST(DisplayScale, AdjacentLayoutPixels_ToDevice_TileWithoutGapsAndNoneEmpty) {
  for (int percent : kPercents) {
    const DisplayScale s(percent);
    for (int layout = -500; layout <= 2000; ++layout) {
      const int width = s.Edge(layout + 1) - s.Edge(layout);
      ASSERT_GE(width, percent / 100) << percent << "% at " << layout;
      ASSERT_LE(width, (percent + 99) / 100) << percent << "% at " << layout;
    }
  }
}

TEST(DisplayScale, Sources_Choose_FollowTheOrderUsersExpect) {
  const struct {
    const char* why;
    ScaleSources sources;
    int percent;
  } rows[] = {
      {"nothing set", {}, 100},
      {"setting wins", {150, "2", "1.25", 192.0}, 150},
      {"setting 0 follows the desktop", {0, "", "", 192.0}, 200},
      {"setting off the list still counts", {300, "", "", std::nullopt}, 300},
      {"setting below 100 is ignored", {50, "", "", 144.0}, 150},
      {"GDK_SCALE before Qt and Xft", {0, "2", "1.5", 120.0}, 200},
      {"GDK_SCALE takes whole factors", {0, "1.5", "", std::nullopt}, 100},
      {"unreadable GDK_SCALE falls through", {0, "two", "1.5", std::nullopt}, 150},
      {"QT_SCALE_FACTOR before Xft", {0, "", "1.75", 96.0}, 175},
      {"QT_SCALE_FACTOR to the nearest quarter", {0, "", "1.3", std::nullopt}, 125},
      {"Xft.dpi 192", {0, "", "", 192.0}, 200},
      {"Xft.dpi 144", {0, "", "", 144.0}, 150},
      {"Xft.dpi 120", {0, "", "", 120.0}, 125},
      {"Xft.dpi 96", {0, "", "", 96.0}, 100},
      {"Xft.dpi 72 stays 100", {0, "", "", 72.0}, 100},
      {"huge Xft.dpi is capped", {0, "", "", 4000.0}, DisplayScale::kMaxPercent},
      {"GDK_SCALE 0 falls through", {0, "0", "", 144.0}, 150},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(ChooseScalePercent(r.sources), r.percent);
  }
}

TEST(DisplayScale, ResourceTexts_ReadXftDpi_FindsTheValue) {
  const struct {
    const char* text;
    std::optional<double> dpi;
  } rows[] = {
      {"", std::nullopt},
      {"Xft.dpi:\t192\n", 192.0},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0},
      {"*dpi: 120\n", 120.0},
      {"*dpi: 120\nXft.dpi: 192\n", 192.0},
      {"Xft.dpi: 192\n*dpi: 120\n", 192.0},
      {"Xft.dpi: lots\n", std::nullopt},
      {"Xft.dpi: -5\n", std::nullopt},
      {"Xft.dpinot: 144\n", std::nullopt},
      {"Xft.dpi: 144", 144.0},  // no final line break
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(XftDpiFromResources(r.text), r.dpi);
  }
}

}  // namespace
}  // namespace vr
