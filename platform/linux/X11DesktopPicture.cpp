/*
 * Copies part of another client's pixmap, in practice the root background, into a new opaque cairo
 * image surface. CaptureDesktopPicture reads the pixmap's geometry and pixels under an error trap,
 * fills the whole surface with the fallback colour, then copies the overlapping part over it.
 * CopyImage converts each pixel either by a direct 32-bit copy or channel by channel through the
 * default visual's masks.
 */
#include "platform/linux/X11DesktopPicture.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>

#include "platform/BackdropBlend.h"
#include "platform/linux/X11ErrorTrap.h"
#include "platform/linux/X11Ptr.h"

namespace vr {
namespace {

// One 8-bit channel of `pixel` under `mask` (as a visual describes it).
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // A zero mask yields 0, which also keeps countr_zero and the division away from an empty mask.
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long max = mask >> shift;
  // Scales the masked field to 0..255: for the mask 0xF800 the shift is 11, max is 31, and a field
  // of 31 gives 255.
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

bool HostOrderXrgb(const XImage* image, const Visual* visual) {
  const uint32_t one = 1;
  // Host byte order from the first byte of a stored 1, compared with the image's byte_order.
  const int hostOrder = *reinterpret_cast<const unsigned char*>(&one) == 1 ? LSBFirst : MSBFirst;
  return image->bits_per_pixel == 32 && image->byte_order == hostOrder &&
         visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

// Copies `image` into `surface` at (x, y), opaque.
void CopyImage(XImage* image, const Visual* visual, cairo_surface_t* surface, int x, int y) {
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool direct = HostOrderXrgb(image, visual);
  for (int row = 0; row < image->height; ++row) {
    auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y + row) * stride) + x;
    // Direct path: the pixels already match cairo's layout, so only the alpha byte is forced to
    // opaque.
    if (direct) {
      const auto* in = reinterpret_cast<const uint32_t*>(image->data + row * image->bytes_per_line);
      for (int col = 0; col < image->width; ++col) out[col] = in[col] | 0xFF000000u;
      continue;
    }
    // Any other depth, byte order or mask layout goes through XGetPixel, slower but general.
    for (int col = 0; col < image->width; ++col) {
      const unsigned long p = XGetPixel(image, col, row);
      out[col] = 0xFF000000u | Channel(p, visual->red_mask) << 16 |
                 Channel(p, visual->green_mask) << 8 | Channel(p, visual->blue_mask);
    }
  }
}

}  // namespace

CairoSurfacePtr CaptureDesktopPicture(Display* display, Pixmap pixmap, const WinRect& area,
                                      uint32_t rgb) {
  if (!pixmap || area.IsEmpty()) return nullptr;
  const int screen = DefaultScreen(display);
  Window root;
  int px, py;
  unsigned pw = 0, ph = 0, border, depth = 0;
  XImagePtr image;
  WinRect part;
  {
    // The pixmap belongs to another client and may be freed at any moment.
    X11ErrorTrap trap(display);
    if (!XGetGeometry(display, pixmap, &root, &px, &py, &pw, &ph, &border, &depth) || trap.Failed())
      return nullptr;
    // Pixels are interpreted with the default visual, so a pixmap of another depth is refused
    // rather than misread.
    if (static_cast<int>(depth) != DefaultDepth(display, screen)) return nullptr;
    // Only the part inside the pixmap is fetched; an area wholly outside it leaves no image and
    // yields a surface all in rgb.
    part = WinRect::Intersect(area, WinRect{0, 0, static_cast<int>(pw), static_cast<int>(ph)});
    if (!part.IsEmpty()) {
      image.reset(XGetImage(display, pixmap, part.left, part.top,
                            static_cast<unsigned>(part.Width()),
                            static_cast<unsigned>(part.Height()), AllPlanes, ZPixmap));
      // The trap catches a pixmap freed between the geometry query and the fetch.
      if (trap.Failed()) image.reset();
      if (!image) return nullptr;
    }
  }
  CairoSurfacePtr surface = MakeArgbSurface(area.Width(), area.Height());
  if (!surface) return nullptr;
  {
    CairoPtr cr(cairo_create(surface.get()));
    SetSourceOpaque(cr.get(), rgb);
    cairo_paint(cr.get());
  }
  if (image) {
    // Flush before and mark_dirty after writing the surface's memory directly, as cairo requires
    // around outside writes.
    cairo_surface_flush(surface.get());
    // Offset inside the surface: an area starting at x -10 over a pixmap starting at 0 places the
    // image at column 10, leaving 10 columns of rgb.
    CopyImage(image.get(), DefaultVisual(display, screen), surface.get(), part.left - area.left,
              part.top - area.top);
    cairo_surface_mark_dirty(surface.get());
  }
  return surface;
}

}  // namespace vr
