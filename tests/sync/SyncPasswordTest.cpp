/*
 * Checks how a CalDAV password is obtained: from a shell command's output, or from a keyring
 * reached over D-Bus. A parameterized suite runs each command case through RunPasswordCommand and
 * compares both the returned password and the reason string. Two plain tests start a private
 * keyring or a bare bus, then check FindCalDavPassword's choice between command and keyring and
 * the reason it gives when nothing is found. The keyring tests skip themselves when the needed
 * daemons are absent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sync/CalDavPassword.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestKeyring.h"

namespace vr {
namespace {

// One row of the command table: name becomes the test's name, password is the expected result
// (nullopt when none is expected), and why is the expected reason, which is empty on success.
struct CommandCase {
  const char* name;
  const char* command;
  std::optional<std::string> password;
  const char* why;
};

class PasswordCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PasswordCommandTest, Command_Run_FirstLineOrReason) {
  const CommandCase& c = GetParam();
  std::string why;
  const auto started = std::chrono::steady_clock::now();
  // why is compared exactly, so a success must leave it empty and each failure must fill it with
  // its case's reason.
  EXPECT_EQ(RunPasswordCommand(c.command, 2, &why), c.password);
  EXPECT_EQ(why, c.why);
  // A command that hangs is ended at its deadline, not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// Cases cover keeping only the first line with spaces and semicolons intact, a missing newline, a
// trailing CR, a nonzero exit even after printing, no output, and a command that hangs before or
// after printing; even with a line already printed, the last case expects nullopt and the timeout
// reason.
INSTANTIATE_TEST_SUITE_P(
    Commands, PasswordCommandTest,
    ::testing::Values(
        CommandCase{"FirstLineOnly", "printf 'pa ss;word\\nsecond line\\n'", "pa ss;word", ""},
        CommandCase{"NoNewline", "printf 'x'", "x", ""},
        CommandCase{"CrLf", "printf 'win\\r\\n'", "win", ""},
        CommandCase{"FailingCommand", "echo leaked; exit 3", std::nullopt, "密码命令失败"},
        CommandCase{"NoOutput", "true", std::nullopt, "密码命令没有输出密码"},
        CommandCase{"Hangs", "sleep 60", std::nullopt, "密码命令超时"},
        CommandCase{"HangsAfterAnswer", "echo early; exec sleep 60", std::nullopt, "密码命令超时"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST(CalDavPasswordTest, Keyring_StoreThenLookup_FoundForThatServerAndUserOnly) {
  test::TestKeyring keyring;
  if (!keyring.Start()) GTEST_SKIP() << "gnome-keyring-daemon or dbus-daemon missing";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // The first store is retried every 100 ms for up to 15 s, because a just-started keyring may not
  // answer at once.
  bool stored = false;
  while (!(stored = StoreCalDavPassword("https://dav.example/", "ana", "pw-1")) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(stored);
  ASSERT_TRUE(StoreCalDavPassword("https://dav.example/", "ana", "pw-2"));  // replaces
  EXPECT_EQ(LookupCalDavPassword("https://dav.example/", "ana"), "pw-2");
  // Lookup is keyed on both server and user: changing either one finds nothing.
  EXPECT_EQ(LookupCalDavPassword("https://dav.example/", "bo"), std::nullopt);
  EXPECT_EQ(LookupCalDavPassword("https://other.example/", "ana"), std::nullopt);
  std::string why;
  EXPECT_EQ(FindCalDavPassword({"https://dav.example/", "ana", "", ""}, why), "pw-2");
  // A password command, when set, is asked instead.
  EXPECT_EQ(FindCalDavPassword({"https://dav.example/", "ana", "echo from-cmd", ""}, why),
            "from-cmd");
  // With no command and no entry for this user, the result is nullopt and why holds the
  // not-in-keyring reason.
  EXPECT_EQ(FindCalDavPassword({"https://dav.example/", "bo", "", ""}, why), std::nullopt);
  EXPECT_EQ(why, "密钥环中没有保存密码");
}

TEST(CalDavPasswordTest, NoSecretService_Find_SaysSo) {
  test::PrivateBus bus;
  // kNoServiceFiles starts a bus on which no keyring can be activated, so finding and storing both
  // fail.
  if (!bus.Start(test::PrivateBus::Services::kNoServiceFiles)) GTEST_SKIP() << "no dbus-daemon";
  std::string why;
  EXPECT_EQ(FindCalDavPassword({"https://dav.example/", "ana", "", ""}, why), std::nullopt);
  EXPECT_EQ(why, "没有可用的密钥环，也没有设置密码命令");
  EXPECT_FALSE(StoreCalDavPassword("https://dav.example/", "ana", "pw"));
}

}  // namespace
}  // namespace vr
