/*
 * Checks how the headless system shows translucent windows with and without a compositing manager,
 * and what windows are told when it starts or stops. Make builds a 20x10 window, with or without
 * per-pixel alpha and shown or not. It drains the loop and clears the handler's log, so each test
 * sees only its own events. PaintAndPresent fills the back buffer with one premultiplied pixel and
 * presents the whole client area, which tests then read back through ScreenPixel.
 */
#include <gtest/gtest.h>

#include "PixelSupport.h"
#include "WindowTestSupport.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"

namespace vr {
namespace {

using T = WindowEventType;

// How a translucent window looks on the headless screen with and without a
// compositing manager, and what it reports when one comes or goes.
class HeadlessLookTest : public ::testing::Test {
 protected:
  std::unique_ptr<NativeWindow> Make(RecordingHandler& h, bool alpha, bool show) {
    WindowParams p;
    p.bounds = WinRect::FromXYWH(10, 10, 20, 10);
    p.perPixelAlpha = alpha;
    auto w = sys_.CreateWindow(p, h);
    if (show) w->Show(false);
    sys_.RunUntilIdle();
    h.events.clear();
    return w;
  }
  void PaintAndPresent(NativeWindow& w, uint32_t pixel) {
    FillPremultiplied(w.BackBuffer(), pixel);
    // WinRect here is left, top, right, bottom, so {0,0,20,10} covers the whole 20x10 client area.
    w.Present(WinRect{0, 0, 20, 10});
  }

  HeadlessWindowSystem sys_;
};

TEST_F(HeadlessLookTest, CompositorStopsAndStarts_EveryWindowToldVisibleTranslucentOnesRepaint) {
  RecordingHandler shown, hidden, opaque;
  auto a = Make(shown, true, true);
  auto b = Make(hidden, true, false);
  auto c = Make(opaque, false, true);
  // A compositor is running from the start, so setting it on again is not a change.
  EXPECT_TRUE(sys_.HasCompositor());
  sys_.SetCompositor(true);  // no change, no news
  sys_.RunUntilIdle();
  EXPECT_TRUE(shown.events.empty());

  // Stopping and restarting give the same news: every window hears the change, and only the shown
  // translucent window also gets an expose of its whole client area, while the hidden and the
  // opaque window get none.
  for (bool running : {false, true}) {
    shown.events.clear();
    hidden.events.clear();
    opaque.events.clear();
    sys_.SetCompositor(running);
    sys_.RunUntilIdle();
    EXPECT_EQ(sys_.HasCompositor(), running);
    EXPECT_EQ(shown.Types(), (std::vector<T>{T::kCompositorChanged, T::kExpose}));
    EXPECT_EQ(shown.events[1].rect, (WinRect{0, 0, 20, 10}));
    EXPECT_EQ(hidden.Types(), (std::vector<T>{T::kCompositorChanged}));
    EXPECT_EQ(opaque.Types(), (std::vector<T>{T::kCompositorChanged}));
  }
}

TEST_F(HeadlessLookTest, NoCompositor_TranslucentPresent_ShowsBlendOverBackdrop) {
  RecordingHandler h;
  auto w = Make(h, true, true);
  const uint32_t half = Premultiply(0x80FF0000);
  PaintAndPresent(*w, half);
  // With a compositor the screen keeps the pushed premultiplied pixel unchanged, alpha included.
  EXPECT_EQ(sys_.ScreenPixel(w->Id(), 5, 5), PixelAt(w->BackBuffer(), 5, 5));  // as pushed

  sys_.SetCompositor(false);
  PaintAndPresent(*w, half);
  uint32_t seen = sys_.ScreenPixel(w->Id(), 5, 5);
  // Without one the screen copy is made opaque: alpha becomes 0xFF and the colour is the pixel
  // blended over the window's backdrop, which starts as kDefaultOpaqueBackdrop.
  EXPECT_EQ(seen >> 24, 0xFFu);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(PixelAt(w->BackBuffer(), 5, 5), kDefaultOpaqueBackdrop)));

  w->SetOpaqueBackdrop(0x2040C0);
  PaintAndPresent(*w, half);
  // (19,9) is the bottom-right pixel of the 20x10 window, so the new backdrop reaches the far
  // corner of the presented area.
  seen = sys_.ScreenPixel(w->Id(), 19, 9);
  EXPECT_TRUE(SameRgb(seen, OverOpaque(PixelAt(w->BackBuffer(), 19, 9), 0x2040C0)));
  // The back buffer keeps its alpha for the next frame.
  EXPECT_EQ(PixelAt(w->BackBuffer(), 19, 9) >> 24, 0x80u);
}

TEST_F(HeadlessLookTest, IdentityAndIcons_RecordedAsGiven) {
  RecordingHandler h;
  WindowParams p;
  // The title is stored byte for byte, non-ASCII text included.
  p.title = "Vesko日历";
  auto defaults = sys_.CreateWindow(p, h);
  auto* d = sys_.Find(defaults->Id());
  EXPECT_EQ(d->Title(), "Vesko日历");
  // With no resource name or class in the params, the window gets the system's defaults; explicit
  // ones are recorded as passed.
  EXPECT_EQ(d->ResourceName(), "veskorili");
  EXPECT_EQ(d->ResourceClass(), "VeskoRiLi");
  EXPECT_EQ(d->OpaqueBackdrop(), kDefaultOpaqueBackdrop);
  p.resourceName = "veskorili-note";
  p.resourceClass = "VeskoRiLiNote";
  auto named = sys_.CreateWindow(p, h);
  EXPECT_EQ(sys_.Find(named->Id())->ResourceName(), "veskorili-note");
  EXPECT_EQ(sys_.Find(named->Id())->ResourceClass(), "VeskoRiLiNote");

  // Icons are kept exactly as passed, in order and pixel for pixel, and setting an empty list
  // clears them.
  std::vector<IconImage> icons{{1, 1, {0xFF102030}}, {2, 1, {0x80FFFFFF, 0x00000000}}};
  defaults->SetIcons(icons);
  EXPECT_EQ(d->Icons(), icons);
  defaults->SetIcons({});
  EXPECT_TRUE(d->Icons().empty());
}

}  // namespace
}  // namespace vr
