#include "browser/CappedLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/FileText.h"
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

}  // namespace
}  // namespace vr
