// The widget at an interface scale: it maps at the scaled size where its
// stored place says, a new 界面缩放 applies at once and keeps it there, and
// the place it stores means the same spot on the screen at any scale.
#include "app/UiScale.h"

#include <gtest/gtest.h>

#include <string>

#include "app/AppControls.h"
#include "app/GlobalSetting.h"
#include "app/VeskoRiliWnd.h"
#include "calendar/CalendarData.h"
#include "platform/Clock.h"
#include "platform/MonitorNames.h"
#include "platform/ScaledWindowSystem.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "ui/core/WindowMessages.h"
#include "ui/host/ThreadTask.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

// The headless screen with names for its monitors, as XRandR gives them.
class NamedMonitorsSystem final : public WindowSystem, public MonitorNames {
 public:
  // Forwards every window-system call to the headless screen and only adds the monitor names,
  // which the scale code reads to match per-monitor factors.
  NamedMonitorsSystem(std::unique_ptr<HeadlessWindowSystem> screen, std::vector<NamedMonitor> names)
      : screen_(std::move(screen)), names_(std::move(names)) {}
  std::vector<NamedMonitor> NamedMonitors() override { return names_; }

  std::unique_ptr<NativeWindow> CreateWindow(const WindowParams& params,
                                             WindowHandler& handler) override {
    return screen_->CreateWindow(params, handler);
  }
  WindowLoop& Loop() override { return screen_->Loop(); }
  std::vector<MonitorInfo> Monitors() override { return screen_->Monitors(); }
  WinPoint PointerPosition() override { return screen_->PointerPosition(); }
  bool HasCompositor() const override { return screen_->HasCompositor(); }
  std::chrono::milliseconds CaretBlinkTime() const override { return screen_->CaretBlinkTime(); }
  std::chrono::milliseconds DoubleClickTime() const override { return screen_->DoubleClickTime(); }
  std::optional<double> DesktopDpi() override { return screen_->DesktopDpi(); }

 private:
  std::unique_ptr<HeadlessWindowSystem> screen_;
  std::vector<NamedMonitor> names_;
};

class UiScaleTest : public ::testing::Test {
 protected:
  // The default is one 3840 × 2160 monitor whose work area stops at 2100.
  explicit UiScaleTest(std::vector<MonitorInfo> monitors = {{WinRect{0, 0, 3840, 2160},
                                                             WinRect{0, 0, 3840, 2100}, true}},
                       std::vector<NamedMonitor> names = {}) {
    HeadlessOptions options;
    options.monitors = std::move(monitors);
    auto device = std::make_unique<HeadlessWindowSystem>(options);
    // A raw pointer is kept before the system is handed over to the scaled wrapper, which then
    // owns it. Tests use it to read and move windows in device pixels.
    device_ = device.get();
    scaled_ = std::make_unique<ScaledWindowSystem>(
        std::make_unique<NamedMonitorsSystem>(std::move(device), std::move(names)), DisplayScale());
    tasks_ = std::make_unique<TaskWindow>(scaled_->Loop());
    follower_ = std::make_unique<UiScaleFollower>(*scaled_);
    RegisterAppControls();
    // Controls are registered and the resource loader is installed before any window is created,
    // and the destructor removes the loader only after the window is gone.
    SetResLoader(&loader_);
    (void)LoadCalendarData(VR_BIN_DIR, data_.Path());
  }
  ~UiScaleTest() override {
    if (window_) window_->CloseHost();
    window_.reset();
    SetResLoader(nullptr);
  }

  void Open(const std::string& cfg) {
    data_.Write("cfg.ini", "[VeskoRiLi]\n" + cfg);
    GetGlobalSetting().Load(data_.Path());
    // The follower is evaluated from the freshly loaded setting before the window exists, so the
    // first map already uses the scale. It is added as an observer only then, so it catches later
    // SetUiScale calls.
    follower_->Reevaluate();
    GetGlobalSetting().AddObserver(follower_.get());
    // The scaled system is passed instead of the headless one, so the window works in layout
    // pixels and the wrapper converts them.
    window_.reset(new VeskoRiliWnd(*scaled_, clock_));
    ASSERT_TRUE(window_->CreateAndShow());
    device_->RunUntilIdle();
  }
  // Device bounds are the real pixels on the headless screen, unlike the window's own bounds,
  // which stay in layout units.
  WinRect Device() { return device_->Find(window_->Native()->Id())->Bounds(); }
  std::string Cfg() { return test::ReadFileText(data_.File("cfg.ini")); }

  test::TempFolder data_;
  test::EnvGuard noBus_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  // Declared after data_, which must already be built for its path to exist. The runtime folder
  // points into the temp folder, so no user session bus is found.
  test::EnvGuard noUserBus_{"XDG_RUNTIME_DIR", data_.Path().c_str()};
  test::EnvGuard noGdk_{"GDK_SCALE", nullptr};
  test::EnvGuard noQt_{"QT_SCALE_FACTOR", nullptr};
  test::EnvGuard noQtScreens_{"QT_SCREEN_SCALE_FACTORS", nullptr};
  ResLoaderMgr loader_{EmbeddedPack()};
  HeadlessWindowSystem* device_ = nullptr;
  std::unique_ptr<ScaledWindowSystem> scaled_;
  std::unique_ptr<TaskWindow> tasks_;
  std::unique_ptr<UiScaleFollower> follower_;
  ManualClock clock_{MakeTimeRecord(2023, 1, 22, 14, 5, 9)};
  UIRefPtr<VeskoRiliWnd> window_;
};

TEST_F(UiScaleTest, StoredPlaceAt150_Start_MapsThereAtTheScaledSize) {
  Open("uiscale=150\nlastwndposx=901\nlastwndposy=300\nautohide=0\n");
  // 647 × 552 at 150 % becomes 970 × 828 (647 × 1.5 = 970.5), and the stored corner is used
  // unscaled.
  EXPECT_EQ(Device(), WinRect::FromXYWH(901, 300, 970, 828));
  EXPECT_EQ(window_->Native()->Bounds().Width(), 647);  // the layout keeps its size
}

TEST_F(UiScaleTest, ScaleChosen_Change_KeepsTheCornerGrowsAndRepaints) {
  Open("uiscale=100\nlastwndposx=1000\nlastwndposy=600\nautohide=0\n");
  ASSERT_EQ(Device(), WinRect::FromXYWH(1000, 600, 647, 552));
  const int paints = window_->PaintCount();
  GetGlobalSetting().SetUiScale(200);
  device_->RunUntilIdle();
  // The corner stays at (1000, 600) while the size doubles. The new scale is also written to
  // cfg.ini.
  EXPECT_EQ(Device(), WinRect::FromXYWH(1000, 600, 1294, 1104));
  EXPECT_GT(window_->PaintCount(), paints);
  EXPECT_NE(Cfg().find("uiscale=200\n"), std::string::npos);
  GetGlobalSetting().SetUiScale(125);
  device_->RunUntilIdle();
  // At 125 %: 647 × 1.25 = 808.75 shows as 809, and 552 × 1.25 = 690.
  EXPECT_EQ(Device(), WinRect::FromXYWH(1000, 600, 809, 690));
}

// The end of a move stores the corner in screen pixels, so the next start
// at another scale puts the widget on the same spot.
TEST_F(UiScaleTest, MovedAt175_MoveEnds_StoresScreenPixelsThatRestoreAt100) {
  Open("uiscale=175\nlastwndposx=700\nlastwndposy=350\nautohide=0\n");
  // The bounds are given in layout units, so the device position comes from the 175 % scale and is
  // read back below rather than predicted.
  window_->Native()->SetBounds(WinRect::FromXYWH(411, 222, 647, 552));
  device_->RunUntilIdle();
  // Only the end of a move stores the place, so cfg.ini is checked after this message and not
  // after SetBounds.
  window_->SendWindowMessage(wndmsg::kExitSizeMove);
  const WinRect moved = Device();
  EXPECT_NE(Cfg().find("lastwndposx=" + std::to_string(moved.left) + "\n"), std::string::npos)
      << Cfg();
  EXPECT_NE(Cfg().find("lastwndposy=" + std::to_string(moved.top) + "\n"), std::string::npos);
  window_->CloseHost();
  window_.reset();
  // The device corner saved at 175 % is reopened at 100 %. It must land on the same pixels, which
  // shows that the stored place is in screen pixels.
  Open("uiscale=100\nautohide=0\nlastwndposx=" + std::to_string(moved.left) +
       "\nlastwndposy=" + std::to_string(moved.top) + "\n");
  EXPECT_EQ(Device().left, moved.left);
  EXPECT_EQ(Device().top, moved.top);
}

// Two monitors side by side, 2560 × 1440 each, as XRandR names them; the
// desktop (KDE) gives the right one 200 % through QT_SCREEN_SCALE_FACTORS.
class PerMonitorUiScaleTest : public UiScaleTest {
 protected:
  PerMonitorUiScaleTest()
      : UiScaleTest(
            {{WinRect{0, 0, 2560, 1440}, WinRect{0, 0, 2560, 1400}, true},
             {WinRect{2560, 0, 5120, 1440}, WinRect{2560, 0, 5120, 1440}, false}},
            {{WinRect{0, 0, 2560, 1440}, "DP-1", 0}, {WinRect{2560, 0, 5120, 1440}, "HDMI-1", 1}}) {
  }
  void MoveDevice(int x, int y) {
    HeadlessWindow& device = *device_->Find(window_->Native()->Id());
    const WinRect b = device.Bounds();
    // Only the position changes, so any change in size comes from the scale being evaluated again
    // for the new monitor.
    device.SetBounds(WinRect::FromXYWH(x, y, b.Width(), b.Height()));
    device_->RunUntilIdle();
  }
};

TEST_F(PerMonitorUiScaleTest, ScreenFactorsByName_WidgetMovedAcross_FollowsEachMonitor) {
  // Factors given by name and by position in the monitor order must give the same result. The
  // guard restores the variable at the end of each pass.
  for (const char* factors : {"DP-1=1;HDMI-1=2", "1;2"}) {
    SCOPED_TRACE(factors);
    test::EnvGuard screens{"QT_SCREEN_SCALE_FACTORS", factors};
    Open("uiscale=0\nlastwndposx=2700\nlastwndposy=40\nautohide=0\n");
    // x = 2700 lies on HDMI-1 at 200 %, so the size is 1294 × 1104. Moving to (300, 200) goes back
    // to 100 % on DP-1.
    EXPECT_EQ(Device(), WinRect::FromXYWH(2700, 40, 1294, 1104));
    MoveDevice(300, 200);
    EXPECT_EQ(Device(), WinRect::FromXYWH(300, 200, 647, 552));
    MoveDevice(2800, 20);
    EXPECT_EQ(Device(), WinRect::FromXYWH(2800, 20, 1294, 1104));
    window_->CloseHost();
    window_.reset();
  }
}

// A monitor the variable does not name follows the program's other sources;
// a chosen 界面缩放 is one scale on every monitor.
TEST_F(PerMonitorUiScaleTest, UnknownNameOrChosenScale_WidgetMovedAcross_KeepsOneScale) {
  // Neither name matches a monitor, so both monitors fall back to QT_SCALE_FACTOR's 1.5.
  test::EnvGuard screens{"QT_SCREEN_SCALE_FACTORS", "eDP-1=2;HDMI-2=2"};
  test::EnvGuard qt{"QT_SCALE_FACTOR", "1.5"};
  Open("uiscale=0\nlastwndposx=100\nlastwndposy=40\nautohide=0\n");
  // 970 × 828 on both monitors shows that the unmatched per-screen factors were ignored.
  EXPECT_EQ(Device(), WinRect::FromXYWH(100, 40, 970, 828));
  MoveDevice(2700, 40);
  EXPECT_EQ(Device(), WinRect::FromXYWH(2700, 40, 970, 828));
  window_->CloseHost();
  window_.reset();
  // Now both names match, but the chosen 125 % in cfg.ini wins on both monitors.
  test::EnvGuard named{"QT_SCREEN_SCALE_FACTORS", "DP-1=1;HDMI-1=2"};
  Open("uiscale=125\nlastwndposx=100\nlastwndposy=40\nautohide=0\n");
  EXPECT_EQ(Device(), WinRect::FromXYWH(100, 40, 809, 690));
  MoveDevice(2700, 40);
  EXPECT_EQ(Device(), WinRect::FromXYWH(2700, 40, 809, 690));
  // Back to 自动: the monitor's own scale at once.
  GetGlobalSetting().SetUiScale(0);
  device_->RunUntilIdle();
  EXPECT_EQ(Device(), WinRect::FromXYWH(2700, 40, 1294, 1104));
}

}  // namespace
}  // namespace vr
