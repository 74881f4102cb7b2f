#pragma once
#include <cairo.h>

#include <cstdint>
#include <span>

#include "platform/CairoPtr.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace vr {

// A premultiplied ARGB32 copy of an 8-bit RGB or RGBA pixbuf; null for other
// pixbufs, for sides beyond 8192 pixels and when memory runs out.
CairoSurfacePtr SurfaceFromPixbuf(const GdkPixbuf* pixbuf);

// A decoded image from the pack: an ARGB32 (premultiplied) Cairo surface made
// once from PNG or JPEG bytes with gdk-pixbuf. Bytes that do not decode give
// a bitmap without a surface, whose drawing does nothing.
class SkinBitmap {
 public:
  explicit SkinBitmap(std::span<const uint8_t> bytes);
  ~SkinBitmap();
  SkinBitmap(const SkinBitmap&) = delete;
  SkinBitmap& operator=(const SkinBitmap&) = delete;

  cairo_surface_t* Surface() const { return surface_.get(); }
  bool Ok() const { return surface_ != nullptr; }
  int Width() const;
  int Height() const;

  // --- The same picture at a higher resolution ---
  // The bytes of a larger rendering of the same source (the pack's
  // NAME@2x.png), decoded on first use. The bytes must outlive this object.
  void SetDenserSource(std::span<const uint8_t> bytes);
  // That rendering, decoded now if needed; null without one, or when its
  // sides are not larger than this picture's by one common factor.
  cairo_surface_t* DenserSurface();
  // The SkinBitmap whose Surface() `surface` is, when it has a denser
  // source; null otherwise. Lets the one image-drawing function pick the
  // denser picture without its callers knowing.
  static SkinBitmap* WithDenserSource(cairo_surface_t* surface);

 private:
  CairoSurfacePtr surface_;
  std::span<const uint8_t> denserBytes_;
  CairoSurfacePtr denser_;
  bool denserTried_ = false;
};

}  // namespace vr
