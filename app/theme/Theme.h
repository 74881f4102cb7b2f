#pragma once
#include <cstdint>
#include <string>

namespace vr {

// The theme arithmetic every window shares: which picture a theme names and
// the alpha byte of the translucent bars. One function each, so the pages,
// dialogs and the main window cannot drift apart.

// Skin picture of a theme identifier: "theme0".."theme5" name the shipped
// pictures <programFolder>/bk/skin<N>.png, "theme6" the user's own
// <dataFolder>/usertheme.png; anything else (exact comparison) names none and
// gives "".
std::string SkinPath(const std::string& theme, const std::string& programFolder,
                     const std::string& dataFolder);
// Thumbnail of a shipped theme for the settings dialog ("" for others).
std::string ThemeThumbnailPath(const std::string& theme, const std::string& programFolder);
// The shipped theme's number 0..6, or -1 when `theme` names none.
int ThemeNumber(const std::string& theme);

// Alpha byte of the bar opacity setting: percent * 255 / 100, integer
// division, the percentage clamped to 0..100 first.
uint8_t BarAlphaByte(int32_t backalphaPercent);
// The bars' background descriptor: "clr:clr=#AA000000" on the dark scheme
// (white text), "clr:clr=#AAffffff" on the light one.
std::string BarBackground(bool darkScheme, int32_t backalphaPercent);

// The opaque colour (0xRRGGBB) the widget blends over where the screen
// cannot show translucency and no desktop picture is known: dark under the
// white text of the dark scheme, light under the dark text of the light one.
uint32_t SchemeBackdrop(bool darkScheme);

// Text colour of themed labels and buttons.
inline constexpr const char* kThemeTextWhite = "#ffffffff";
inline constexpr const char* kThemeTextDark = "#ff60656f";

}  // namespace vr
