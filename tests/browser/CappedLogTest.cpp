#include "browser/CappedLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/FileText.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

TEST(CappedLogTest, WritesPastTheCap_FileStartsAfreshOldOneKept) {
  test::TempFolder folder;
  const std::string path = folder.Path() + "/Cef.log";
  {
    CappedLog log(path, 100);
    log.Append(std::string(60, 'a'));
    log.Append(std::string(30, 'b'));
    EXPECT_EQ(std::filesystem::file_size(path), 90u);
    log.Append(std::string(20, 'c'));  // would make 110
    EXPECT_EQ(test::ReadFileText(path + ".1"), std::string(60, 'a') + std::string(30, 'b'));
    EXPECT_EQ(test::ReadFileText(path), std::string(20, 'c'));
    // Text larger than the cap keeps its end.
    log.Append(std::string(150, 'd') + "end");
    EXPECT_EQ(std::filesystem::file_size(path), 100u);
    EXPECT_EQ(test::ReadFileText(path).substr(97), "end");
  }
  // A later run goes on from the file's size, not from nothing.
  CappedLog again(path, 100);
  again.Append("x");
  EXPECT_EQ(std::filesystem::file_size(path), 1u);
  EXPECT_EQ(std::filesystem::file_size(path + ".1"), 100u);
}

// Something other than a regular file of the log's own name, where the log
// goes: a FIFO (opening it for writing would wait for a reader), a device,
// a socket, a folder, or a link to somebody's file. Nothing is written into
// it, nothing hangs, and it stays as it was.
TEST(CappedLogTest, NotARegularFile_Append_WritesNothingThere) {
  for (test::HostileKind kind : test::AllHostileKinds()) {
    SCOPED_TRACE(test::HostileKindName(kind));
    test::TempFolder folder;
    const std::string path = folder.Path() + "/Cef.log";
    if (!test::MakeHostile(path, kind)) continue;  // devices need root
    EXPECT_TRUE(test::FinishesWithin(
        [&] {
          CappedLog log(path, 100);
          log.Append("line\n");
          log.Append(std::string(200, 'x'));
        },
        std::chrono::seconds(5), path));
    EXPECT_TRUE(test::StillHostile(path, kind));
  }
  test::TempFolder folder;
  const std::string other = folder.Path() + "/notes.txt";
  test::WriteFileText(other, "keep");
  std::filesystem::create_symlink(other, folder.Path() + "/Cef.log");
  {
    CappedLog log(folder.Path() + "/Cef.log", 100);
    log.Append("line\n");
  }
  EXPECT_EQ(test::ReadFileText(other), "keep");
}

}  // namespace
}  // namespace vr
