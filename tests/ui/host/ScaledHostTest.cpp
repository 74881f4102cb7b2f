// A framework window on a high-density screen: the tree keeps its layout
// numbers, the host paints it once through the scale, and the pointer is
// divided once before hit testing, so what is hit is what is drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/ScaledWindowSystem.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/PngBytes.h"
#include "ui/controls/UIGif.h"
#include "ui/core/ControlRegistry.h"
#include "ui/core/UIMessages.h"
#include "ui/host/ThreadTask.h"
#include "ui/host/UIHostWnd.h"
#include "ui/resources/ResLoaderMgr.h"
#include "ui/resources/ResPack.h"

namespace vr {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr int kStripe = 3;    // layout pixels
constexpr int kStripes = 10;  // alternating red and blue from x = 0

// A control painted in one colour that remembers where it was last pressed.
class Stripe : public UIControl {
 public:
  const char* ClassName() const override { return "Stripe"; }
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override {
    // Quick clicks in one place arrive as double clicks.
    if (msg == uimsg::kLButtonDown || msg == uimsg::kLButtonDblClk) ++presses;
    return UIControl::HandleMessage(msg, wparam, lparam, result);
  }
  int presses = 0;
};

class ScaledHostTest : public ::testing::TestWithParam<int> {
 protected:
  ScaledHostTest() {
    auto device = std::make_unique<HeadlessWindowSystem>();
    device_ = device.get();
    scaled_ = std::make_unique<ScaledWindowSystem>(std::move(device), DisplayScale(GetParam()));
    tasks_ = std::make_unique<TaskWindow>(scaled_->Loop());
    window_ = UIRefPtr<UIHostWnd>(new UIHostWnd(*scaled_, ""));
    WindowParams params;
    params.bounds = WinRect::FromXYWH(33, 17, kStripe * kStripes, 20);
    EXPECT_TRUE(window_->CreateNative(params));
    window_->SetCaptionDrag(false);
    for (int i = 0; i < kStripes; ++i) {
      auto* stripe = new Stripe;
      window_->AddChild(stripe);
      stripe->SetAttribute("pos",
                           std::to_string(i * kStripe) + ",0," + std::to_string(kStripe) + ",20");
      stripe->SetAttribute("back", i % 2 ? "clr:clr=#ff0000ff" : "clr:clr=#ffff0000");
      stripes_.push_back(stripe);
    }
    window_->ShowHost(false);
    device_->RunUntilIdle();
  }
  ~ScaledHostTest() override {
    window_->CloseHost();
    window_.reset();
  }

  HeadlessWindowSystem* device_ = nullptr;
  std::unique_ptr<ScaledWindowSystem> scaled_;
  std::unique_ptr<TaskWindow> tasks_;
  UIRefPtr<UIHostWnd> window_;
  std::vector<Stripe*> stripes_;
};

TEST_P(ScaledHostTest, StripedWindow_Paint_FillsEveryDevicePixelWithOneStripesColour) {
  const DisplayScale s(GetParam());
  const uint64_t id = window_->Native()->Id();
  const WinRect device = device_->Find(id)->Bounds();
  ASSERT_EQ(device.Width(), s.Length(kStripe * kStripes));
  for (int x = 0; x < device.Width(); ++x) {
    const int stripe = s.Logical(x) / kStripe;
    const uint32_t expected = stripe % 2 ? kBlue : kRed;
    // No blend at a seam, no see-through gap, and no stripe drawn past its edge.
    EXPECT_EQ(device_->ScreenPixel(id, x, device.Height() / 2), expected) << "column " << x;
  }
}

TEST_P(ScaledHostTest, EveryDeviceColumn_Click_ReachesTheStripeDrawnThere) {
  const DisplayScale s(GetParam());
  const WinRect device = device_->Find(window_->Native()->Id())->Bounds();
  for (int x = 0; x < device.Width(); ++x) {
    const int drawn = s.Logical(x) / kStripe;
    const int before = stripes_[drawn]->presses;
    device_->Click({device.left + x, device.top + 5});
    device_->RunUntilIdle();
    EXPECT_EQ(stripes_[drawn]->presses, before + 1) << "column " << x;
  }
}

std::vector<uint8_t> SolidPng(int side, uint32_t argb) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                       (argb & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto png = test::PngBytes(s);
  cairo_surface_destroy(s);
  return png;
}

// The pack's NAME@2x.png (here a different colour, to tell them apart) is
// what a magnified picture is drawn from; at 100 % the picture itself.
TEST_P(ScaledHostTest, PictureWithDenserRendering_Paint_UsesItOnlyWhenMagnified) {
  constexpr uint32_t kGreen = 0xFF00FF00;
  ResLoaderMgr loader(respack::Write(
      {{"img\\dot.png", SolidPng(6, kRed)}, {"img\\dot@2x.png", SolidPng(12, kGreen)}}));
  SetResLoader(&loader);
  auto* picture = new UIControl;
  window_->AddChild(picture);
  picture->SetAttribute("pos", "0,0,6,6");
  picture->SetAttribute("back", "img:file=img\\dot.png");
  window_->Invalidate(nullptr);
  device_->RunUntilIdle();
  const uint64_t id = window_->Native()->Id();
  EXPECT_EQ(device_->ScreenPixel(id, 2, 2), GetParam() == 100 ? kRed : kGreen);
  picture->RemoveSelf();
  SetResLoader(nullptr);
}

// The frames of an animation, too: the spinner stays crisp at 200 %.
TEST_P(ScaledHostTest, AnimationFrameWithDenserRendering_Paint_UsesItOnlyWhenMagnified) {
  constexpr uint32_t kGreen = 0xFF00FF00;
  ResLoaderMgr loader(respack::Write(
      {{"img\\f0.png", SolidPng(6, kRed)}, {"img\\f0@2x.png", SolidPng(12, kGreen)}}));
  SetResLoader(&loader);
  auto* gif = new UIGif;
  window_->AddChild(gif);
  gif->SetAttribute("pos", "0,0,6,6");
  gif->SetAttribute("gif", "0|0|img\\f%d.png");
  window_->Invalidate(nullptr);
  device_->RunUntilIdle();
  const uint64_t id = window_->Native()->Id();
  EXPECT_EQ(device_->ScreenPixel(id, 2, 2), GetParam() == 100 ? kRed : kGreen);
  gif->RemoveSelf();
  SetResLoader(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Percent, ScaledHostTest, ::testing::Values(100, 125, 150, 175, 200),
                         [](const testing::TestParamInfo<int>& info) {
                           return "p" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vr
