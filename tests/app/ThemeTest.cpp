/*
 * Checks the theme helpers against fixed cases. BarBackground turns a transparency percent into a
 * colour string with the alpha byte first, on black when dark and on white when light. SkinPath,
 * ThemeNumber and ThemeThumbnailPath accept only the exact names theme0 to theme6.
 */
#include "app/theme/Theme.h"

#include <gtest/gtest.h>

namespace vr {
namespace {

// The alpha byte is percent × 255 / 100 with the fraction dropped: 50 gives 127.5, written 7F, and
// 1 gives 2.55, written 02. Percents above 100 and below 0 are clamped, so 250 gives FF and -5
// gives 00.
TEST(Theme, BackAlphaPercent_BarBackground_UsesIntegerAlphaByte) {
  const struct {
    int32_t percent;
    bool dark;
    const char* back;
  } cases[] = {
      {50, true, "clr:clr=#7F000000"},  {100, true, "clr:clr=#FF000000"},
      {1, true, "clr:clr=#02000000"},   {1, false, "clr:clr=#02ffffff"},
      {0, false, "clr:clr=#00ffffff"},  {250, true, "clr:clr=#FF000000"},
      {-5, false, "clr:clr=#00ffffff"},
  };
  for (const auto& c : cases) EXPECT_EQ(BarBackground(c.dark, c.percent), c.back) << c.percent;
}

TEST(Theme, ThemeIdentifiers_SkinPath_OnlyExactNamesHavePictures) {
  EXPECT_EQ(SkinPath("theme0", "/p", "/d"), "/p/bk/skin0.png");
  EXPECT_EQ(SkinPath("theme5", "/p", "/d"), "/p/bk/skin5.png");
  // theme6 takes its picture from the second folder, and it has no thumbnail.
  EXPECT_EQ(SkinPath("theme6", "/p", "/d"), "/d/usertheme.png");
  for (const char* foreign : {"theme7", "Theme1", "theme", "theme00", "", "theme-1"}) {
    EXPECT_EQ(SkinPath(foreign, "/p", "/d"), "") << foreign;
    EXPECT_EQ(ThemeNumber(foreign), -1) << foreign;
  }
  EXPECT_EQ(ThemeThumbnailPath("theme3", "/p"), "/p/bk/theme3.png");
  EXPECT_EQ(ThemeThumbnailPath("theme6", "/p"), "");
}

}  // namespace
}  // namespace vr
