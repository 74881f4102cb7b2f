#pragma once
#include <cairo.h>

#include <cstdint>

#include "platform/WindowTypes.h"

namespace vr {

// What a screen without a compositing manager shows of a translucent window:
// the window's pixels over what lies under it, made opaque by the window
// itself. Shared by both backends so they blend alike.
//
// Writes `rect` (clipped to `out`) of `back` drawn over an opaque backdrop
// into `out`: over `picture` (what lies under the window, aligned with its
// top-left) where given, else over the colour `rgb` (0xRRGGBB). `out` and
// `back` are ARGB32 image surfaces of the same size; `out` comes out opaque
// there. Pixels of `out` outside `rect` stay as they were.
void BlendOverBackdrop(cairo_surface_t* out, cairo_surface_t* back, cairo_surface_t* picture,
                       uint32_t rgb, const WinRect& rect);

// Makes opaque 0xRRGGBB the source of `cr`.
void SetSourceOpaque(cairo_t* cr, uint32_t rgb);

}  // namespace vr
