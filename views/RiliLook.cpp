/*
 * Answers the month grid's colour and picture questions from two fixed palettes and a few rules,
 * and holds no state of its own. DayColours picks RGB colours for a day's number and short text
 * and then puts the in-month or out-of-month alpha on both. The path helpers join the calendar
 * folder, a stem and the "1" or "2" suffix.
 */
#include "views/RiliLook.h"

#include <cstdio>

#include "calendar/DayText.h"

namespace vr {
namespace {

constexpr RiliPalette kDarkBars{0x07000000, 0x1FFFFFFF, 0xFFFFFF,
                                0xFFFFFFFF, 0x05000000, 0xFFFFFFFF};
constexpr RiliPalette kLightBars{0x1FFFFFFF, 0x07000000, 0x3C3C3C,
                                 0xFF000000, 0x0FFFFFFF, 0xFF60656F};

constexpr uint32_t WithAlpha(uint32_t rgb, uint8_t alpha) {
  // Example: rgb 0xFFEB3333 with alpha 0xA0 gives 0xA0EB3333; whatever alpha the rgb brought is
  // dropped.
  return (static_cast<uint32_t>(alpha) << 24) | (rgb & 0xFFFFFFu);
}

bool IsWeekend(const DayInfo& info) { return info.weekDay == 0 || info.weekDay == 6; }

std::string Variant(const char* stem, bool inMonth) {
  return std::string("img\\calendar\\") + stem + (inMonth ? "1.png" : "2.png");
}

}  // namespace

const RiliPalette& PaletteFor(bool themeclr) { return themeclr ? kDarkBars : kLightBars; }

DayTextColours DayColours(const DayInfo& info, const RiliTextRules& rules, bool inMonth) {
  uint32_t day = PaletteFor(rules.themeclr).dayText;
  uint32_t text = day;
  // The order matters: a weekend with weekred takes red for both texts even when it is also a
  // holiday, and the jiered step after it only ever changes the short text.
  if (IsWeekend(info) && rules.weekred) {
    day = text = kRiliWeekendRed;
  } else if (info.holiday) {
    text = kRiliHolidayRed;
  }
  if (rules.jiered && HasSpecialText(info)) text = kRiliWeekendRed;
  const uint8_t alpha = inMonth ? kRiliInMonthAlpha : kRiliOutOfMonthAlpha;
  return DayTextColours{WithAlpha(day, alpha), WithAlpha(text, alpha)};
}

std::string ColourText(uint32_t argb) {
  char text[10];
  // Ten bytes hold the '#', eight hex digits and the terminator; the digits come out in lower
  // case, e.g. 0xFFEB3333 gives "#ffeb3333".
  std::snprintf(text, sizeof text, "#%08x", argb);
  return text;
}

std::string BadgeImage(const DayInfo& info, bool inMonth) {
  // A rest-day mark wins over a work-day mark.
  if (info.restDay) return Variant("icon_xiu", inMonth);
  if (info.workDay) return Variant("icon_ban", inMonth);
  return {};
}

std::string NoteIcon(bool inMonth) { return Variant("icon_note", inMonth); }

std::string BirthdayIcon(bool inMonth) { return Variant("icon_birthday", inMonth); }

}  // namespace vr
