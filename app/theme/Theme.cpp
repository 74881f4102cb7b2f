/*
 * Maps theme identifiers to skin and thumbnail paths, and turns the bar opacity setting into its
 * alpha byte and background descriptor, each a pure function of its arguments.
 */
#include "app/theme/Theme.h"

#include <algorithm>
#include <cstdio>

#include "platform/WindowTypes.h"

namespace vr {

int ThemeNumber(const std::string& theme) {
  // Only "theme" plus exactly one digit passes, so "Theme1" or "theme12" give -1, as does "theme7"
  // below.
  if (theme.size() != 6 || theme.compare(0, 5, "theme") != 0) return -1;
  const char digit = theme[5];
  return digit >= '0' && digit <= '6' ? digit - '0' : -1;
}

std::string SkinPath(const std::string& theme, const std::string& programFolder,
                     const std::string& dataFolder) {
  const int n = ThemeNumber(theme);
  if (n < 0) return {};
  if (n == 6) return dataFolder + "/usertheme.png";
  return programFolder + "/bk/skin" + std::to_string(n) + ".png";
}

std::string ThemeThumbnailPath(const std::string& theme, const std::string& programFolder) {
  const int n = ThemeNumber(theme);
  // theme6 is the user's own picture and has no shipped thumbnail.
  if (n < 0 || n == 6) return {};
  return programFolder + "/bk/theme" + std::to_string(n) + ".png";
}

uint8_t BarAlphaByte(int32_t backalphaPercent) {
  const int32_t percent = std::clamp<int32_t>(backalphaPercent, 0, 100);
  // Example: 50 gives 50 * 255 / 100 = 127 after integer division; 150 clamps to 100 and gives
  // 255.
  return static_cast<uint8_t>(percent * 255 / 100);
}

std::string BarBackground(bool darkScheme, int32_t backalphaPercent) {
  char text[32];
  std::snprintf(text, sizeof text, darkScheme ? "clr:clr=#%02X000000" : "clr:clr=#%02Xffffff",
                BarAlphaByte(backalphaPercent));
  return text;
}

uint32_t SchemeBackdrop(bool darkScheme) { return darkScheme ? kDefaultOpaqueBackdrop : 0xE8EAED; }

}  // namespace vr
