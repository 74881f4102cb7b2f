/*
 * Builds two small PNG images with cairo, packs them into a resource pack that is installed as the
 * resource loader, and renders controls whose "back" is an img: descriptor into a 120 x 60
 * headless host. Each test then samples ARGB pixels to check how the image was placed: nine-grid
 * (type=3), three-slice of the whole control (type=4), three-slice of the source (type=1), a
 * source sub-rect stretched into a destination rect, and sources that cannot be drawn. SetUp
 * installs the loader before it creates the host, and TearDown destroys the host before it clears
 * the loader.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/PngBytes.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/resources/ResLoaderMgr.h"
#include "ui/resources/ResPack.h"

namespace vr {
namespace {

// Opaque ARGB values, so a fully covered pixel read back with PixelAt compares equal to them.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// Only the RGB bytes are used and the alpha byte is ignored, so every fill is opaque; cairo_fill
// consumes the rectangle path, so each call starts a fresh path.
void Fill(cairo_t* cr, int x, int y, int w, int h, uint32_t argb) {
  cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                       (argb & 0xFF) / 255.0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// 30 x 30: red 10 x 10 corners, green edge strips, a blue centre.
std::vector<uint8_t> NineGridPng() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30);
  cairo_t* cr = cairo_create(s);
  // The green background goes down first; the four red corners at (0,0), (0,20), (20,0) and
  // (20,20) and then the blue centre overwrite it, which leaves green only on the four edge
  // strips.
  Fill(cr, 0, 0, 30, 30, kGreen);
  for (int x : {0, 20}) {
    for (int y : {0, 20}) Fill(cr, x, y, 10, 10, kRed);
  }
  Fill(cr, 10, 10, 10, 10, kBlue);
  cairo_destroy(cr);
  // The image is encoded while the surface still exists; the surface is destroyed only afterwards.
  auto png = test::PngBytes(s);
  cairo_surface_destroy(s);
  return png;
}

// 30 x 10: red, green, blue thirds.
std::vector<uint8_t> ThirdsPng() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 10);
  cairo_t* cr = cairo_create(s);
  Fill(cr, 0, 0, 10, 10, kRed);
  Fill(cr, 10, 0, 10, 10, kGreen);
  Fill(cr, 20, 0, 10, 10, kBlue);
  cairo_destroy(cr);
  auto png = test::PngBytes(s);
  cairo_surface_destroy(s);
  return png;
}

class ImageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resource names use backslashes; the nine-grid test asks for "img\\NINE.png" and still
    // expects red corners, so it relies on the lookup ignoring case.
    loader_ = std::make_unique<ResLoaderMgr>(
        respack::Write({{"img\\nine.png", NineGridPng()}, {"img\\thirds.png", ThirdsPng()}}));
    SetResLoader(loader_.get());
    // The host is created only after the loader is set, so every control it paints can resolve its
    // images.
    host_ = UIHeadlessHost::Create(120, 60);
  }
  void TearDown() override {
    host_.reset();
    SetResLoader(nullptr);
  }
  UIControl* Add(const std::string& pos, const std::string& back) {
    auto* c = new UIControl();
    host_->AddChild(c);
    // pos and back are set after AddChild, so the descriptor is parsed while the control is
    // already in the host's tree.
    c->SetAttribute("pos", pos);
    c->SetAttribute("back", back);
    return c;
  }
  std::unique_ptr<ResLoaderMgr> loader_;
  UIRefPtr<UIHeadlessHost> host_;
};

// In a 100 x 40 destination the 10-pixel corners keep their size: x 90..99 and y 30..39 stay red.
// The edges stretch between the corners, and the blue centre fills x 10..89 and y 10..29. x=100
// lies outside the control, so it reads 0.
TEST_F(ImageFixture, NineGrid30Into100x40_Render_KeepsTenPixelCorners) {
  Add("0,0,100,40", "img:file=img\\NINE.png|type=3");
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(0, 0), kRed);
  EXPECT_EQ(host_->PixelAt(9, 9), kRed);
  EXPECT_EQ(host_->PixelAt(90, 0), kRed);
  EXPECT_EQ(host_->PixelAt(99, 39), kRed);
  EXPECT_EQ(host_->PixelAt(0, 30), kRed);
  EXPECT_EQ(host_->PixelAt(50, 5), kGreen);   // top edge stretched
  EXPECT_EQ(host_->PixelAt(5, 20), kGreen);   // left edge stretched
  EXPECT_EQ(host_->PixelAt(95, 20), kGreen);  // right edge
  EXPECT_EQ(host_->PixelAt(10, 10), kBlue);   // interior from the centre pixel
  EXPECT_EQ(host_->PixelAt(89, 29), kBlue);
  EXPECT_EQ(host_->PixelAt(100, 20), 0u);
}

// In a 90-pixel width the two 10-pixel ends keep their size and the green middle stretches over x
// 10..79.
TEST_F(ImageFixture, ThreeSliceWhole_Render_EndsKeptMiddleStretched) {
  Add("0,0,90,10", "img:file=img\\thirds.png|type=4");
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(0, 5), kRed);
  EXPECT_EQ(host_->PixelAt(9, 5), kRed);
  EXPECT_EQ(host_->PixelAt(10, 5), kGreen);
  EXPECT_EQ(host_->PixelAt(79, 5), kGreen);
  EXPECT_EQ(host_->PixelAt(80, 5), kBlue);
  EXPECT_EQ(host_->PixelAt(89, 5), kBlue);
}

// At 60 wide the ends are kept and the middle is stretched. At 15 wide the destination is narrower
// than the two 10-pixel ends together, so the whole 30-pixel image scales by one half: x=1 samples
// source x 2 (red) and x=13 samples source x 26 (blue).
TEST_F(ImageFixture, ThreeSliceOfSource_Render_NarrowDestinationStretchesWhole) {
  Add("0,0,60,10", "img:file=img\\thirds.png|type=1");
  Add("0,20,15,10", "img:file=img\\thirds.png|type=1");
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(9, 5), kRed);
  EXPECT_EQ(host_->PixelAt(30, 5), kGreen);
  EXPECT_EQ(host_->PixelAt(50, 5), kBlue);
  EXPECT_EQ(host_->PixelAt(1, 25), kRed);  // 30 px stretched into 15
  EXPECT_EQ(host_->PixelAt(13, 25), kBlue);
}

TEST_F(ImageFixture, SourceAndDestination_Render_StretchesPartIntoRect) {
  // src picks the blue third at x 20..29. dst is read like pos as x,y,w,h, so the part lands in
  // 10..29 on both axes and everything else stays transparent.
  Add("0,0,40,40", "img:file=img\\thirds.png|src=20,0,10,10|dst=10,10,20,20");
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(5, 5), 0u);
  EXPECT_EQ(host_->PixelAt(15, 15), kBlue);
  EXPECT_EQ(host_->PixelAt(29, 29), kBlue);
  EXPECT_EQ(host_->PixelAt(30, 30), 0u);
}

TEST_F(ImageFixture, MissingOrOutsideImage_Render_DrawsNothingAndKeepsDrawing) {
  // A missing file and a source rect wholly outside the image both leave their controls blank, and
  // the later colour fill must still be drawn.
  Add("0,0,20,20", "img:file=img\\missing.png");
  Add("20,0,20,20", "img:file=img\\thirds.png|src=-50,-50,5,5");
  Add("40,0,20,20", "clr:clr=#ff0000ff");
  host_->RenderAll();
  EXPECT_EQ(host_->PixelAt(10, 10), 0u);
  EXPECT_EQ(host_->PixelAt(50, 10), kBlue);  // the context survived the bad source
}

}  // namespace
}  // namespace vr
