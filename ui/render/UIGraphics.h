#pragma once
#include <cairo.h>

#include "platform/CairoPtr.h"
#include "ui/core/UIGeometry.h"

namespace vr {

// The drawing context renderers paint with: a Cairo context on the window's
// back buffer (an ARGB32 image surface). Holds its own reference on the
// context. Renderers may Save/Restore but must leave it as they found it.
class UIGraphics {
 public:
  explicit UIGraphics(cairo_t* cr) : cr_(cairo_reference(cr)) {}
  // A context on an image surface (the back buffer, or an offscreen bitmap).
  explicit UIGraphics(cairo_surface_t* surface) : cr_(cairo_create(surface)) {}
  ~UIGraphics() = default;
  UIGraphics(const UIGraphics&) = delete;
  UIGraphics& operator=(const UIGraphics&) = delete;

  cairo_t* Cairo() const { return cr_.get(); }
  void Save() { cairo_save(cr_.get()); }
  void Restore() { cairo_restore(cr_.get()); }
  void Translate(int dx, int dy) { cairo_translate(cr_.get(), dx, dy); }
  // Device pixels per layout pixel: applied once, at the root, by the host
  // that owns the device-sized back buffer.
  void ScaleToDevice(double factor) { cairo_scale(cr_.get(), factor, factor); }
  // Current clip bounds in user (control) coordinates, rounded outwards.
  UIRect ClipBounds() const;
  void IntersectClip(const UIRect& r);
  // Intersects the clip with the rounded rectangle (0, 0, w, h, radius).
  void ClipRoundRect(int w, int h, int radius);

 private:
  CairoPtr cr_;
};

// The rounded-rectangle path (x, y, w, h, r): four quarter arcs in 2r x 2r
// boxes joined by straight edges, the same path for fills, outlines and clips.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);

// Moves the rectangle's edges to the nearest device-pixel edges (halves
// down, as DisplayScale maps layout edges), so that at 125 % or 150 % fills,
// clips and pictures neither blur at their borders nor leave seams between
// neighbours. Nothing changes at whole scales.
void SnapRectToDevice(cairo_t* cr, double* x, double* y, double* w, double* h);

// Adds a one-layout-pixel line (w or h is 1) as a rectangle to the path, its
// place snapped to device pixels and its thickness the same number of whole
// device pixels wherever it lies, so a grid's lines look alike at 150 %.
void AddDeviceLine(cairo_t* cr, double x, double y, double w, double h);
// Adds the four one-pixel sides of the rectangle (an outline) the same way.
void AddDeviceFrame(cairo_t* cr, double x, double y, double w, double h);

}  // namespace vr
