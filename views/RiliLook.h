#pragma once
#include <cstdint>
#include <string>

#include "calendar/DayInfo.h"

namespace vr {

// The look of the month grid: its colours for both colour schemes, the rules
// that colour a day's texts, and the pack paths of its marks. Paint and fill
// code asks here instead of spelling colours out.

// The colours that follow `themeclr` (on: light text over dark bars).
struct RiliPalette {
  uint32_t cellBack;  // ARGB
  uint32_t gridLine;  // ARGB
  uint32_t dayText;   // RGB; the alpha byte comes from the cell
  uint32_t headText;  // ARGB
  uint32_t noteBack;  // ARGB
  uint32_t noteText;  // ARGB
};
const RiliPalette& PaletteFor(bool themeclr);

// Fixed colours.
inline constexpr uint32_t kRiliWeekendRed = 0xFFEB3333;  // weekends and special texts
inline constexpr uint32_t kRiliHolidayRed = 0xFFFF0000;
inline constexpr uint32_t kRiliTodayFill = 0x32FFFFFF;
inline constexpr uint32_t kRiliHoverFill = 0x19FFFFFF;
inline constexpr uint32_t kRiliSelectedFill = 0x32FFFFFF;  // over the hover fill
inline constexpr uint32_t kRiliSelectedOutline = 0x64FFFFFF;
inline constexpr uint32_t kRiliFlagLeave = 0xFF008000;     // flag 1
inline constexpr uint32_t kRiliFlagOvertime = 0xFFFF0000;  // flag 2
inline constexpr uint32_t kRiliFlagClockIn = 0xFF0000FF;   // flag 3
// Text alpha of the shown month's days and of the neighbouring months' days.
inline constexpr uint8_t kRiliInMonthAlpha = 0xFF;
inline constexpr uint8_t kRiliOutOfMonthAlpha = 0xA0;

// The switches that decide how a day's texts are coloured.
struct RiliTextRules {
  bool themeclr = true;
  bool weekred = false;  // weekends in red
  bool jiered = false;   // special texts (terms, festivals, holidays) in red
};

// The ARGB colours of a day's number and short text.
struct DayTextColours {
  uint32_t day = 0;
  uint32_t text = 0;
  bool operator==(const DayTextColours&) const = default;
};
// Weekend red when `weekred` (both texts); else the short text is holiday red
// for a holiday; special texts turn weekend red with `jiered`; the alpha byte
// is full in the shown month, dimmed outside it.
DayTextColours DayColours(const DayInfo& info, const RiliTextRules& rules, bool inMonth);

// The colour as "#aarrggbb", the form colour attributes take.
std::string ColourText(uint32_t argb);

// Pack paths of a day's marks; the "1" pictures for the shown month, the "2"
// pictures for the neighbouring months' days. BadgeImage is empty for an
// ordinary day.
std::string BadgeImage(const DayInfo& info, bool inMonth);
std::string NoteIcon(bool inMonth);
std::string BirthdayIcon(bool inMonth);

}  // namespace vr
