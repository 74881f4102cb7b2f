// The scale applied between the framework and the screen: window places and
// sizes multiplied on the way out, input divided on the way back, and a new
// scale taking effect on live windows.
#include "platform/ScaledWindowSystem.h"

#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"

namespace vr {
namespace {

using T = WindowEventType;

// A headless screen behind the scale, and a window opened on it shown, its
// first events left out.
class ScaledFixture : public ::testing::Test {
 protected:
  void Build(const HeadlessOptions& options, DisplayScale scale) {
    auto device = std::make_unique<HeadlessWindowSystem>(options);
    device_ = device.get();
    scaled_ = std::make_unique<ScaledWindowSystem>(std::move(device), scale);
  }

  std::unique_ptr<NativeWindow> Open(WinRect layout) {
    WindowParams p;
    p.bounds = layout;
    auto w = scaled_->CreateWindow(p, handler_);
    w->Show(false);
    device_->RunUntilIdle();
    handler_.events.clear();
    return w;
  }

  HeadlessWindowSystem* device_ = nullptr;
  std::unique_ptr<ScaledWindowSystem> scaled_;
  RecordingHandler handler_;
};

class ScaledWindowSystemTest : public ScaledFixture {
 protected:
  explicit ScaledWindowSystemTest(int percent = 150) {
    HeadlessOptions options;
    options.monitors = {{WinRect{0, 0, 3000, 2000}, WinRect{0, 0, 3000, 1950}, true}};
    Build(options, DisplayScale(percent));
  }

  WinRect DeviceBounds(const NativeWindow& w) const { return device_->Find(w.Id())->Bounds(); }
};

TEST_F(ScaledWindowSystemTest, WidgetSize_Create_MapsAtTheScaledSizeAndReadsBackUnchanged) {
  auto w = Open(WinRect::FromXYWH(101, 51, 647, 552));
  EXPECT_EQ(DeviceBounds(*w), WinRect::FromXYWH(151, 76, 970, 828));  // 151.5, 76.5 down
  EXPECT_EQ(w->Bounds(), WinRect::FromXYWH(101, 51, 647, 552));
  w->SetBounds(WinRect::FromXYWH(-7, 3, 440, 608));
  EXPECT_EQ(DeviceBounds(*w), WinRect::FromXYWH(-11, 4, 660, 912));
  EXPECT_EQ(w->Bounds(), WinRect::FromXYWH(-7, 3, 440, 608));
}

TEST_F(ScaledWindowSystemTest, ScreenFacts_Read_AreInLayoutPixels) {
  EXPECT_EQ(scaled_->Monitors().front().area, (WinRect{0, 0, 2000, 1333}));
  EXPECT_EQ(scaled_->Monitors().front().workArea, (WinRect{0, 0, 2000, 1300}));
  device_->MoveMouse({301, 299});
  device_->RunUntilIdle();
  EXPECT_EQ(scaled_->PointerPosition(), (WinPoint{201, 199}));  // centres 201.0, 199.67
}

// The device pixels on both sides of a layout edge reach the handler on
// both sides of it: the last device column of layout pixel 9 (columns 13 and
// 14 at 150 %) and the first of layout pixel 10 (column 15).
TEST_F(ScaledWindowSystemTest, ClicksAtALayoutEdge_Deliver_ThePixelOnEachSide) {
  auto w = Open(WinRect::FromXYWH(0, 0, 100, 100));
  for (const auto& [device, layout] : {std::pair{14, 9}, std::pair{15, 10}, std::pair{13, 9}}) {
    handler_.events.clear();
    device_->Click({device, device});
    device_->RunUntilIdle();
    auto downs = handler_.OfType(T::kButtonDown);
    ASSERT_EQ(downs.size(), 1u) << device;
    EXPECT_EQ(downs[0].pos, (WinPoint{layout, layout})) << device;
    EXPECT_EQ(downs[0].screenPos, (WinPoint{layout, layout})) << device;
  }
}

TEST_F(ScaledWindowSystemTest, DeviceResizeAndExpose_Report_LayoutRectangles) {
  auto w = Open(WinRect::FromXYWH(10, 10, 100, 100));
  device_->Find(w->Id())->SetBounds(WinRect::FromXYWH(15, 15, 300, 150));
  device_->RunUntilIdle();
  auto resized = handler_.OfType(T::kResized);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(resized[0].bounds, WinRect::FromXYWH(10, 10, 200, 100));
  auto exposed = handler_.OfType(T::kExpose);
  ASSERT_FALSE(exposed.empty());
  // Every layout pixel the device area touches: 300 / 1.5 = 200.
  EXPECT_EQ(exposed.back().rect, (WinRect{0, 0, 200, 100}));
}

// A new scale keeps the window's corner on the screen (where the user put
// it) and its layout size, so its device size follows; then it repaints.
TEST_F(ScaledWindowSystemTest, ScaleChange_Apply_KeepsTheCornerAndGrowsTheWindow) {
  auto w = Open(WinRect::FromXYWH(400, 300, 647, 552));
  ASSERT_EQ(DeviceBounds(*w), WinRect::FromXYWH(600, 450, 970, 828));
  scaled_->SetScale(DisplayScale(200));
  device_->RunUntilIdle();
  EXPECT_EQ(DeviceBounds(*w), WinRect::FromXYWH(600, 450, 1294, 1104));
  EXPECT_EQ(w->Bounds(), WinRect::FromXYWH(300, 225, 647, 552));
  EXPECT_FALSE(handler_.OfType(T::kDisplayChanged).empty());
  auto exposed = handler_.OfType(T::kExpose);
  ASSERT_FALSE(exposed.empty());
  EXPECT_EQ(exposed.back().rect, (WinRect{0, 0, 647, 552}));
  scaled_->SetScale(DisplayScale(100));
  device_->RunUntilIdle();
  EXPECT_EQ(DeviceBounds(*w), WinRect::FromXYWH(600, 450, 647, 552));
}

TEST_F(ScaledWindowSystemTest, WindowClosedBeforeTheRepaint_ScaleChange_TellsNobody) {
  auto w = Open(WinRect::FromXYWH(0, 0, 100, 100));
  scaled_->SetScale(DisplayScale(200));
  w.reset();
  device_->RunUntilIdle();
  EXPECT_TRUE(handler_.OfType(T::kDisplayChanged).empty());
}

// A display change (here new monitors; on X11 also new X resources) lets the
// owner choose the scale again before the windows hear of it.
TEST_F(ScaledWindowSystemTest, DisplayChanged_Hook_ChoosesTheScaleBeforeTheWindowsHear) {
  auto w = Open(WinRect::FromXYWH(100, 100, 200, 100));
  int calls = 0;
  scaled_->SetDisplayChangedHook([&] {
    ++calls;
    scaled_->SetScale(DisplayScale(200));
  });
  device_->SetMonitors({{WinRect{0, 0, 3840, 2160}, WinRect{0, 0, 3840, 2160}, true}});
  device_->RunUntilIdle();
  EXPECT_GE(calls, 1);
  EXPECT_EQ(DeviceBounds(*w), WinRect::FromXYWH(150, 150, 400, 200));
  auto changed = handler_.OfType(T::kDisplayChanged);
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(scaled_->Monitors().front().area, (WinRect{0, 0, 1920, 1080}));
}

TEST_F(ScaledWindowSystemTest, PresentedArea_Push_CoversItsDevicePixels) {
  auto w = Open(WinRect::FromXYWH(0, 0, 100, 100));
  ASSERT_NE(w->BackBuffer(), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(w->BackBuffer()), 150);
  w->Present(WinRect{3, 5, 9, 11});
  EXPECT_EQ(device_->Find(w->Id())->LastPresented(), (WinRect{4, 7, 13, 16}));
}

// Two monitors side by side, 1920 × 1080 each: the left one at the
// program's 100 %, the right one at a scale of its own, 200 %.
class PerMonitorScaleTest : public ScaledFixture {
 protected:
  PerMonitorScaleTest() {
    HeadlessOptions options;
    options.monitors = {{WinRect{0, 0, 1920, 1080}, WinRect{0, 0, 1920, 1080}, true},
                        {WinRect{1920, 0, 3840, 1080}, WinRect{1920, 0, 3840, 1080}, false}};
    Build(options, DisplayScale(100));
    scaled_->SetScales(DisplayScale(100), RightIsDense);
  }

  static std::optional<DisplayScale> RightIsDense(const MonitorInfo& m) {
    if (m.area.left == 1920) return DisplayScale(200);
    return std::nullopt;
  }

  HeadlessWindow& Device(const NativeWindow& w) const { return *device_->Find(w.Id()); }
  // Moves the device window as a window manager or `xdotool windowmove` would.
  void MoveDevice(const NativeWindow& w, int x, int y) {
    const WinRect b = Device(w).Bounds();
    Device(w).SetBounds(WinRect::FromXYWH(x, y, b.Width(), b.Height()));
    device_->RunUntilIdle();
  }
};

// Moved across, the window takes the other monitor's scale: its corner stays
// where it was put, its device size follows, and it repaints whole.
TEST_F(PerMonitorScaleTest, WindowMovedToTheDenseMonitorAndBack_Move_SizeFollowsCornerStays) {
  auto w = Open(WinRect::FromXYWH(100, 100, 647, 552));
  ASSERT_EQ(Device(*w).Bounds(), WinRect::FromXYWH(100, 100, 647, 552));
  MoveDevice(*w, 2000, 100);
  EXPECT_EQ(Device(*w).Bounds(), WinRect::FromXYWH(2000, 100, 1294, 1104));
  EXPECT_EQ(w->Scale().Percent(), 200);
  EXPECT_EQ(w->Bounds(), WinRect::FromXYWH(1960, 50, 647, 552));
  EXPECT_FALSE(handler_.OfType(T::kDisplayChanged).empty());
  auto exposed = handler_.OfType(T::kExpose);
  ASSERT_FALSE(exposed.empty());
  EXPECT_EQ(exposed.back().rect, (WinRect{0, 0, 647, 552}));
  // The handler never hears of the halved size the move reported first.
  for (const WindowEvent& e : handler_.OfType(T::kResized))
    EXPECT_EQ(e.bounds.Width(), 647) << e.bounds.Width();
  MoveDevice(*w, 300, 200);
  EXPECT_EQ(Device(*w).Bounds(), WinRect::FromXYWH(300, 200, 647, 552));
  EXPECT_EQ(w->Scale().Percent(), 100);
}

// While the window holds the pointer (it moves itself under the pointer)
// its scale stays; the release gives it the scale of where it ended.
TEST_F(PerMonitorScaleTest, WindowDraggedAcross_WhileHeld_KeepsItsScaleUntilReleased) {
  auto w = Open(WinRect::FromXYWH(100, 100, 647, 552));
  w->SetCapture();
  w->SetBounds(WinRect::FromXYWH(2000, 100, 647, 552));
  device_->RunUntilIdle();
  EXPECT_EQ(w->Scale().Percent(), 100);
  EXPECT_EQ(Device(*w).Bounds().Width(), 647);
  w->ReleaseCapture();
  device_->RunUntilIdle();
  EXPECT_EQ(w->Scale().Percent(), 200);
  // Layout (2000, 100) lies 80, 100 layout pixels into the right monitor.
  EXPECT_EQ(Device(*w).Bounds(), WinRect::FromXYWH(2080, 200, 1294, 1104));
}

// A window opened in the dense monitor's layout area (a pop-up beside the
// widget there) is made at that monitor's scale, in its place.
TEST_F(PerMonitorScaleTest, WindowOpenedOnTheDenseMonitor_Create_AtItsScaleAndPlace) {
  auto w = Open(WinRect::FromXYWH(2000, 100, 300, 200));
  EXPECT_EQ(w->Scale().Percent(), 200);
  EXPECT_EQ(Device(*w).Bounds(), WinRect::FromXYWH(2080, 200, 600, 400));
  EXPECT_EQ(w->Bounds(), WinRect::FromXYWH(2000, 100, 300, 200));
  const std::vector<MonitorInfo> monitors = scaled_->Monitors();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(monitors[1].area, (WinRect{1920, 0, 2880, 540}));
  EXPECT_EQ(ToScreenPixels(*scaled_, WinPoint{2000, 100}), (WinPoint{2080, 200}));
  EXPECT_EQ(FromScreenPixels(*scaled_, WinPoint{2080, 200}), (WinPoint{2000, 100}));
}

// Monitors that change (here the dense one goes) rescale the windows on them.
TEST_F(PerMonitorScaleTest, DenseMonitorUnplugged_DisplayChanged_WindowTakesTheRemainingScale) {
  scaled_->SetDisplayChangedHook([&] { scaled_->SetScales(DisplayScale(100), RightIsDense); });
  auto w = Open(WinRect::FromXYWH(2000, 100, 300, 200));
  ASSERT_EQ(w->Scale().Percent(), 200);
  device_->SetMonitors({{WinRect{0, 0, 1920, 1080}, WinRect{0, 0, 1920, 1080}, true}});
  device_->RunUntilIdle();
  EXPECT_EQ(w->Scale().Percent(), 100);
  EXPECT_EQ(Device(*w).Bounds(), WinRect::FromXYWH(2080, 200, 300, 200));
}

}  // namespace
}  // namespace vr
