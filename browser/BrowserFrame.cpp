/*
 * Turns one base64 screencast picture into a BrowserFrame. DecodeFrame decodes the text and feeds
 * the bytes to a gdk-pixbuf loader. Only a result with 8 bits per sample and at least three
 * channels goes on to CopyPixels, which sets the frame's size and fills its premultiplied ARGB
 * pixels.
 */
#include "browser/BrowserFrame.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace vr {

namespace {

// Reads the decoded pixbuf's RGB(A) rows into premultiplied ARGB.
void CopyPixels(GdkPixbuf* pixbuf, BrowserFrame* out) {
  const int w = gdk_pixbuf_get_width(pixbuf);
  const int h = gdk_pixbuf_get_height(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const guchar* base = gdk_pixbuf_read_pixels(pixbuf);
  out->width = w;
  out->height = h;
  out->pixels.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const guchar* row = base + static_cast<size_t>(y) * stride;
    uint32_t* dst = &out->pixels[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      const guchar* p = row + x * channels;
      const uint32_t a = alpha ? p[3] : 255;
      // Each colour is scaled by alpha over 255 with integer division, so red 200 at alpha 128
      // gives 200*128/255 = 100; pictures without alpha keep their colours, since a is 255.
      const uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
      dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace

bool DecodeFrame(const std::string& base64, BrowserFrame* out) {
  gsize size = 0;
  guchar* bytes = g_base64_decode(base64.c_str(), &size);
  if (!bytes) return false;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool ok = gdk_pixbuf_loader_write(loader, bytes, size, nullptr);
  // The loader is closed even after a failed write, and ok stays false if either step failed.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  g_free(bytes);
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
      gdk_pixbuf_get_n_channels(pixbuf) >= 3)
    CopyPixels(pixbuf, out);
  else
    ok = false;
  // The pixbuf belongs to the loader, so it goes with the loader here, after the copy.
  g_object_unref(loader);
  return ok;
}

}  // namespace vr
