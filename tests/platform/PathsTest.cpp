/*
 * Tests the path helpers: FolderOf and JoinPath on plain strings, ProgramPath and ProgramFolder
 * for the running test binary, DataFolder's choice between XDG_DATA_HOME, HOME and the account's
 * home from the password database, and SyncFolder on a folder, a missing path and a file.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

struct FolderCase {
  const char* path;
  const char* folder;
};

TEST(Paths, PathTexts_FolderOf_GivesAFolderThatCanBeOpened) {
  // A path without a slash or an empty path gives "." and a trailing slash is dropped before
  // cutting, so "/a/b/" gives "/a/b"; a root-only folder stays "/", even for "//x".
  const FolderCase cases[] = {
      {"/x", "/"},          {"x", "."},        {"", "."},          {"/a/b", "/a"},
      {"a/b/c.ini", "a/b"}, {"/a/b/", "/a/b"}, {"./net.ini", "."}, {"//x", "/"},
  };
  for (const FolderCase& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

struct JoinCase {
  const char* folder;
  const char* name;
  const char* joined;
};

TEST(Paths, Pieces_JoinPath_OneSlashBetween) {
  const JoinCase cases[] = {
      {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"", "b", "b"},
      {"/", "b", "/b"},    {".", "b", "./b"},
  };
  for (const JoinCase& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder;
}

TEST(Paths, RunningTest_ProgramPath_IsThisExecutableInProgramFolder) {
  const std::string self = ProgramPath();
  ASSERT_FALSE(self.empty());
  // The test binary itself must be named platform_tests.
  EXPECT_EQ(self.substr(self.rfind('/') + 1), "platform_tests");
  EXPECT_EQ(ProgramFolder(), FolderOf(self));
}

// Without HOME (a service, "env -i") the records must not land in a folder
// every local user shares, such as /tmp: the account's own home is used.
TEST(Paths, NoHomeVariable_DataFolder_IsUnderTheAccountsHome) {
  test::EnvGuard noHome("HOME", nullptr), noXdg("XDG_DATA_HOME", nullptr);
  const passwd* self = getpwuid(getuid());
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(DataFolder(), std::string(self->pw_dir) + "/.local/share/VeskoRiLi");
  // A relative HOME is ignored, and the password database's home is used again.
  test::EnvGuard relative("HOME", "relative/home");
  EXPECT_EQ(DataFolder(), std::string(self->pw_dir) + "/.local/share/VeskoRiLi");
  // An absolute XDG_DATA_HOME comes before both.
  test::EnvGuard xdg("XDG_DATA_HOME", "/srv/data");
  EXPECT_EQ(DataFolder(), "/srv/data/VeskoRiLi");
}

TEST(Paths, Folders_SyncFolder_TrueOnlyForAFolder) {
  test::TempFolder dir;
  EXPECT_TRUE(SyncFolder(dir.Path()));
  EXPECT_FALSE(SyncFolder(dir.File("missing")));
  // Write returns the new file's path, so this is a regular file, not a folder.
  EXPECT_FALSE(SyncFolder(dir.Write("file", "x")));
}

}  // namespace
}  // namespace vr
