/*
 * Exercises the headless host's paint path: colour fills, borders, rounded corners, state
 * variants, gradients, clipping by a parent and by "rgn", hidden controls, and partial repaint of
 * the invalid area. It also covers text layout: alignment, trimming, shadow, keyword markup,
 * underline and strikeout, repeatable output, width measurement and the host's font cache. Each
 * test builds its own host, adds controls with pos and back attributes, calls RenderAll or Render,
 * and reads ARGB pixels with PixelAt.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/core/UIControl.h"
#include "ui/host/PaintTree.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/render/TextDraw.h"
#include "ui/render/TextEngine.h"
#include "ui/render/UIFont.h"
#include "ui/render/UIGraphics.h"

namespace vr {
namespace {

// An empty back sets no background, which is how the clipping tests make invisible panels whose
// only job is to clip their children.
UIControl* Add(UIControl* parent, const std::string& pos, const std::string& back) {
  auto* c = new UIControl();
  parent->AddChild(c);
  c->SetAttribute("pos", pos);
  if (!back.empty()) c->SetAttribute("back", back);
  return c;
}

// Top byte of an ARGB pixel.
uint32_t Alpha(uint32_t px) { return px >> 24; }

TEST(RenderColor, SolidFill_Render_ColourAtPoint) {
  auto host = UIHeadlessHost::Create(60, 40);
  Add(host.get(), "10,10,20,20", "clr:clr=#ff3366cc");
  host->RenderAll();
  // An opaque colour reads back unchanged. pos is x,y,w,h, so the fill covers 10..29 and (30,30)
  // is already outside it.
  EXPECT_EQ(host->PixelAt(15, 15), 0xFF3366CCu);
  EXPECT_EQ(host->PixelAt(5, 5), 0u);
  EXPECT_EQ(host->PixelAt(30, 30), 0u);  // right/bottom edges exclusive
}

TEST(RenderColor, AlphaOne_Render_NotFullyTransparent) {
  auto host = UIHeadlessHost::Create(20, 20);
  // The smallest nonzero alpha must survive as 1 rather than being rounded away to 0.
  Add(host.get(), "0,0,20,20", "clr:clr=#01000000");
  host->RenderAll();
  EXPECT_EQ(Alpha(host->PixelAt(10, 10)), 1u);
}

TEST(RenderColor, Border_Render_OutlineOnOuterPixels) {
  auto host = UIHeadlessHost::Create(20, 20);
  // The border takes the outermost ring of pixels, so columns and rows 0 and 9 of the 10 x 10 box
  // are black and the interior stays white.
  Add(host.get(), "0,0,10,10", "clr:clr=#ffffffff|border=#ff000000");
  host->RenderAll();
  EXPECT_EQ(host->PixelAt(0, 0), 0xFF000000u);
  EXPECT_EQ(host->PixelAt(9, 5), 0xFF000000u);
  EXPECT_EQ(host->PixelAt(5, 9), 0xFF000000u);
  EXPECT_EQ(host->PixelAt(5, 5), 0xFFFFFFFFu);
}

TEST(RenderColor, RoundCorner_Render_AntiAliasedEdgeIsPartial) {
  auto host = UIHeadlessHost::Create(40, 40);
  // With an 8-pixel radius, (0,0) lies outside the arc and (20,20) is fully inside. (2,2) is
  // partly covered by the anti-aliased edge, so its alpha falls strictly between 0 and 255.
  Add(host.get(), "0,0,40,40", "clr:clr=#ffffffff|round=8");
  host->RenderAll();
  EXPECT_EQ(Alpha(host->PixelAt(0, 0)), 0u);         // outside the arc
  EXPECT_EQ(Alpha(host->PixelAt(20, 20)), 255u);     // inside
  const uint32_t edge = Alpha(host->PixelAt(2, 2));  // on the 8-pixel arc
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u);
}

TEST(RenderColor, Variants_Render_HoverAndSelectChooseColours) {
  auto host = UIHeadlessHost::Create(20, 20);
  // With only clr1 and clr2 given, the normal fill stays 0. Hovering switches to the clr1 colour,
  // and setting select switches to the clr2 colour.
  UIControl* c = Add(host.get(), "0,0,20,20", "clr:clr1=#ff0000ff|clr2=#ff00ff00");
  host->RenderAll();
  EXPECT_EQ(host->PixelAt(5, 5), 0u);  // normal fill stays 0
  c->SendMsg(uimsg::kMouseHover, 0, 0);
  host->RenderAll();
  EXPECT_EQ(host->PixelAt(5, 5), 0xFF0000FFu);
  c->SetAttribute("select", "1");
  host->RenderAll();
  EXPECT_EQ(host->PixelAt(5, 5), 0xFF00FF00u);
}

TEST(RenderGradient, Vertical_Render_RunsFromNormalToHover) {
  auto host = UIHeadlessHost::Create(10, 100);
  // mode=1 runs the gradient top to bottom from clrn to clrh. Only the blue byte is sampled: near
  // 0 at row 0, about 128 at row 50 and near 255 at row 99.
  Add(host.get(), "0,0,10,100", "grd:clrn=#ff000000|clrh=#ffffffff|mode=1");
  host->RenderAll();
  const uint32_t top = host->PixelAt(5, 0) & 0xFF;
  const uint32_t mid = host->PixelAt(5, 50) & 0xFF;
  const uint32_t bottom = host->PixelAt(5, 99) & 0xFF;
  EXPECT_LT(top, 10u);
  EXPECT_NEAR(static_cast<int>(mid), 128, 6);
  EXPECT_GT(bottom, 245u);
  EXPECT_EQ(host->PixelAt(0, 50), host->PixelAt(9, 50));  // vertical: rows are uniform
}

TEST(PaintTree, ChildOutsideParent_Paint_ClippedToParent) {
  auto host = UIHeadlessHost::Create(60, 60);
  // The panel has no background and only clips. The child's pos is relative to the panel, so it
  // starts at window (20,20). Its 30 x 30 size would reach 50, but it is clipped at the panel's
  // edge at 30.
  UIControl* panel = Add(host.get(), "10,10,20,20", "");
  Add(panel, "10,10,30,30", "clr:clr=#ffff0000");
  host->RenderAll();
  EXPECT_EQ(host->PixelAt(25, 25), 0xFFFF0000u);  // child at (20,20) in window coordinates
  EXPECT_EQ(host->PixelAt(35, 35), 0u);           // beyond the panel
}

TEST(PaintTree, RgnRadius_Paint_CornersClipped) {
  auto host = UIHeadlessHost::Create(40, 40);
  UIControl* panel = Add(host.get(), "0,0,40,40", "");
  // rgn=10 gives the panel a rounded clip, so the child's fill is cut at the corner pixel but is
  // intact in the middle.
  panel->SetAttribute("rgn", "10");
  Add(panel, "0,0,40,40", "clr:clr=#ff00ff00");
  host->RenderAll();
  EXPECT_LT(Alpha(host->PixelAt(0, 0)), 255u);
  EXPECT_EQ(host->PixelAt(20, 20), 0xFF00FF00u);
}

TEST(PaintTree, HiddenChild_Paint_Skipped) {
  auto host = UIHeadlessHost::Create(20, 20);
  UIControl* c = Add(host.get(), "0,0,20,20", "clr:clr=#ffff0000");
  // visible is passed as the string "false".
  c->SetAttribute("visible", "false");
  host->RenderAll();
  EXPECT_EQ(host->PixelAt(10, 10), 0u);
}

TEST(PaintTree, Render_OnlyInvalidAreaRepainted) {
  auto host = UIHeadlessHost::Create(40, 20);
  UIControl* left = Add(host.get(), "0,0,20,20", "clr:clr=#ffff0000");
  UIControl* right = Add(host.get(), "20,0,20,20", "clr:clr=#ff0000ff");
  host->RenderAll();
  // After a full render, changing only the right control's back should invalidate just its rect.
  // Render returns that area as left,top,right,bottom, here 20,0,40,20.
  right->SetAttribute("back", "clr:clr=#ff00ff00");
  const UIRect area = host->Render();
  EXPECT_EQ(area, (UIRect{20, 0, 40, 20}));
  EXPECT_EQ(host->PixelAt(30, 10), 0xFF00FF00u);
  (void)left;
}

// --- Text ------------------------------------------------------------------------------

int InkColumns(UIHeadlessHost* host, int x0, int x1, int y0, int y1, int* first, int* last) {
  // Counts the columns in [x0,x1) that hold at least one pixel with alpha above 64 within [y0,y1),
  // and records the first and last such column; both stay -1 when no column has ink.
  int count = 0;
  *first = -1;
  *last = -1;
  for (int x = x0; x < x1; ++x) {
    for (int y = y0; y < y1; ++y) {
      if (Alpha(host->PixelAt(x, y)) > 64) {
        if (*first < 0) *first = x;
        *last = x;
        ++count;
        // Stops at the first inked pixel so each column is counted only once.
        break;
      }
    }
  }
  return count;
}

// The same text is drawn left-aligned (horz=0) and right-aligned (horz=2). The ink must hug the
// matching edge, and the span of the ink must match within one pixel.
TEST(RenderText, Alignment_Render_InkMovesWithHorz) {
  int firstLeft, lastLeft, firstRight, lastRight;
  {
    auto host = UIHeadlessHost::Create(200, 30);
    UIControl* c = Add(host.get(), "0,0,200,30", "txt:clr=#ff000000|font=14|horz=0");
    c->SetText("日历");
    host->RenderAll();
    // Each host lives only inside its block; the ink bounds are copied out before it is destroyed.
    ASSERT_GT(InkColumns(host.get(), 0, 200, 0, 30, &firstLeft, &lastLeft), 0);
  }
  {
    auto host = UIHeadlessHost::Create(200, 30);
    UIControl* c = Add(host.get(), "0,0,200,30", "txt:clr=#ff000000|font=14|horz=2");
    c->SetText("日历");
    host->RenderAll();
    ASSERT_GT(InkColumns(host.get(), 0, 200, 0, 30, &firstRight, &lastRight), 0);
  }
  EXPECT_LT(firstLeft, 5);
  EXPECT_GT(lastRight, 193);
  EXPECT_NEAR(lastLeft - firstLeft, lastRight - firstRight, 1);
}

TEST(RenderText, Trimming_Render_StaysInsideRect) {
  auto host = UIHeadlessHost::Create(200, 30);
  // The control is 60 wide inside a 200-wide host, so a long string with trim=1 must leave no ink
  // at x 60 or beyond.
  UIControl* c = Add(host.get(), "0,0,60,30", "txt:clr=#ff000000|font=14|trim=1");
  c->SetText("二〇二六年农历丙午年腊月初一");
  host->RenderAll();
  int first, last;
  ASSERT_GT(InkColumns(host.get(), 0, 200, 0, 30, &first, &last), 0);
  EXPECT_LT(last, 60);
}

TEST(RenderText, Shadow_Render_DarkensBelowText) {
  auto plain = UIHeadlessHost::Create(100, 40);
  auto shadowed = UIHeadlessHost::Create(100, 40);
  // White text on a transparent host leaves ink only in alpha, so the shadow's darker pixels show
  // up as extra total alpha.
  Add(plain.get(), "0,0,100,40", "txt:clr=#ffffffff|font=20|vert=0")->SetText("阴影");
  Add(shadowed.get(), "0,0,100,40", "txt:clr=#ffffffff|font=20|vert=0|shadow=1")->SetText("阴影");
  plain->RenderAll();
  shadowed->RenderAll();
  long long plainAlpha = 0, shadowAlpha = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      plainAlpha += Alpha(plain->PixelAt(x, y));
      shadowAlpha += Alpha(shadowed->PixelAt(x, y));
    }
  }
  EXPECT_GT(shadowAlpha, plainAlpha + 1000);
}

TEST(RenderText, KeywordMarkup_Render_HighlightRunIsRed) {
  auto host = UIHeadlessHost::Create(200, 30);
  UIControl* c = Add(host.get(), "0,0,200,30", "txt:clr=#ff000000|font=16|keyword=1");
  // The braced run becomes a red run and the rest keeps the black colour. Each column is classed
  // by its first pixel from the top with alpha 200 or more: red when R is above 200 and B below
  // 40, black when R is below 40.
  c->SetHighlightText("还有{12天}", "16", "#ff000000");
  host->RenderAll();
  int redColumns = 0, blackColumns = 0;
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 30; ++y) {
      const uint32_t px = host->PixelAt(x, y);
      if (Alpha(px) < 200) continue;
      if (((px >> 16) & 0xFF) > 200 && (px & 0xFF) < 40) {
        ++redColumns;
        break;
      }
      if (((px >> 16) & 0xFF) < 40) {
        ++blackColumns;
        break;
      }
    }
  }
  EXPECT_GT(redColumns, 5);
  EXPECT_GT(blackColumns, 5);
}

TEST(RenderText, KeywordWithoutMarkup_Render_DrawnAsPlainText) {
  auto host = UIHeadlessHost::Create(100, 30);
  // keyword=1 with text that is not markup must still draw the whole string, braces included, in
  // the default font.
  UIControl* c = Add(host.get(), "0,0,100,30", "txt:clr=#ff000000|keyword=1");
  c->SetText("plain {text}");
  host->RenderAll();
  int first, last;
  EXPECT_GT(InkColumns(host.get(), 0, 100, 0, 30, &first, &last), 10);
}

TEST(RenderText, SameScene_RenderTwice_IdenticalPixels) {
  // Two independent hosts with the same scene must produce the same pixels, so layout and
  // rasterising must not depend on per-host state.
  auto a = UIHeadlessHost::Create(120, 30);
  auto b = UIHeadlessHost::Create(120, 30);
  Add(a.get(), "0,0,120,30", "txt:clr=#ff202020|font=13")->SetText("冬至 Winter");
  Add(b.get(), "0,0,120,30", "txt:clr=#ff202020|font=13")->SetText("冬至 Winter");
  a->RenderAll();
  b->RenderAll();
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) ASSERT_EQ(a->PixelAt(x, y), b->PixelAt(x, y)) << x << "," << y;
  }
}

long long InkSum(UIHeadlessHost* host) {
  // Total alpha over the whole host, used as a rough measure of how much was drawn.
  long long sum = 0;
  for (int y = 0; y < host->Height(); ++y) {
    for (int x = 0; x < host->Width(); ++x) sum += Alpha(host->PixelAt(x, y));
  }
  return sum;
}

TEST(RenderText, UnderlineAndStrikeout_Render_AddLines) {
  long long ink[3];
  // The trailing letter adds underline ("u") or strikeout ("s") to a 16-pixel font. Each must add
  // more alpha than 30 fully opaque pixels would.
  const char* specs[3] = {"16", "16u", "16s"};
  for (int i = 0; i < 3; ++i) {
    auto host = UIHeadlessHost::Create(100, 30);
    Add(host.get(), "0,0,100,30", std::string("txt:clr=#ff000000|font=") + specs[i])
        ->SetText("日历日历");
    host->RenderAll();
    ink[i] = InkSum(host.get());
  }
  EXPECT_GT(ink[1], ink[0] + 255 * 30);
  EXPECT_GT(ink[2], ink[0] + 255 * 30);
}

TEST(Fonts, DefaultFace_Create_IsNotoSansCjkScWhenInstalled) {
  const UIFont& f = DefaultFont();
  EXPECT_EQ(f.SizePx(), 13);
  // The default face is 13 pixels, and its family is either the CJK face or the generic sans-serif
  // fallback.
  EXPECT_TRUE(f.Family() == "Noto Sans CJK SC" || f.Family() == "sans-serif");
  auto bold = UIFont::Create(FontSpec::Parse("16B"));
  ASSERT_TRUE(bold);
  EXPECT_EQ(pango_font_description_get_weight(bold->Description()), PANGO_WEIGHT_BOLD);
  // "Arial_14" parses to size 0, and Create returns nothing for that spec.
  EXPECT_FALSE(
      UIFont::Create(FontSpec::Parse("Arial_14")));  // size 0: the default font is used instead
  // An unknown face still yields a font, with the family falling back to sans-serif.
  auto unknown = UIFont::Create(FontSpec{"NoSuchFace", 12, 0});
  EXPECT_EQ(unknown->Family(), "sans-serif");
}

TEST(RenderText, TrailingSpaces_Measure_Counted) {
  // A 1 x 1 surface is enough for measuring. The test destroys that surface itself at the end,
  // through cairo_get_target.
  UIGraphics g(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  const int bare = MeasureTextWidth(g.Cairo(), DefaultFont(), "日历");
  const int spaced = MeasureTextWidth(g.Cairo(), DefaultFont(), "日历  ");
  EXPECT_GT(bare, 20);
  // Two trailing spaces must add more than 4 pixels, so measurement does not drop trailing
  // whitespace.
  EXPECT_GT(spaced, bare + 4);
  cairo_surface_destroy(cairo_get_target(g.Cairo()));
}

TEST(Fonts, HostCache_GetFont_SameObjectPerSpec) {
  auto host = UIHeadlessHost::Create(10, 10);
  UIFont* a = host->GetFont("14");
  // A repeated spec returns the same cached object, and a different style gives a different one.
  // The empty spec returns null, yet Size reports three entries after the lookups of "14", "14B"
  // and "".
  EXPECT_EQ(a, host->GetFont("14"));
  EXPECT_NE(a, host->GetFont("14B"));
  EXPECT_EQ(host->GetFont(""), nullptr);
  EXPECT_EQ(host->Fonts().Size(), 3u);
}

}  // namespace
}  // namespace vr
