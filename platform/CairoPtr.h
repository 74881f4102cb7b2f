#pragma once
#include <cairo.h>

#include <memory>

namespace vr {

// Sole owners of one Cairo reference each, for the platform layer's back
// buffers and the renderers' scratch surfaces, contexts and patterns. Cairo
// objects are reference-counted: the pointer releases the one reference it
// was given (cairo_*_create returns one), never more.

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoPatternDeleter {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
struct CairoFontOptionsDeleter {
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct CairoPathDeleter {
  void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};

using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternDeleter>;
using CairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, CairoFontOptionsDeleter>;
using CairoPathPtr = std::unique_ptr<cairo_path_t, CairoPathDeleter>;

// A new ARGB32 image surface; null when Cairo could not make it (a size it
// refuses, no memory), so callers test one thing instead of a status.
inline CairoSurfacePtr MakeArgbSurface(int width, int height) {
  CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) surface.reset();
  return surface;
}

}  // namespace vr
