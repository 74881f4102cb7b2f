#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vr {

// One picture of the page: premultiplied ARGB, 32 bits a pixel, rows top
// down with no padding (what a Cairo ARGB32 surface of that width expects).
struct BrowserFrame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes a base64 PNG or JPEG (as the screencast delivers it) with
// gdk-pixbuf. False, leaving `out` alone, when the data is not a picture.
[[nodiscard]] bool DecodeFrame(const std::string& base64, BrowserFrame* out);

}  // namespace vr
