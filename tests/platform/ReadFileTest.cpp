#include "platform/ReadFile.h"

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

TEST(ReadWholeFile, Files_ReadUpToTheLimit_GivesBytesOrNothing) {
  test::TempFolder dir;
  const std::string ten = dir.Write("ten", std::string("0123456789"));
  const std::string binary = dir.Write("bin", std::string("a\0b", 3));
  EXPECT_EQ(ReadWholeFile(ten, 10), "0123456789");
  EXPECT_EQ(ReadWholeFile(ten, 9), std::nullopt);  // one byte over
  EXPECT_EQ(ReadWholeFile(binary, 100), std::string("a\0b", 3));
  EXPECT_EQ(ReadWholeFile(dir.Write("empty", ""), 0), "");
  EXPECT_EQ(ReadWholeFile(dir.File("missing"), 100), std::nullopt);
  EXPECT_EQ(ReadWholeFile(dir.Path(), 100), std::nullopt);  // a folder
  EXPECT_EQ(ReadWholeFile("", 100), std::nullopt);
}

// A FIFO, device node, socket or folder in a file's place is refused at once:
// the read neither waits for a writer nor pulls endless zeros, and a symbolic
// link to one is refused as well.
class ReadHostile : public ::testing::TestWithParam<test::HostileKind> {};

TEST_P(ReadHostile, NotARegularFile_Read_RefusedWithoutBlocking) {
  test::TempFolder dir;
  const std::string node = dir.File("node");
  if (!test::MakeHostile(node, GetParam())) GTEST_SKIP() << "cannot make the node here";
  const std::string link = dir.File("link");
  ASSERT_EQ(symlink(node.c_str(), link.c_str()), 0);
  for (const std::string& path : {node, link}) {
    std::optional<std::string> read = std::string("not read");
    EXPECT_TRUE(test::FinishesWithin([&] { read = ReadWholeFile(path, 1 << 20); },
                                     std::chrono::seconds(5), node))
        << path;
    EXPECT_EQ(read, std::nullopt) << path;
    EXPECT_FALSE(IsRegularFile(path));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadHostile, ::testing::ValuesIn(test::AllHostileKinds()),
                         [](const auto& info) { return test::HostileKindName(info.param); });

}  // namespace
}  // namespace vr
