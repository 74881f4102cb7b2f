/*
 * Checks that BlendOverBackdrop composites a premultiplied surface into an output surface and
 * leaves every pixel opaque. Without a picture, the pixels are laid over a solid backdrop colour.
 * With a picture, they are laid over that picture's pixel at the same place, and only inside the
 * given rect. Helpers from PixelSupport fill surfaces, read pixels and compute the expected opaque
 * blend.
 */
#include "platform/BackdropBlend.h"

#include <gtest/gtest.h>

#include "PixelSupport.h"

namespace vr {
namespace {

struct BlendCase {
  const char* name;
  uint32_t pixel;  // premultiplied
  uint32_t backdrop;
};

class BlendOverBackdropTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendOverBackdropTest, TranslucentPixel_OverColour_ShowsOpaqueBlend) {
  const BlendCase& c = GetParam();
  cairo_surface_t* back = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
  FillPremultiplied(back, c.pixel);
  BlendOverBackdrop(out, back, nullptr, c.backdrop, WinRect{0, 0, 4, 3});
  // Reads the bottom-right pixel of the 4 by 3 rect, the last one the blend must reach.
  const uint32_t seen = PixelAt(out, 3, 2);
  // Even the clear case, whose source alpha is 0, must come out with alpha 0xFF.
  EXPECT_EQ(seen >> 24, 0xFFu);
  // The expected value is built from the pixel as read back from the surface rather than from
  // c.pixel, so any rounding when filling does not count against the blend.
  EXPECT_TRUE(SameRgb(seen, OverOpaque(PixelAt(back, 3, 2), c.backdrop)))
      << std::hex << seen << " for " << OverOpaque(PixelAt(back, 3, 2), c.backdrop);
  cairo_surface_destroy(back);
  cairo_surface_destroy(out);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendOverBackdropTest,
                         ::testing::Values(BlendCase{"HalfRed_OverGrey", Premultiply(0x80FF0000),
                                                     kDefaultOpaqueBackdrop},
                                           BlendCase{"Clear_ShowsBackdrop", 0x00000000, 0x203040},
                                           BlendCase{"Opaque_HidesBackdrop", 0xFF10C020, 0xFFFFFF},
                                           BlendCase{"QuarterWhite_OverBlue",
                                                     Premultiply(0x40FFFFFF), 0x0000FF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlendOverBackdrop, PictureGiven_BlendsOverItsPixelsOnlyInsideRect) {
  cairo_surface_t* back = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 1);
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 1);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 1);
  const uint32_t half = Premultiply(0x800000FF);
  FillPremultiplied(back, half);
  FillPremultiplied(out, 0xFF123456);
  // A picture that differs per pixel, so any misalignment shows.
  cairo_surface_flush(picture);
  auto* p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(picture));
  const uint32_t under[4] = {0xFF000000, 0xFF40FF00, 0xFFFF8000, 0xFFFFFFFF};
  for (int x = 0; x < 4; ++x) p[x] = under[x];
  cairo_surface_mark_dirty(picture);

  // The rect {1, 0, 3, 1} covers only x = 1 and 2. The backdrop colour given is black, but the
  // expected results use the picture's pixels, so a blend over black would fail.
  BlendOverBackdrop(out, back, picture, 0x000000, WinRect{1, 0, 3, 1});
  // Pixels outside the rect must keep the fill written before the call.
  EXPECT_EQ(PixelAt(out, 0, 0), 0xFF123456u);
  EXPECT_EQ(PixelAt(out, 3, 0), 0xFF123456u);
  // Masking with 0xFFFFFF drops the picture pixel's alpha, leaving the colour the translucent
  // half-blue is laid over.
  for (int x = 1; x < 3; ++x)
    EXPECT_TRUE(SameRgb(PixelAt(out, x, 0), OverOpaque(half, under[x] & 0xFFFFFF))) << x;
  cairo_surface_destroy(back);
  cairo_surface_destroy(picture);
  cairo_surface_destroy(out);
}

}  // namespace
}  // namespace vr
