// The widget window on the headless window system, for the tests of the
// window and of what it does on the desktop: the shipped data and the
// resource pack are loaded, cfg.ini lives in a temporary data folder and the
// clock stands still at 2023-01-22 14:05:09 (兔年正月初一).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/AppControls.h"
#include "app/GlobalSetting.h"
#include "app/VeskoRiliWnd.h"
#include "calendar/CalendarData.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"
#include "ui/host/ThreadTask.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr::test {

class WidgetWindowTest : public ::testing::Test {
 protected:
  explicit WidgetWindowTest(HeadlessOptions options = {}) : sys_(std::move(options)) {}

  void SetUp() override {
    RegisterAppControls();
    SetResLoader(&loader_);
    (void)LoadCalendarData(VR_BIN_DIR, data_.Path());
  }
  void TearDown() override {
    if (window_) window_->CloseHost();
    window_.reset();
    SetResLoader(nullptr);
  }

  // Loads cfg.ini (written first when `cfg` is given) and opens the window:
  // created only, or created and shown with its placement restored.
  enum class Start { kCreate, kCreateAndShow };
  VeskoRiliWnd* Open(const std::string& cfg = "", Start start = Start::kCreate) {
    if (!cfg.empty()) data_.Write("cfg.ini", "[VeskoRiLi]\n" + cfg);
    GetGlobalSetting().Load(data_.Path());
    window_.reset(new VeskoRiliWnd(sys_, clock_));
    EXPECT_TRUE(start == Start::kCreate ? window_->Create() : window_->CreateAndShow());
    sys_.RunUntilIdle();
    return window_.get();
  }

  TempFolder data_;
  // The shown window adds a tray icon: never on the desktop's own session
  // bus (tests that want one start a bus of their own).
  EnvGuard noBus_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
  EnvGuard noUserBus_{"XDG_RUNTIME_DIR", data_.Path().c_str()};
  ResLoaderMgr loader_{EmbeddedPack()};
  HeadlessWindowSystem sys_;
  TaskWindow tasks_{sys_.Loop()};
  ManualClock clock_{MakeTimeRecord(2023, 1, 22, 14, 5, 9)};
  UIRefPtr<VeskoRiliWnd> window_;
};

}  // namespace vr::test
