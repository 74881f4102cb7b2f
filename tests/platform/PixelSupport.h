#pragma once
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vr {

// Premultiplied 0xAARRGGBB of `straight` (0xAARRGGBB, straight alpha), as
// Cairo stores it.
inline uint32_t Premultiply(uint32_t straight) {
  const uint32_t a = straight >> 24;
  auto ch = [&](int shift) { return (((straight >> shift) & 0xFF) * a + 127) / 255; };
  return a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
}

// What an opaque screen shows of premultiplied `pixel` over opaque `rgb`:
// 0xRRGGBB.
inline uint32_t OverOpaque(uint32_t pixel, uint32_t rgb) {
  const double rest = 1.0 - (pixel >> 24) / 255.0;
  auto ch = [&](int shift) {
    return static_cast<uint32_t>(
        std::lround(((pixel >> shift) & 0xFF) + ((rgb >> shift) & 0xFF) * rest));
  };
  return ch(16) << 16 | ch(8) << 8 | ch(0);
}

// Whether the colour channels of two 0x..RRGGBB values differ by at most one
// (rounding in the blend); the top byte is ignored.
inline bool SameRgb(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1)
      return false;
  return true;
}

// Fills all of `s` with premultiplied `pixel`.
inline void FillPremultiplied(cairo_surface_t* s, uint32_t pixel) {
  cairo_t* cr = cairo_create(s);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  const double a = (pixel >> 24) / 255.0;
  auto ch = [&](int shift) { return a > 0 ? ((pixel >> shift) & 0xFF) / 255.0 / a : 0.0; };
  cairo_set_source_rgba(cr, ch(16), ch(8), ch(0), a);
  cairo_paint(cr);
  cairo_destroy(cr);
}

inline uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

}  // namespace vr
