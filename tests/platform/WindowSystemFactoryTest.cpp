#include <gtest/gtest.h>

#include <string>

#include "WindowTestSupport.h"
#include "platform/BackendChoice.h"
#include "platform/WindowSystem.h"
#include "tests/support/EnvGuard.h"

namespace vr {
namespace {

TEST(WindowSystemFactory, NoXServer_X11IsNullAndAutoFallsBackToHeadless) {
  test::EnvGuard noDisplay("DISPLAY",
                           "unix:/nonexistent/socket:0");  // a server that does not exist
  EXPECT_EQ(OpenWindowSystem(WindowSystemKind::kX11), nullptr);
  auto sys = OpenWindowSystem(WindowSystemKind::kAuto);
  ASSERT_NE(sys, nullptr);
  RecordingHandler h;
  auto w = sys->CreateWindow(WindowParams{}, h);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Bounds(), (WinRect{0, 0, 100, 100}));
  EXPECT_EQ(sys->Monitors().size(), 1u);
}

// Neither server answers here: whatever the variable asks for, the desktop
// comes out null (the program then says so) and never as another backend.
TEST(WindowSystemFactory, NoServers_DesktopFollowsTheBackendVariableAndIsNull) {
  test::EnvGuard noDisplay("DISPLAY", "unix:/nonexistent/socket:0");
  test::EnvGuard noWayland("WAYLAND_DISPLAY", "/nonexistent/wayland-socket");
  EXPECT_EQ(OpenWindowSystem(WindowSystemKind::kWayland), nullptr);
  for (const char* backend : {"x11", "wayland", "", "bogus"}) {
    SCOPED_TRACE(backend);
    test::EnvGuard forced("VESKORILI_BACKEND", backend);
    EXPECT_EQ(OpenWindowSystem(WindowSystemKind::kDesktop), nullptr);
  }
}

// The widget's backend from the two variables: a Wayland session is tried
// first (it falls to X11 when its compositor has no layer shell), the
// variable forces one, and an unknown value is ignored.
TEST(WindowSystemFactory, BackendVariables_ChooseTheDesktopBackend) {
  const struct {
    const char* forced;
    const char* waylandDisplay;
    DesktopBackend expected;
  } kCases[] = {
      {nullptr, nullptr, DesktopBackend::kX11},
      {nullptr, "", DesktopBackend::kX11},
      {nullptr, "wayland-1", DesktopBackend::kWaylandElseX11},
      {"", "wayland-1", DesktopBackend::kWaylandElseX11},
      {"bogus", "wayland-1", DesktopBackend::kWaylandElseX11},
      {"bogus", nullptr, DesktopBackend::kX11},
      {"x11", "wayland-1", DesktopBackend::kX11},
      {"wayland", nullptr, DesktopBackend::kWayland},
      {"wayland", "wayland-1", DesktopBackend::kWayland},
      {"X11", "wayland-1", DesktopBackend::kWaylandElseX11},  // the names are lower case
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.forced ? c.forced : "(unset)") + " / " +
                 (c.waylandDisplay ? c.waylandDisplay : "(unset)"));
    EXPECT_EQ(ChooseDesktopBackend(c.forced, c.waylandDisplay), c.expected);
  }
}

TEST(WindowSystemFactory, Headless_LoopRunsPostedTask) {
  auto sys = OpenWindowSystem(WindowSystemKind::kHeadless);
  ASSERT_NE(sys, nullptr);
  bool ran = false;
  sys->Loop().PostTask([&] {
    ran = true;
    sys->Loop().Quit();
  });
  sys->Loop().Run();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vr
