// A text renderer reads its attributes, the highlight markup and the window's
// fonts once and paints from what it read: a change after the first paint
// must reach the next one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls/UILabel.h"
#include "ui/host/UIHeadlessHost.h"

namespace vr {
namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

constexpr int kW = 200;
constexpr int kH = 40;

// Text in one pure colour leaves premultiplied pixels with only that
// channel set; these count the opaque-enough ones per channel.
struct Tints {
  int red = 0;
  int green = 0;
  int blue = 0;
};

Tints CountTints(const UIHeadlessHost& host) {
  Tints t;
  for (int y = 0; y < host.Height(); ++y) {
    for (int x = 0; x < host.Width(); ++x) {
      const uint32_t px = host.PixelAt(x, y);
      if ((px >> 24) < 0x80) continue;
      const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
      t.red += r > 0x80 && g == 0 && b == 0;
      t.green += g > 0x80 && r == 0 && b == 0;
      t.blue += b > 0x80 && r == 0 && g == 0;
    }
  }
  return t;
}

// Rows from the first to the last one with ink.
int InkHeight(const UIHeadlessHost& host) {
  int first = -1, last = -1;
  for (int y = 0; y < host.Height(); ++y) {
    for (int x = 0; x < host.Width(); ++x) {
      if ((host.PixelAt(x, y) >> 24) > 0x40) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

std::string Markup(const std::string& runColour, const std::string& runFont = "16") {
  return "<text font=\"" + runFont + "\"><p clr=\"" + runColour + "\">日历日历</p></text>";
}

UILabel* AddLabel(UIControl* parent, const Attrs& attrs, const std::string& text) {
  auto* label = new UILabel();
  parent->AddChild(label);
  label->SetAttribute("pos", "0,0," + std::to_string(kW) + "," + std::to_string(kH));
  for (const auto& [k, v] : attrs) label->SetAttribute(k, v);
  label->SetText(text);
  return label;
}

// --- Colours: the markup's and the attribute's --------------------------------------

struct ColourCase {
  const char* name;
  Attrs attrs;  // before the first paint
  std::string firstText;
  Attrs changedAttrs;       // after it
  std::string changedText;  // empty: the text stays
  int shown;                // channel that must show after the change: 0 r, 1 g, 2 b
  int gone;                 // channel that showed first and must be gone
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

int Channel(const Tints& t, int c) { return c == 0 ? t.red : c == 1 ? t.green : t.blue; }

class TextColourRepaint : public ::testing::TestWithParam<ColourCase> {};

TEST_P(TextColourRepaint, PaintedOnce_ChangeTextOrAttribute_RepaintShowsNewColour) {
  const ColourCase& c = GetParam();
  auto host = UIHeadlessHost::Create(kW, kH);
  UILabel* label = AddLabel(host.get(), c.attrs, c.firstText);
  host->RenderAll();
  ASSERT_GT(Channel(CountTints(*host), c.gone), 20);  // the first look really showed
  for (const auto& [k, v] : c.changedAttrs) label->SetAttribute(k, v);
  if (!c.changedText.empty()) label->SetText(c.changedText);
  host->RenderAll();
  const Tints after = CountTints(*host);
  EXPECT_GT(Channel(after, c.shown), 20);
  EXPECT_EQ(Channel(after, c.gone), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextColourRepaint,
    ::testing::Values(ColourCase{"markup_replaced",
                                 {{"keyword", "1"}},
                                 Markup("#ffff0000"),
                                 {},
                                 Markup("#ff00ff00"),
                                 1,
                                 0},
                      ColourCase{"markup_to_plain",
                                 {{"keyword", "1"}, {"clr", "#ff0000ff"}, {"font", "16"}},
                                 Markup("#ffff0000"),
                                 {},
                                 "日历日历",
                                 2,
                                 0},
                      ColourCase{"plain_to_markup",
                                 {{"keyword", "1"}, {"clr", "#ff0000ff"}, {"font", "16"}},
                                 "日历日历",
                                 {},
                                 Markup("#ffff0000"),
                                 0,
                                 2},
                      ColourCase{"keyword_turned_off",
                                 {{"keyword", "1"}, {"clr", "#ff0000ff"}, {"font", "16"}},
                                 Markup("#ffff0000"),
                                 {{"keyword", "0"}},
                                 "",
                                 2,
                                 0},
                      ColourCase{"colour_attribute",
                                 {{"clr", "#ffff0000"}, {"font", "16"}},
                                 "日历日历",
                                 {{"clr", "#ff00ff00"}},
                                 "",
                                 1,
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Fonts: the attribute's and the markup's ----------------------------------------

struct FontCase {
  const char* name;
  Attrs attrs;
  std::string firstText;
  Attrs changedAttrs;
  std::string changedText;  // empty: the text stays
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class TextFontRepaint : public ::testing::TestWithParam<FontCase> {};

TEST_P(TextFontRepaint, PaintedOnce_ChangeFontSpec_RepaintUsesNewSize) {
  const FontCase& c = GetParam();
  auto host = UIHeadlessHost::Create(kW, kH);
  UILabel* label = AddLabel(host.get(), c.attrs, c.firstText);
  host->RenderAll();
  const int small = InkHeight(*host);
  ASSERT_GT(small, 4);
  for (const auto& [k, v] : c.changedAttrs) label->SetAttribute(k, v);
  if (!c.changedText.empty()) label->SetText(c.changedText);
  host->RenderAll();
  EXPECT_GT(InkHeight(*host), small + 8);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFontRepaint,
                         ::testing::Values(FontCase{"font_attribute",
                                                    {{"clr", "#ff000000"}, {"font", "12"}},
                                                    "日历日历",
                                                    {{"font", "30"}},
                                                    ""},
                                           FontCase{"markup_font",
                                                    {{"keyword", "1"}},
                                                    Markup("#ff000000", "12"),
                                                    {},
                                                    Markup("#ff000000", "30")},
                                           FontCase{
                                               "font_of_markup_without_own_font",
                                               {{"keyword", "1"}, {"font", "12"}},
                                               "<text><p clr=\"#ff000000\">日历日历</p></text>",
                                               {{"font", "30"}},
                                               ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Windows ----------------------------------------------------------------------

// The fonts a renderer resolved belong to the first window's cache; a new
// window may even take the closed one's address.
TEST(TextWindowRepaint, PaintedInClosedWindow_MoveToNewWindow_PaintsAsAFreshLabel) {
  const Attrs attrs = {{"keyword", "1"}, {"font", "20"}};
  UIRefPtr<UILabel> moved;
  {
    auto first = UIHeadlessHost::Create(kW, kH);
    moved.reset(AddLabel(first.get(), attrs, Markup("#ffff0000", "18")));
    moved->AddRef();  // the window holds the other reference
    first->RenderAll();
  }  // the first window and its font cache are gone
  auto second = UIHeadlessHost::Create(kW, kH);
  second->AddChild(moved.release());
  second->RenderAll();
  auto fresh = UIHeadlessHost::Create(kW, kH);
  AddLabel(fresh.get(), attrs, Markup("#ffff0000", "18"));
  fresh->RenderAll();
  ASSERT_GT(CountTints(*fresh).red, 20);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(second->PixelAt(x, y), fresh->PixelAt(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace vr
