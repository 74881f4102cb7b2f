/*
 * Tests AutoRun, which turns starting at login on and off through one desktop entry file. The
 * tests check where that file goes for the current user, what Set(true) writes and with which
 * mode, that Set(false) removes it, how IsOn judges an entry already there, which path LaunchPath
 * puts in Exec, and how EntryText escapes it. Each test works in its own TempFolder, and EnvGuard
 * sets an environment variable only for its scope.
 */
#include "app/AutoRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/GlobalSetting.h"
#include "tests/support/CaseName.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

using test::EnvGuard;
using test::ReadFileText;
using test::TempFolder;
using test::WriteFileText;

TEST(AutoRun, XdgConfigHomeSet_ForCurrentUser_UsesIt) {
  EnvGuard xdg("XDG_CONFIG_HOME", "/srv/cfg");
  EXPECT_EQ(AutoRun::ForCurrentUser().EntryPath(), "/srv/cfg/autostart/veskorili.desktop");
}

// A relative XDG_CONFIG_HOME counts as unset: both cases fall back to HOME's .config.
TEST(AutoRun, XdgConfigHomeUnsetOrRelative_ForCurrentUser_UsesHomeConfig) {
  EnvGuard home("HOME", "/home/lin");
  {
    // This guard unsets the variable for the inner block only.
    EnvGuard xdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(AutoRun::ForCurrentUser().EntryPath(),
              "/home/lin/.config/autostart/veskorili.desktop");
  }
  EnvGuard xdg("XDG_CONFIG_HOME", "relative/cfg");
  EXPECT_EQ(AutoRun::ForCurrentUser().EntryPath(), "/home/lin/.config/autostart/veskorili.desktop");
}

TEST(AutoRun, NoEntry_TurnOnThenOff_LeavesNoEntry) {
  TempFolder dir;
  // The cfg/autostart folders do not exist yet, so Set(true) has to make them.
  AutoRun run(dir.File("cfg/autostart/veskorili.desktop"), "/opt/veskorili/veskorili");
  EXPECT_FALSE(run.IsOn());
  ASSERT_TRUE(run.Set(true));
  EXPECT_TRUE(run.IsOn());
  struct stat st {};
  ASSERT_EQ(stat(run.EntryPath().c_str(), &st), 0);
  // Only the permission bits are compared.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(ReadFileText(run.EntryPath()),
            "[Desktop Entry]\nType=Application\nName=VeskoRiLi\nExec=\"/opt/veskorili/veskorili\"\n"
            "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
  ASSERT_TRUE(run.Set(false));
  EXPECT_FALSE(run.IsOn());
  // After Set(false) the folder holds no file at all, neither the entry nor anything left over
  // from writing it.
  EXPECT_FALSE(std::filesystem::exists(run.EntryPath()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("cfg/autostart")),
                          std::filesystem::directory_iterator()),
            0);
}

TEST(AutoRun, NoEntry_TurnOff_Succeeds) {
  TempFolder dir;
  AutoRun run(dir.File("autostart/veskorili.desktop"), "/x");
  // Turning off an entry that is not there is not a failure.
  EXPECT_TRUE(run.Set(false));
  EXPECT_FALSE(run.IsOn());
}

TEST(AutoRun, TurnOnTwice_StaysOneEntry) {
  TempFolder dir;
  AutoRun run(dir.File("autostart/veskorili.desktop"), "/x");
  ASSERT_TRUE(run.Set(true));
  ASSERT_TRUE(run.Set(true));
  EXPECT_TRUE(run.IsOn());
  // Writing the entry again replaces it rather than adding a file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("autostart")),
                          std::filesystem::directory_iterator()),
            1);
}

struct EntryCase {
  const char* content;
  bool on;
};

// Names the case in gtest's messages by its expected answer.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << (c.on ? "on" : "off"); }

class AutoRunEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(AutoRunEntry, ExistingEntry_IsOn_ReadsIt) {
  TempFolder dir;
  WriteFileText(dir.File("e.desktop"), GetParam().content);
  EXPECT_EQ(AutoRun(dir.File("e.desktop"), "/x").IsOn(), GetParam().on) << GetParam().content;
}

// An Exec value makes the entry on; an empty Exec, an empty file, Hidden=true and
// X-GNOME-Autostart-enabled=false each make it off.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoRunEntry,
    ::testing::Values(EntryCase{"[Desktop Entry]\nExec=/x\n", true},
                      EntryCase{"[Desktop Entry]\nExec=\n", false}, EntryCase{"", false},
                      EntryCase{"[Desktop Entry]\nExec=/x\nHidden=true\n", false},
                      EntryCase{"[Desktop Entry]\nExec=/x\nX-GNOME-Autostart-enabled=false\n",
                                false}),
    [](const auto& info) { return test::NamePart(info.param.content); });

// Where the entry points: the /usr/bin link of an installed program, the
// program itself in a build tree or when the link is missing or leads elsewhere.
struct LaunchCase {
  const char* name;
  const char* executable;  // made as a file under the temporary folder
  const char* link;        // made as a link to `linkTarget` ("" none)
  const char* linkTarget;
  // The path LaunchPath should return, relative to the temporary folder.
  const char* expected;
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class AutoRunLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(AutoRunLaunch, Executable_LaunchPath_PicksTheInstalledLinkOnlyWhenItLeadsThere) {
  const LaunchCase& c = GetParam();
  TempFolder dir;
  std::filesystem::create_directories(std::filesystem::path(dir.File(c.executable)).parent_path());
  WriteFileText(dir.File(c.executable), "program");
  // A second, different file for a link to lead to instead of the program.
  WriteFileText(dir.File("other"), "another program");
  if (c.link[0]) {
    std::filesystem::create_directories(std::filesystem::path(dir.File(c.link)).parent_path());
    // The target is stored as written, so a relative one resolves from the link's own folder: from
    // usr/bin, ../lib/veskorili/veskorili reaches the program and ../../other reaches the other
    // file.
    std::filesystem::create_symlink(c.linkTarget, dir.File(c.link));
  }
  EXPECT_EQ(AutoRun::LaunchPath(dir.File(c.executable)), dir.File(c.expected));
}

// In BuildTree the link bin/veskorili does lead to the program, yet the program itself is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoRunLaunch,
    ::testing::Values(LaunchCase{"Installed", "usr/lib/veskorili/veskorili", "usr/bin/veskorili",
                                 "../lib/veskorili/veskorili", "usr/bin/veskorili"},
                      LaunchCase{"InstalledWithoutLink", "usr/lib/veskorili/veskorili", "", "",
                                 "usr/lib/veskorili/veskorili"},
                      LaunchCase{"LinkToAnotherProgram", "usr/lib/veskorili/veskorili",
                                 "usr/bin/veskorili", "../../other", "usr/lib/veskorili/veskorili"},
                      LaunchCase{"BuildTree", "build/release/bin/veskorili", "bin/veskorili",
                                 "../build/release/bin/veskorili", "build/release/bin/veskorili"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutoRun, HiddenEntry_TurnOn_WritesAWorkingEntry) {
  TempFolder dir;
  WriteFileText(dir.File("e.desktop"), "[Desktop Entry]\nExec=/old\nHidden=true\n");
  AutoRun run(dir.File("e.desktop"), "/new");
  // The old entry is hidden and names another program; turning on must leave an entry that IsOn
  // accepts.
  ASSERT_TRUE(run.Set(true));
  EXPECT_TRUE(run.IsOn());
}

TEST(AutoRun, ExecutableWithSpecialCharacters_EntryText_QuotesAndEscapes) {
  // In the file text the double quote, $ and ` each get two backslashes, a backslash becomes four,
  // % becomes %%, and the space stays inside the quotes.
  EXPECT_EQ(AutoRun::EntryText("/o p/a\"b$c`d\\e%f"),
            "[Desktop Entry]\nType=Application\nName=VeskoRiLi\n"
            "Exec=\"/o p/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"\n"
            "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
}

TEST(AutoRun, GlobalSetting_SetAutoRun_UsesTheUsersAutostartFolder) {
  TempFolder dir;
  // Pointing XDG_CONFIG_HOME at the temporary folder keeps GlobalSetting from touching the real
  // user's autostart folder.
  EnvGuard xdg("XDG_CONFIG_HOME", dir.Path().c_str());
  GlobalSetting s;
  EXPECT_FALSE(s.IsAutoRun());
  EXPECT_TRUE(s.SetAutoRun(true));
  EXPECT_TRUE(s.IsAutoRun());
  EXPECT_TRUE(std::filesystem::exists(dir.File("autostart/veskorili.desktop")));
  EXPECT_TRUE(s.SetAutoRun(false));
  EXPECT_FALSE(s.IsAutoRun());
  EXPECT_FALSE(std::filesystem::exists(dir.File("autostart/veskorili.desktop")));
}

}  // namespace
}  // namespace vr
