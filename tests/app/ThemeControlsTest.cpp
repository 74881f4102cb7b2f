// The themed controls: the main background's picture, the theme buttons, the
// theme colour switch and their registration for layout documents.
#include <gtest/gtest.h>

#include <string>

#include "app/GlobalSetting.h"
#include "app/theme/ApplyThemeColor.h"
#include "app/theme/PicturePrefetch.h"
#include "app/theme/ThemeControls.h"
#include "app/theme/UIMainBgnd.h"
#include "app/theme/UIThemeButton.h"
#include "app/theme/UIThemeLabel.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/app/PictureFiles.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UILabel.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/host/UIHostWnd.h"
#include "ui/render/SkinBitmap.h"
#include "ui/render/UIRenderText.h"
#include "ui/resources/LayoutBuilder.h"

namespace vr {
namespace {

using test::TempFolder;
using test::WriteCoordinatePng;
using test::WritePng;

// Channel helpers for the ARGB pixels the headless host returns; for example, 0xFF60656F gives
// alpha 255, red 0x60 and green 0x65.
uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
uint32_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
uint32_t Alpha(uint32_t argb) { return argb >> 24; }

class ThemeControlsTest : public ::testing::Test {
 protected:
  // The body runs after `data_` is built, so the global setting loads from this test's own empty
  // temp folder and no test sees another's files.
  ThemeControlsTest() { GetGlobalSetting().Load(data_.Path()); }
  // The picture the theme6 background reads; the tests write it here before each ReloadSkin.
  std::string UserPicture() const { return data_.File("usertheme.png"); }

  TempFolder data_;
};

// --- ApplyThemeColor ----------------------------------------------------------------

template <typename T>
T* AddChild(UIControl* parent, T* child,
            std::initializer_list<std::pair<const char*, const char*>> attributes) {
  // The child is attached first and then its attributes are set in list order. It is returned as
  // its own type so the test can reach subclass calls.
  parent->AddChild(child);
  for (const auto& [name, value] : attributes) child->SetAttribute(name, value);
  return child;
}

// The plain label has no theme but its nested child does, so the walk must descend through
// unthemed parents. Whether a control is themed depends on whether "theme" is non-empty ("1" and
// "yes" both count), not on its value.
TEST(ApplyThemeColorTest, MixedTree_ApplyBothWays_SwapsOnlyThemedControlsAndRecurses) {
  UIRefPtr<UIControl> root(new UIControl());
  auto* themed = AddChild(root.get(), new UILabel(),
                          {{"theme", "1"},
                           {"btn", "img\\black\\btn_close.png"},
                           {"back", "img:file=img\\black\\a.png|dst=0,0,16,16"},
                           {"clr", "#ff123456"}});
  auto* plain = AddChild(root.get(), new UILabel(),
                         {{"btn", "img\\black\\btn_add.png"}, {"clr", "#ff123456"}});
  auto* nested = AddChild(plain, new UILabel(), {{"theme", "1"}, {"clr", "#ff123456"}});
  auto* emptyTheme =
      AddChild(root.get(), new UIControl(), {{"theme", ""}, {"back", "img\\black\\x.png"}});
  auto* twice = AddChild(root.get(), new UIControl(),
                         {{"theme", "yes"}, {"back", "img\\black\\x\\black\\y.png"}});

  ApplyThemeColor(root.get(), true);
  EXPECT_EQ(themed->GetAttribute("btn"), "img\\white\\btn_close.png");
  EXPECT_EQ(themed->GetAttribute("back"), "img:file=img\\white\\a.png|dst=0,0,16,16");
  EXPECT_EQ(themed->GetAttribute("clr"), "#ffffffff");
  // The attribute change also reaches the text renderer, not just the stored string.
  EXPECT_EQ(themed->TextRender()->Colour(UIRender::kNormal), 0xFFFFFFFFu);
  EXPECT_EQ(plain->GetAttribute("btn"), "img\\black\\btn_add.png");
  EXPECT_EQ(plain->TextRender()->Colour(UIRender::kNormal), 0xFF123456u);
  EXPECT_EQ(nested->GetAttribute("clr"), "#ffffffff");
  EXPECT_FALSE(nested->Attributes().count("btn"));  // absent attributes are not created
  EXPECT_FALSE(nested->Attributes().count("back"));
  EXPECT_EQ(emptyTheme->GetAttribute("back"), "img\\black\\x.png");
  // Switching colour only rewrites attributes already present, so the empty-theme control gains no
  // "clr".
  EXPECT_FALSE(emptyTheme->Attributes().count("clr"));
  // Every "\black\" in a path is swapped, not only the first.
  EXPECT_EQ(twice->GetAttribute("back"), "img\\white\\x\\white\\y.png");

  ApplyThemeColor(root.get(), false);
  EXPECT_EQ(themed->GetAttribute("btn"), "img\\black\\btn_close.png");
  EXPECT_EQ(themed->GetAttribute("back"), "img:file=img\\black\\a.png|dst=0,0,16,16");
  // The dark colour #ff60656f is written to the attribute and is also checked in the pressed state
  // of the renderer.
  EXPECT_EQ(themed->GetAttribute("clr"), "#ff60656f");
  EXPECT_EQ(themed->TextRender()->Colour(UIRender::kPressed), 0xFF60656Fu);
  EXPECT_EQ(nested->GetAttribute("clr"), "#ff60656f");
  EXPECT_EQ(twice->GetAttribute("back"), "img\\black\\x\\black\\y.png");
}

// --- UIMainBgnd: arithmetic -------------------------------------------------------------

TEST(UIMainBgndTest, PictureAndControlSizes_SourceRect_CropsOnlyWhenLargerBothWays) {
  // UIRect here is left, top, right, bottom. In the first case, 60x50 in 40x30 leaves 20 spare
  // each way, so the offset is 10 and the rect is {10,10,50,40}. In the second, 61x51 leaves 21
  // spare and the offset rounds down to 10.
  const struct {
    int pw, ph, cw, ch;
    UIRect src;
  } cases[] = {
      {60, 50, 40, 30, UIRect{10, 10, 50, 40}},  // larger both ways: centred crop
      {61, 51, 40, 30, UIRect{10, 10, 50, 40}},  // odd excess: the extra pixel goes right/down
      {60, 30, 40, 30, UIRect{0, 0, 60, 30}},    // as tall as the control: stretched
      {60, 20, 40, 30, UIRect{0, 0, 60, 20}},    // wider only
      {20, 50, 40, 30, UIRect{0, 0, 20, 50}},    // taller only
      {40, 30, 40, 30, UIRect{0, 0, 40, 30}},    // same size
      {10, 10, 40, 30, UIRect{0, 0, 10, 10}},    // smaller
      {60, 50, 0, 0, UIRect{0, 0, 60, 50}},      // control without size
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UIMainBgnd::SourceRect(c.pw, c.ph, c.cw, c.ch), c.src)
        << c.pw << "x" << c.ph << " in " << c.cw << "x" << c.ch;
  }
}

// The percent is divided by 100 and held within [0.01, 1], so 0 and -30 still leave the picture
// faintly visible and 250 becomes fully opaque.
TEST(UIMainBgndTest, Percent_Opacity_ClampedToOneHundredthAndOne) {
  const struct {
    int percent;
    double opacity;
  } cases[] = {{40, 0.40}, {100, 1.0}, {0, 0.01}, {1, 0.01}, {-30, 0.01}, {250, 1.0}, {73, 0.73}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(UIMainBgnd::Opacity(c.percent), c.opacity);
}

// --- UIMainBgnd: pixels ---------------------------------------------------------------------

class MainBgndPixels : public ThemeControlsTest {
 protected:
  // The host and background are both 40x30, so SourceRect works out the crop against that size.
  MainBgndPixels() : host_(UIHeadlessHost::Create(40, 30)) {
    bg_ = new UIMainBgnd();
    host_->AddChild(bg_);
    bg_->SetPos(0, 0, 40, 30);
  }
  uint32_t Pixel(int x, int y) {
    host_->RenderAll();
    return host_->PixelAt(x, y);
  }

  UIRefPtr<UIHeadlessHost> host_;
  UIMainBgnd* bg_;
};

// The coordinate picture encodes x in red and y in green. A crop offset of 10,10 at scale one
// shows control pixel (17,5) as red 27 and green 15.
TEST_F(MainBgndPixels, LargerPicture_Paint_CentredPartAtScaleOne) {
  ASSERT_TRUE(WriteCoordinatePng(UserPicture(), 60, 50));
  GetGlobalSetting().theme = "theme6";
  GetGlobalSetting().backimgalpha = 100;
  bg_->ReloadSkin();
  ASSERT_TRUE(bg_->HasSkin());
  for (const auto& [x, y] : {std::pair{0, 0}, {39, 29}, {17, 5}}) {
    const uint32_t p = Pixel(x, y);
    EXPECT_EQ(Alpha(p), 255u);
    EXPECT_EQ(Red(p), static_cast<uint32_t>(x + 10)) << x << "," << y;
    EXPECT_EQ(Green(p), static_cast<uint32_t>(y + 10)) << x << "," << y;
  }
}

TEST_F(MainBgndPixels, PictureNotTallerThanControl_Paint_WholePictureStretched) {
  // 80 x 30: wider, but only as tall as the control. Stretched to half width,
  // so control x shows picture x * 2 and the right edge reaches the picture's.
  ASSERT_TRUE(WriteCoordinatePng(UserPicture(), 80, 30));
  GetGlobalSetting().theme = "theme6";
  GetGlobalSetting().backimgalpha = 100;
  bg_->ReloadSkin();
  // The tolerances leave room for filtering when the 80-pixel-wide picture is squeezed into 40.
  EXPECT_LE(Red(Pixel(0, 15)), 2u);
  EXPECT_NEAR(static_cast<int>(Red(Pixel(20, 15))), 40, 2);
  EXPECT_GE(Red(Pixel(39, 15)), 77u);
  EXPECT_NEAR(static_cast<int>(Green(Pixel(20, 15))), 15, 1);
}

// The picture is loaded once. Each case then only invalidates, so the opacity is read at paint
// time. For example, 40% of 255 gives 102, while 0 and -5 clamp to 0.01, which gives 2.55 and
// rounds to about 3.
TEST_F(MainBgndPixels, ImageOpacity_Paint_AlphaFollowsBackimgalpha) {
  ASSERT_TRUE(WritePng(UserPicture(), 40, 30, [](int, int) { return 0xFFFFFFu; }));
  GetGlobalSetting().theme = "theme6";
  bg_->ReloadSkin();
  const struct {
    int percent;
    int alpha;
  } cases[] = {{40, 102}, {100, 255}, {0, 3}, {-5, 3}};
  for (const auto& c : cases) {
    GetGlobalSetting().backimgalpha = c.percent;
    bg_->Invalidate(nullptr);
    EXPECT_NEAR(static_cast<int>(Alpha(Pixel(20, 15))), c.alpha, 1) << c.percent;
  }
}

// Names that differ from theme6 only in number, case or padding draw nothing. A pixel of 0 means
// the transparent host was left untouched.
TEST_F(MainBgndPixels, ForeignThemeNames_ReloadSkin_NoPictureDrawn) {
  ASSERT_TRUE(WriteCoordinatePng(UserPicture(), 60, 50));
  GetGlobalSetting().backimgalpha = 100;
  for (const char* theme : {"theme7", "Theme1", "theme", "theme06"}) {
    GetGlobalSetting().theme = theme;
    bg_->ReloadSkin();
    EXPECT_FALSE(bg_->HasSkin()) << theme;
    EXPECT_EQ(Pixel(20, 15), 0u) << theme;
  }
}

// Four bad inputs each leave the background without a skin: a missing file, a file with a PNG
// signature but a broken body, a picture 9000 wide, and one 8193 tall.
TEST_F(MainBgndPixels, UnusableFiles_ReloadSkin_NoPictureAndNoCrash) {
  GetGlobalSetting().theme = "theme6";
  bg_->ReloadSkin();  // no file at all
  EXPECT_FALSE(bg_->HasSkin());
  data_.Write("usertheme.png", "\x89PNG\r\n\x1a\nthis is not a picture");
  bg_->ReloadSkin();
  EXPECT_FALSE(bg_->HasSkin());
  ASSERT_TRUE(WritePng(UserPicture(), 9000, 1, [](int, int) { return 0x336699u; }));
  bg_->ReloadSkin();
  EXPECT_FALSE(bg_->HasSkin());
  ASSERT_TRUE(WritePng(UserPicture(), 1, 8193, [](int, int) { return 0x336699u; }));
  bg_->ReloadSkin();
  EXPECT_FALSE(bg_->HasSkin());
  EXPECT_EQ(Pixel(20, 15), 0u);
}

// The picture is decoded at ReloadSkin, so painting after the file is removed still shows the
// crop, with red 10 at (0,0).
TEST_F(MainBgndPixels, PictureLoaded_FileDeleted_PictureStaysInMemory) {
  ASSERT_TRUE(WriteCoordinatePng(UserPicture(), 60, 50));
  GetGlobalSetting().theme = "theme6";
  GetGlobalSetting().backimgalpha = 100;
  bg_->ReloadSkin();
  std::remove(UserPicture().c_str());
  EXPECT_EQ(Red(Pixel(0, 0)), 10u);
}

// Prefetches are keyed by path and can be taken once. A prefetch of a missing file still counts as
// taken, but it holds null. That lets a caller tell "prefetched and failed" apart from "nothing
// prefetched".
TEST_F(MainBgndPixels, SkinPrefetched_ReloadSkin_TakesItOnceForItsPathOnly) {
  ASSERT_TRUE(WriteCoordinatePng(UserPicture(), 60, 50));
  const std::string other = data_.File("other.png");
  ASSERT_TRUE(WriteCoordinatePng(other, 30, 20));
  GetGlobalSetting().theme = "theme6";
  GetGlobalSetting().backimgalpha = 100;

  PrefetchPictureFile(other);
  EXPECT_FALSE(TakePrefetchedPicture(UserPicture()).has_value()) << "another path's prefetch";
  auto taken = TakePrefetchedPicture(other);
  ASSERT_TRUE(taken.has_value());
  ASSERT_NE(*taken, nullptr);
  EXPECT_EQ((*taken)->Width(), 30);
  EXPECT_FALSE(TakePrefetchedPicture(other).has_value()) << "taken twice";

  PrefetchPictureFile(UserPicture());
  bg_->ReloadSkin();
  ASSERT_TRUE(bg_->HasSkin());
  // The value 27 comes from the prefetched 60x50 picture cropped at offset 10, which shows that
  // ReloadSkin used the prefetch.
  EXPECT_EQ(Red(Pixel(17, 5)), 27u);
  EXPECT_FALSE(TakePrefetchedPicture(UserPicture()).has_value()) << "the background took it";

  PrefetchPictureFile(data_.File("missing.png"));
  auto missing = TakePrefetchedPicture(data_.File("missing.png"));
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(*missing, nullptr);
}

// --- UIThemeLabel ---------------------------------------------------------------------------

TEST_F(ThemeControlsTest, ThemeLabelWithOwnColour_Paint_TextInSchemeColour) {
  // The label's own red "clr" is set on purpose so the test can show that the scheme colour
  // overrides it.
  auto host = UIHeadlessHost::Create(60, 30);
  auto* label = new UIThemeLabel();
  host->AddChild(label);
  label->SetPos(0, 0, 60, 30);
  label->SetAttribute("clr", "#ffff0000");
  label->SetAttribute("font", "20B");
  label->SetText("田田");
  // The loop goes white, dark, then white again, so a switch back is covered too.
  for (const bool white : {true, false, true}) {
    GetGlobalSetting().themeclr = white;
    label->Invalidate(nullptr);
    host->RenderAll();
    uint32_t darkest = 0xFFFFFFFF, reddest = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 60; ++x) {
        const uint32_t p = host->PixelAt(x, y);
        // Red minus the smaller of red and green measures how much redder than green a pixel is,
        // and it can never wrap below zero as an unsigned value. Grey and white text score 0.
        if (Alpha(p) == 255) reddest = std::max(reddest, Red(p) - std::min(Red(p), Green(p)));
        if (Alpha(p) == 255) darkest = std::min(darkest, Red(p));
      }
    }
    EXPECT_EQ(reddest, 0u) << white;  // never the label's own red
    // Among the opaque pixels, the darkest red channel is 0xFF in the white scheme and 0x60 in the
    // dark one, which matches the red of #ff60656f.
    EXPECT_EQ(darkest, white ? 0xFFu : 0x60u) << white;
  }
}

// --- UIThemeButton --------------------------------------------------------------------------

TEST_F(ThemeControlsTest, LargePicture_SetThumbnailFile_KeptAtFiftyPixels) {
  // A 200x120 picture becomes a 50x50 thumbnail, so its aspect ratio is not kept. Setting a file
  // that is absent clears the thumbnail rather than keeping the old one.
  UIRefPtr<UIThemeButton> button(new UIThemeButton());
  ASSERT_TRUE(WriteCoordinatePng(UserPicture(), 200, 120));
  button->SetThumbnailFile(UserPicture());
  ASSERT_TRUE(button->HasThumbnail());
  EXPECT_EQ(cairo_image_surface_get_width(button->Thumbnail()), 50);
  EXPECT_EQ(cairo_image_surface_get_height(button->Thumbnail()), 50);
  button->SetThumbnailFile(data_.File("absent.png"));
  EXPECT_FALSE(button->HasThumbnail());
}

// The 50x50 thumbnail is doubled to 100x100. Control x=10 maps to picture x=5, which is red, and
// x=90 maps to x=45, which is green.
TEST_F(ThemeControlsTest, Thumbnail_Paint_StretchedOverTheButton) {
  auto host = UIHeadlessHost::Create(100, 100);
  auto* button = new UIThemeButton();
  host->AddChild(button);
  button->SetPos(0, 0, 100, 100);
  // Left half red, right half green.
  ASSERT_TRUE(
      WritePng(UserPicture(), 50, 50, [](int x, int) { return x < 25 ? 0xFF0000u : 0x00FF00u; }));
  button->SetThumbnailFile(UserPicture());
  host->RenderAll();
  EXPECT_EQ(host->PixelAt(10, 50), 0xFFFF0000u);
  EXPECT_EQ(host->PixelAt(90, 50), 0xFF00FF00u);
  EXPECT_EQ(host->PixelAt(99, 99), 0xFF00FF00u);
}

// The window sits at screen (100,100) and the button covers window (20,20) to (70,70). The delete
// child spans window x 56 to 70 and y 20 to 34, so screen (162,126) lands on it.
TEST_F(ThemeControlsTest,
       ThemeButtonWithDeleteChild_PointerOverThenOntoChildThenAway_ShowsWhileOver) {
  HeadlessWindowSystem sys;
  UIRefPtr<UIHostWnd> wnd(new UIHostWnd(sys, ""));
  WindowParams params;
  params.bounds = WinRect::FromXYWH(100, 100, 200, 120);
  ASSERT_TRUE(wnd->CreateNative(params));
  auto* button =
      AddChild(wnd.get(), new UIThemeButton(), {{"pos", "20,20,50,50"}, {"id", "theme6"}});
  auto* del = AddChild(button, new UIButton(),
                       {{"pos", "36,0,14,14"}, {"id", "iddeltheme"}, {"visible", "false"}});
  wnd->ShowHost(true);
  sys.RunUntilIdle();
  EXPECT_FALSE(del->IsVisibleSelf());
  sys.MoveMouse(WinPoint{100 + 30, 100 + 40});
  sys.RunUntilIdle();
  EXPECT_TRUE(del->IsVisibleSelf());
  sys.MoveMouse(WinPoint{100 + 20 + 42, 100 + 20 + 6});  // onto the delete button
  sys.RunUntilIdle();
  EXPECT_TRUE(del->IsVisibleSelf());
  // Hover moves to the child, yet it stays shown because the pointer is still inside the button.
  // Screen (250,200) is inside the window but outside the button, and there it hides.
  EXPECT_EQ(wnd->GetHoverId(), del->Serial());
  sys.MoveMouse(WinPoint{100 + 150, 100 + 100});
  sys.RunUntilIdle();
  EXPECT_FALSE(del->IsVisibleSelf());
  wnd->CloseHost();
}

// --- Registration ---------------------------------------------------------------------------

TEST(ThemeControlsRegistrationTest, Document_Build_MakesTheThemedClasses) {
  // The classes are registered before building so that the builder can make the themed classes
  // named in the document. The plain UIButton shows that unrelated tags keep their own class.
  RegisterThemeControls();
  UIRefPtr<UIControl> root(BuildFromText(
      UIBuilder{}, nullptr,
      R"(<UIWnd width="100" height="100"><UIMainBgnd id="bg"/><UIThemeButton id="theme0"/>)"
      R"(<UIThemeLabel id="lbl"/><UIButton id="plain"/></UIWnd>)"));
  ASSERT_TRUE(root);
  const struct {
    const char* id;
    const char* cls;
  } cases[] = {{"bg", "UIMainBgnd"},
               {"theme0", "UIThemeButton"},
               {"lbl", "UIThemeLabel"},
               {"plain", "UIButton"}};
  for (const auto& c : cases) {
    UIControl* control = root->FindById(c.id);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_STREQ(control->ClassName(), c.cls);
  }
  // The background is also a UICaption.
  EXPECT_NE(dynamic_cast<UICaption*>(root->FindById("bg")), nullptr);
}

}  // namespace
}  // namespace vr
