// The line one-line views show of a text with line breaks.
#include <gtest/gtest.h>

#include "base/TextLines.h"

namespace vr {
namespace {

TEST(FirstLine, TextsWithBreaks_FirstLine_FirstNonBlankLineWithoutItsBreak) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"", ""},
      {"开会", "开会"},
      {"第一行\n第二行", "第一行"},
      {"第一行\r\n第二行", "第一行"},
      {"old mac\rline", "old mac"},
      {"\n\n  \t\n  标题 \nbody", "  标题 "},  // blank lines skipped, the line kept as typed
      {" \n\t\r\n", ""},
      {"trailing\n", "trailing"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstLine(c.text), c.line) << c.text;
}

}  // namespace
}  // namespace vr
