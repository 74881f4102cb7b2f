/*
 * Converts colours between attribute text and 32-bit ARGB, and hands ARGB to Cairo as a solid
 * source. ParseColor reads either hex or comma-separated decimal channels and never fails, and
 * FormatColor writes the eight-digit hex form that ParseColor reads back unchanged.
 */
#include "ui/render/UIColor.h"

#include <cstdio>

#include "ui/core/UIAttr.h"

namespace vr {

namespace {

// Any character that is not a hex digit counts as 0, so "#fg" reads as 0xF0 with alpha 0xFE.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Only the low byte of the decimal value is kept, so "300" gives 300 & 0xFF = 44.
uint32_t Channel(std::string_view part) { return static_cast<uint32_t>(ParseAttrInt(part)) & 0xFF; }

}  // namespace

uint32_t ParseColor(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.find(',') == std::string_view::npos) {
    if (text.empty()) return 0;
    uint32_t v = 0;
    for (char c : text) v = (v << 4) | static_cast<uint32_t>(HexDigit(c));
    // With fewer than eight digits the top byte is forced to 0xFE, so "ff0000" gives 0xFEFF0000.
    // Eight digits keep their own alpha, and each digit beyond eight shifts the earliest one out
    // of the 32 bits.
    return text.size() < 8 ? (v | 0xFE000000u) : v;
  }
  auto parts = SplitAttr(text, ',');
  if (parts.size() == 3) {
    return 0xFF000000u | (Channel(parts[0]) << 16) | (Channel(parts[1]) << 8) | Channel(parts[2]);
  }
  if (parts.size() == 4) {
    return (Channel(parts[0]) << 24) | (Channel(parts[1]) << 16) | (Channel(parts[2]) << 8) |
           Channel(parts[3]);
  }
  return 0xFF000000u;
}

std::string FormatColor(uint32_t argb) {
  // Ten bytes hold '#', eight hex digits and the terminating NUL.
  char text[10];
  std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(argb));
  return text;
}

void SetSourceArgb(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
}

}  // namespace vr
