#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vr::test {

// Writes a real PNG file of width x height whose pixel (x, y) is `colour`(x, y)
// (opaque 0xRRGGBB); true when written.
inline bool WritePng(const std::string& path, int width, int height,
                     const std::function<uint32_t(int, int)>& colour) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | (colour(x, y) & 0xFFFFFFu);
  }
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// A picture whose every pixel names its own position: red = x, green = y.
inline bool WriteCoordinatePng(const std::string& path, int width, int height) {
  return WritePng(path, width, height, [](int x, int y) {
    return (static_cast<uint32_t>(x & 0xFF) << 16) | (static_cast<uint32_t>(y & 0xFF) << 8);
  });
}

}  // namespace vr::test
