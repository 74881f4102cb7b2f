#include "platform/ReadFile.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vr
