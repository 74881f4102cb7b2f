/*
 * Checks the text parsers behind styling: colour text to ARGB and back, font specs, the
 * brace-to-markup conversion for highlighted text with its escaping, renderer descriptors chosen
 * by their "clr:", "grd:", "img:" or "txt:" prefix, and JSON style entries applied through a "css"
 * key. Most checks are parameterised suites whose PrintTo overloads and name generators give each
 * case a readable label.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/CaseName.h"
#include "ui/core/UIControl.h"
#include "ui/render/FontSpec.h"
#include "ui/render/HighlightMarkup.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGradientColor.h"
#include "ui/render/UIRenderColor.h"
#include "ui/render/UIRenderImg.h"
#include "ui/render/UIRenderText.h"
#include "ui/resources/CssTable.h"
#include "ui/resources/StyleParser.h"

namespace vr {
namespace {

// One pair serves both colour suites: ParseColor reads text into expected, and FormatColor must
// turn expected back into text.
struct ColourCase {
  const char* text;
  uint32_t expected;
};
// gtest prints a failing parameter through this overload.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
class ColourText : public ::testing::TestWithParam<ColourCase> {};
TEST_P(ColourText, Text_ParseColor_GivesArgb) {
  EXPECT_EQ(ParseColor(GetParam().text), GetParam().expected);
}
// Worked cases: "10,20,30" gives 0xFF0A141E (10, 20 and 30 are 0x0A, 0x14 and 0x1E, with alpha
// 255), and four numbers put the first in the alpha byte. Six hex digits get alpha 0xFE, an
// over-long hex string keeps its last eight digits, and two or five numbers give opaque black.
// Empty text and a lone "#" give 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, ColourText,
    ::testing::Values(ColourCase{"#ff60656f", 0xFF60656F}, ColourCase{"#1fffffff", 0x1FFFFFFF},
                      ColourCase{"#60656f", 0xFE60656F}, ColourCase{"#FFF", 0xFE000FFF},
                      ColourCase{"0x80112233", 0x80112233}, ColourCase{"", 0}, ColourCase{"#", 0},
                      ColourCase{"#zz0000ff", 0x000000FF}, ColourCase{"#1234567890", 0x34567890},
                      ColourCase{"10,20,30", 0xFF0A141E}, ColourCase{"128,10,20,30", 0x800A141E},
                      ColourCase{"1,2", 0xFF000000}, ColourCase{"1,2,3,4,5", 0xFF000000}),
    [](const auto& info) { return test::CaseName("text", info.param.text); });

// Colours the framework sets as attributes go through their text form and back.
class ColourFormat : public ::testing::TestWithParam<ColourCase> {};
TEST_P(ColourFormat, Argb_FormatColor_GivesTextThatParsesBack) {
  // FormatColor always writes "#" plus eight lowercase hex digits, alpha first, and ParseColor
  // must read that back to the same value.
  EXPECT_EQ(FormatColor(GetParam().expected), GetParam().text);
  EXPECT_EQ(ParseColor(FormatColor(GetParam().expected)), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Examples, ColourFormat,
                         ::testing::Values(ColourCase{"#ff60656f", 0xFF60656F},
                                           ColourCase{"#00000000", 0},
                                           ColourCase{"#0a0b0c0d", 0x0A0B0C0D},
                                           ColourCase{"#ffffffff", 0xFFFFFFFF}),
                         [](const auto& info) { return test::CaseName("text", info.param.text); });

struct FontCase {
  const char* spec;
  FontSpec expected;
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << '"' << c.spec << '"'; }
class FontSpecText : public ::testing::TestWithParam<FontCase> {};
TEST_P(FontSpecText, Spec_Parse_GivesFaceSizeStyle) {
  EXPECT_EQ(FontSpec::Parse(GetParam().spec), GetParam().expected);
}
// A number gives the pixel size, and letters after it set style flags in either case: B bold, u
// underline, S strikeout. "Arial_14" yields face Arial, size 0 and italic, and empty text yields
// an all-zero spec.
INSTANTIATE_TEST_SUITE_P(
    Examples, FontSpecText,
    ::testing::Values(FontCase{"16", {"", 16, 0}}, FontCase{"16B", {"", 16, FontSpec::kBold}},
                      FontCase{"Arial_14", {"Arial", 0, FontSpec::kItalic}},
                      FontCase{"12ub", {"", 12, FontSpec::kBold | FontSpec::kUnderline}},
                      FontCase{"14S", {"", 14, FontSpec::kStrikeout}}, FontCase{"", {"", 0, 0}}),
    [](const auto& info) { return test::CaseName("spec", info.param.spec); });

// name labels the case through test::ByName; text is what gets converted.
struct MarkupCase {
  const char* name;
  const char* text;
  const char* expected;
};
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
class HighlightText : public ::testing::TestWithParam<MarkupCase> {};
TEST_P(HighlightText, BraceText_BuildHighlightMarkup_GivesRuns) {
  EXPECT_EQ(BuildHighlightMarkup(GetParam().text, "14", "#ff333333"), GetParam().expected);
}
// The output wraps everything in a text element carrying the given font and colour. Plain
// stretches become bare p runs and each braced stretch becomes a p run in #ffff0000. Empty braces
// produce no run, & and < are escaped as entities, and placeholders such as %s and %d pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Examples, HighlightText,
    ::testing::Values(MarkupCase{"format_then_braced_format", "距离 %s 还有 {%d天}",
                                 "<text font=\"14\" clr=\"#ff333333\"><p>距离 %s 还有 </p><p "
                                 "clr=\"#ffff0000\">%d天</p></text>"},
                      MarkupCase{"braced_run_between_plain", "还有{3}天",
                                 "<text font=\"14\" clr=\"#ff333333\"><p>还有</p><p "
                                 "clr=\"#ffff0000\">3</p><p>天</p></text>"},
                      MarkupCase{"empty_braces_dropped", "{}空",
                                 "<text font=\"14\" clr=\"#ff333333\"><p>空</p></text>"},
                      MarkupCase{"markup_characters_escaped", "a&b<c",
                                 "<text font=\"14\" clr=\"#ff333333\"><p>a&amp;b&lt;c</p></text>"}),
    test::ByName());

TEST(HighlightText, BuiltMarkup_Parse_RoundTripsRuns) {
  HighlightDoc doc;
  // Parsing the built markup must undo the escaping ("x&" comes back as one run) and keep the red
  // colour on the braced run. Markup without a text root, or markup that is cut short, is
  // rejected.
  ASSERT_TRUE(ParseHighlightMarkup(BuildHighlightMarkup("x&{y}z", "12", "#ff000000"), &doc));
  EXPECT_EQ(doc.font, "12");
  ASSERT_EQ(doc.runs.size(), 3u);
  EXPECT_EQ(doc.runs[0].text, "x&");
  EXPECT_EQ(doc.runs[1].clr, "#ffff0000");
  EXPECT_FALSE(ParseHighlightMarkup("<p>x</p>", &doc));
  EXPECT_FALSE(ParseHighlightMarkup("<text", &doc));
}

TEST(HighlightText, UserTextWithBraces_EscapedIntoAFormat_ShowsAsTyped) {
  for (const std::string name : {"{小}王", "}", "{", "a\\{b}", "\\", "王\\"}) {
    HighlightDoc doc;
    // EscapeHighlight lets braces and backslashes in a user name sit inside a braced run. Each
    // name must come back whole as the single highlighted middle run.
    const std::string text = "这天 是 {" + EscapeHighlight(name) + "} 的生日";
    ASSERT_TRUE(ParseHighlightMarkup(BuildHighlightMarkup(text, "12", "#ff000000"), &doc));
    ASSERT_EQ(doc.runs.size(), 3u) << name;
    EXPECT_EQ(doc.runs[0].text, "这天 是 ");
    EXPECT_EQ(doc.runs[1].text, name);  // whole, and highlighted
    EXPECT_EQ(doc.runs[1].clr, "#ffff0000");
    EXPECT_EQ(doc.runs[2].text, " 的生日");
  }
  // Text with nothing to escape passes through unchanged.
  EXPECT_EQ(EscapeHighlight("无括号"), "无括号");
}

TEST(HighlightText, Control_SetHighlightText_StoresMarkup) {
  UIRefPtr<UIControl> c(new UIControl());
  c->SetHighlightText("还有{3天}", "13", "#ff000000");
  // SetHighlightText stores the built markup as the control's text rather than the raw brace form.
  EXPECT_EQ(c->Text(),
            "<text font=\"13\" clr=\"#ff000000\"><p>还有</p><p clr=\"#ffff0000\">3天</p></text>");
}

// --- Style descriptors --------------------------------------------------------------

template <typename T>
UIRefPtr<T> Parse(const std::string& d) {
  // The parser returns a raw renderer, or null for an unknown prefix. When it is not of the
  // requested type it is released here, so the caller gets an empty pointer and nothing is leaked.
  UIRender* r = ParseStyleDescriptor(d);
  T* typed = dynamic_cast<T*>(r);
  if (!typed && r) r->Release();
  return UIRefPtr<T>(typed);
}

TEST(StyleDescriptor, ColourKeys_Parse_FillVariants) {
  // Tokens that are not a single key=value pair ("broken", "a=b=c") are skipped. clr1 fills the
  // hover state and clr2 the pressed state, while normal and disabled stay 0.
  auto r = Parse<UIRenderColor>("clr:clr1=#5fc7dae9|clr2=#ffc7dae9|broken|a=b=c|round=4");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Fill(UIRender::kNormal), 0u);
  EXPECT_EQ(r->Fill(UIRender::kHover), 0x5FC7DAE9u);
  EXPECT_EQ(r->Fill(UIRender::kPressed), 0xFFC7DAE9u);
  EXPECT_EQ(r->Fill(UIRender::kDisabled), 0u);
  EXPECT_EQ(r->Round(), 4);
  // A bare clr fills every state, disabled included. borderh sets only hover and border3 sets only
  // pressed, so the normal border stays 0.
  auto all = Parse<UIRenderColor>("clr:clr=#ff010203|borderh=#ff0000ff|border3=#ff00ff00");
  EXPECT_EQ(all->Fill(UIRender::kDisabled), 0xFF010203u);
  EXPECT_EQ(all->Border(UIRender::kHover), 0xFF0000FFu);
  EXPECT_EQ(all->Border(UIRender::kPressed), 0xFF00FF00u);
  EXPECT_EQ(all->Border(UIRender::kNormal), 0u);
}

TEST(StyleDescriptor, Prefixes_Parse_ChooseRenderer) {
  EXPECT_TRUE(Parse<UIGradientColor>("grd:clr=#ff000000|mode=2"));
  EXPECT_TRUE(Parse<UIRenderImg>("img:file=img\\none.png|type=3"));
  EXPECT_TRUE(Parse<UIRenderText>("txt:clr=#ff000000"));
  // An unknown prefix, or text too short to hold one, yields no renderer.
  EXPECT_EQ(ParseStyleDescriptor("box:clr=#ff000000"), nullptr);
  EXPECT_EQ(ParseStyleDescriptor("cl"), nullptr);
}

TEST(StyleDescriptor, TextKeys_Parse_SetFields) {
  // font1 is the hover font and the others keep font. multi=yes turns single-line off, trim=1
  // selects ellipsis-character trimming, and a three-number inset leaves its fourth side 0. shadow
  // accepts TRUE in upper case.
  auto t = Parse<UIRenderText>(
      "txt:clr=#ff111111|clr3=#ff999999|font=14|font1=14B|horz=1|vert=2|multi=yes|"
      "trim=1|inset=1,2,3|shadow=TRUE|keyword=1");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Colour(UIRender::kNormal), 0xFF111111u);
  EXPECT_EQ(t->Colour(UIRender::kDisabled), 0xFF999999u);
  EXPECT_EQ(t->Font(UIRender::kHover), "14B");
  EXPECT_EQ(t->Font(UIRender::kPressed), "14");
  EXPECT_EQ(t->HorzAlign(), 1);
  EXPECT_EQ(t->VertAlign(), 2);
  EXPECT_FALSE(t->SingleLine());
  EXPECT_EQ(t->Trimming(), UIRenderText::kTrimEllipsisCharacter);
  EXPECT_EQ(t->Inset(), (UIRect{1, 2, 3, 0}));
  EXPECT_TRUE(t->Shadow());
  EXPECT_TRUE(t->Keyword());
  // ntrim stores its number directly as the trimming mode. Without other keys the defaults show:
  // disabled colour 0xFF3C3C3C, single line, and vertical alignment 1.
  auto d = Parse<UIRenderText>("txt:ntrim=5");
  EXPECT_EQ(d->Trimming(), 5);
  EXPECT_EQ(d->Colour(UIRender::kDisabled), 0xFF3C3C3Cu);
  EXPECT_TRUE(d->SingleLine());
  EXPECT_EQ(d->VertAlign(), 1);
}

TEST(StyleDescriptor, ImageRects_Parse_ReadLikePos) {
  auto img = Parse<UIRenderImg>("img:dst=1,2,3,4|src=1,2,3|type=1");
  // dst is read like pos, so x,y,w,h of 1,2,3,4 becomes left,top,right,bottom of 1,2,4,6. A src
  // with only three numbers is left empty.
  EXPECT_EQ(img->Dst(), (UIRect{1, 2, 4, 6}));
  EXPECT_TRUE(img->Src().IsEmpty());
  EXPECT_EQ(img->Type(), 1);
  EXPECT_EQ(img->Image(), nullptr);  // no loader installed
}

class CssFixture : public ::testing::Test {
 protected:
  // The CSS table is a process-wide singleton, so each test clears it to keep entries from
  // reaching other tests.
  void TearDown() override { CssTable::Instance().Clear(); }
};

TEST_F(CssFixture, CssEntry_AppliedByDescriptorAndAttribute) {
  // Load counts the entries it kept. "bad" is not an object and is skipped, while "num" is kept
  // with its non-string value dropped, which leaves it empty; that makes 3.
  ASSERT_EQ(CssTable::Instance().Load(R"({"box":{"clr":"#ff102030","round":"3"},
      "item":{"tips":"提示","padding":"2,2,2,2","css":"item"},
      "bad":"not an object","num":{"clr":5}})"),
            3u);
  // The fill comes from the "box" entry, but the round given in the descriptor itself wins over
  // the entry's 3.
  auto r = Parse<UIRenderColor>("clr:css=box|round=6");
  EXPECT_EQ(r->Fill(UIRender::kNormal), 0xFF102030u);
  EXPECT_EQ(r->Round(), 6);
  EXPECT_EQ(CssTable::Instance().Find("bad"), nullptr);
  ASSERT_NE(CssTable::Instance().Find("num"), nullptr);
  EXPECT_TRUE(CssTable::Instance().Find("num")->empty());
  // An entry naming itself stops after a bounded depth instead of recursing forever.
  UIRefPtr<UIControl> c(new UIControl());
  // The "item" entry names itself through its own css key, yet applying it still sets tips and
  // padding.
  c->SetAttribute("css", "item");
  EXPECT_EQ(c->Tips(), "提示");
  EXPECT_EQ(c->Padding(), (UIRect{2, 2, 2, 2}));
  // An unknown entry name applies nothing, but it is still kept as the attribute's value.
  c->SetAttribute("css", "unknown");
  EXPECT_EQ(c->GetAttribute("css"), "unknown");
}

TEST_F(CssFixture, BrokenJson_Load_LeavesTableEmpty) {
  CssTable::Instance().Load(R"({"a":{"clr":"#ff000000"}})");
  // A JSON parse failure returns 0 and also empties the entries loaded before it. A top-level
  // array is rejected the same way.
  EXPECT_EQ(CssTable::Instance().Load("{\"a\": {"), 0u);
  EXPECT_EQ(CssTable::Instance().Size(), 0u);
  EXPECT_EQ(CssTable::Instance().Load("[1,2]"), 0u);
}

}  // namespace
}  // namespace vr
