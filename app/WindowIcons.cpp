/*
 * Loads the application icon at three sizes through the resource loader and turns each cairo image
 * into an IconImage of straight-alpha 32-bit pixels. AppWindowIcons leaves out any size the loader
 * lacks or whose surface gives no pixel data, so the list may hold fewer than three icons, or none
 * when there is no loader.
 */
#include "app/WindowIcons.h"

#include <cairo.h>

#include <algorithm>

#include "ui/render/SkinBitmap.h"
#include "ui/resources/UIResLoader.h"

namespace vr {
namespace {

// Cairo keeps premultiplied pixels; window icons want straight alpha.
IconImage Unpremultiplied(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  IconImage icon;
  icon.width = cairo_image_surface_get_width(surface);
  icon.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data) return {};
  icon.pixels.reserve(static_cast<size_t>(icon.width) * icon.height);
  for (int y = 0; y < icon.height; ++y) {
    // The stride is in bytes and may exceed width times 4, so each row is addressed from the data
    // pointer by stride.
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < icon.width; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      auto channel = [a](uint32_t c) {
        // Undoes premultiplication with rounding: channel 64 at alpha 128 gives (64*255+64)/128 =
        // 128; alpha 0 makes every channel 0, and min caps the result at 255.
        return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a);
      };
      icon.pixels.push_back(a << 24 | channel((p >> 16) & 0xFF) << 16 |
                            channel((p >> 8) & 0xFF) << 8 | channel(p & 0xFF));
    }
  }
  return icon;
}

}  // namespace

std::vector<IconImage> AppWindowIcons() {
  std::vector<IconImage> icons;
  UIResLoader* loader = GetResLoader();
  if (!loader) return icons;
  for (const char* path :
       {"img\\main\\appicon16.png", "img\\main\\appicon32.png", "img\\main\\appicon48.png"}) {
    SkinBitmap* image = loader->GetImage(path);
    if (!image || !image->Ok()) continue;
    IconImage icon = Unpremultiplied(image->Surface());
    if (!icon.pixels.empty()) icons.push_back(std::move(icon));
  }
  return icons;
}

}  // namespace vr
