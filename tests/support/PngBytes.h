#pragma once
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace vr::test {

// The bytes of a PNG file of a Cairo image surface: a real picture for the
// pack, the image controls and the decoders to read back.
inline std::vector<uint8_t> PngBytes(cairo_surface_t* surface) {
  std::vector<uint8_t> out;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* v = static_cast<std::vector<uint8_t>*>(closure);
        v->insert(v->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

}  // namespace vr::test
