#pragma once
// The contrast ratio of two opaque colours as the accessibility guidelines
// (WCAG 2.x) define it: (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, from 1 (the same) to 21 (black on white). 4.5 is the least
// for normal text, 3 for large text and graphics.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vr::test {

// Relative luminance of 0x..RRGGBB (the top byte is ignored), sRGB.
inline double RelativeLuminance(uint32_t rgb) {
  const auto linear = [](uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) +
         0.0722 * linear(rgb & 0xFF);
}

inline double ContrastRatio(uint32_t a, uint32_t b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace vr::test
