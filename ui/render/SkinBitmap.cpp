#include "ui/render/SkinBitmap.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

#include "ui/render/GObjectPtr.h"

namespace vr {

namespace {

// Larger images are refused: nothing in the pack comes near, and a forged
// header must not make us allocate gigabytes.
constexpr int kMaxSide = 8192;

}  // namespace

CairoSurfacePtr SurfaceFromPixbuf(const GdkPixbuf* pixbuf) {
  if (!pixbuf) return nullptr;
  const int w = gdk_pixbuf_get_width(pixbuf);
  const int h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4)) {
    return nullptr;
  }
  CairoSurfacePtr owned = MakeArgbSurface(w, h);
  if (!owned) return nullptr;
  cairo_surface_t* s = owned.get();
  cairo_surface_flush(s);
  const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
  const int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
  unsigned char* dst = cairo_image_surface_get_data(s);
  const int dstStride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    const guchar* in = src + static_cast<size_t>(y) * srcStride;
    auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * dstStride);
    for (int x = 0; x < w; ++x, in += channels) {
      const uint32_t a = channels == 4 ? in[3] : 255;
      // Cairo wants premultiplied alpha; the +127 rounds to nearest.
      const uint32_t r = (in[0] * a + 127) / 255;
      const uint32_t g = (in[1] * a + 127) / 255;
      const uint32_t b = (in[2] * a + 127) / 255;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(s);
  return owned;
}

namespace {

// Called once the decoder knows the image size, before it allocates pixels:
// an oversized image is decoded at 1 x 1 instead and refused afterwards.
void OnSizePrepared(GdkPixbufLoader* loader, int w, int h, gpointer tooLarge) {
  if (w > kMaxSide || h > kMaxSide) {
    *static_cast<bool*>(tooLarge) = true;
    gdk_pixbuf_loader_set_size(loader, 1, 1);
  }
}

}  // namespace

namespace {

// Names the owner attached to a surface that has a denser twin.
const cairo_user_data_key_t kOwnerKey{};

CairoSurfacePtr DecodeSurface(std::span<const uint8_t> bytes);

}  // namespace

SkinBitmap::SkinBitmap(std::span<const uint8_t> bytes) { surface_ = DecodeSurface(bytes); }

void SkinBitmap::SetDenserSource(std::span<const uint8_t> bytes) {
  if (!surface_ || bytes.empty()) return;
  denserBytes_ = bytes;
  cairo_surface_set_user_data(surface_.get(), &kOwnerKey, this, nullptr);
}

cairo_surface_t* SkinBitmap::DenserSurface() {
  if (!denserTried_) {
    denserTried_ = true;
    CairoSurfacePtr decoded = DecodeSurface(denserBytes_);
    // Larger in both directions by the same factor, or it is another picture.
    if (decoded && Width() > 0 && Height() > 0) {
      const int w = cairo_image_surface_get_width(decoded.get());
      const int h = cairo_image_surface_get_height(decoded.get());
      if (w > Width() &&
          static_cast<long long>(w) * Height() == static_cast<long long>(h) * Width())
        denser_ = std::move(decoded);
    }
  }
  return denser_.get();
}

SkinBitmap* SkinBitmap::WithDenserSource(cairo_surface_t* surface) {
  return surface ? static_cast<SkinBitmap*>(cairo_surface_get_user_data(surface, &kOwnerKey))
                 : nullptr;
}

namespace {

CairoSurfacePtr DecodeSurface(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  bool tooLarge = false;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &tooLarge);
  // The results say all we act on; without an error out-parameter GLib
  // keeps its messages to itself.
  const bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!written || !closed || tooLarge) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());  // owned by the loader
  return SurfaceFromPixbuf(pixbuf);
}

}  // namespace

SkinBitmap::~SkinBitmap() = default;

int SkinBitmap::Width() const {
  return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0;
}
int SkinBitmap::Height() const {
  return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0;
}

}  // namespace vr
