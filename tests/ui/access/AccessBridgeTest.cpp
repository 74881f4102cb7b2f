// The accessibility bridge stays out of the way where nobody listens: with
// no session bus, or a session bus without the accessibility bus's launcher,
// it does not start and installs no hook, so focus changes cost nothing.
#include <gtest/gtest.h>

#include "tests/support/EnvGuard.h"
#include "tests/support/PrivateBus.h"
#include "ui/access/AccessBridge.h"
#include "ui/core/AccessHooks.h"

namespace vr {
namespace {

TEST(AccessBridge, NoSessionBus_Start_RefusesAndInstallsNoHook) {
  test::EnvGuard address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  EXPECT_FALSE(StartAccessBridge());
  EXPECT_EQ(GetAccessHooks().focusChanged, nullptr);
  EXPECT_EQ(GetAccessHooks().windowShown, nullptr);
}

TEST(AccessBridge, BusWithoutAccessibilityLauncher_Start_RefusesWithoutStartingOne) {
  test::PrivateBus bus;
  if (!bus.Start(test::PrivateBus::Services::kNoServiceFiles)) GTEST_SKIP() << "no dbus-daemon";
  EXPECT_FALSE(StartAccessBridge());
  EXPECT_EQ(GetAccessHooks().focusChanged, nullptr);
  EXPECT_EQ(GetAccessHooks().activeChild, nullptr);
}

}  // namespace
}  // namespace vr
