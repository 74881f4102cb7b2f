#include "ui/render/TextEngine.h"

#include <pango/pangocairo.h>
#include <strings.h>

#include "ui/core/TextScript.h"
#include "ui/render/UIFont.h"

namespace vr {

namespace {
constexpr double kDpi = 96.0;
constexpr const char* kPreferredFace = "Noto Sans CJK SC";
}  // namespace

TextEngine& TextEngine::Instance() {
  static TextEngine engine;
  return engine;
}

TextEngine::TextEngine() {
  fontMap_.reset(pango_cairo_font_map_new());
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap_.get()), kDpi);
  context_.reset(pango_font_map_create_context(fontMap_.get()));
  options_.reset(cairo_font_options_create());
  cairo_font_options_set_antialias(options_.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options_.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options_.get(), CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_.get(), options_.get());
  pango_cairo_context_set_resolution(context_.get(), kDpi);
  // The glyph shapes follow the display script: the Taiwan or Hong Kong
  // face of Noto Sans CJK for Traditional Chinese, when it is installed.
  const TextScript script = CurrentTextScript();
  const char* language = script == TextScript::kTraditionalTaiwan     ? "zh-tw"
                         : script == TextScript::kTraditionalHongKong ? "zh-hk"
                                                                      : "zh-cn";
  pango_context_set_language(context_.get(), pango_language_from_string(language));
  const char* scriptFace = ScriptFontFace(script);
  if (HasFamily(scriptFace)) {
    defaultFace_ = scriptFace;
  } else {
    defaultFace_ = HasFamily(kPreferredFace) ? kPreferredFace : "sans-serif";
  }
  LoadDefaultFace();
}

void TextEngine::LoadDefaultFace() {
  // Shaping one line opens the face, its metrics and the shaper's tables, so
  // whoever builds the engine pays for them rather than the first control
  // that draws text.
  PangoFontDescriptionPtr description(
      pango_font_description_from_string((defaultFace_ + " 13px").c_str()));
  PangoLayoutPtr probe(pango_layout_new(context_.get()));
  pango_layout_set_font_description(probe.get(), description.get());
  pango_layout_set_text(probe.get(), "2026年12月 初一 0123456789", -1);
  pango_layout_get_pixel_extents(probe.get(), nullptr, nullptr);
}

TextEngine::~TextEngine() = default;

bool TextEngine::HasFamily(const std::string& family) {
  PangoFontFamily** listed = nullptr;
  int count = 0;
  pango_font_map_list_families(fontMap_.get(), &listed, &count);
  GMallocPtr<PangoFontFamily*> families(listed);  // the array is ours, the families are not
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    found = strcasecmp(pango_font_family_get_name(families.get()[i]), family.c_str()) == 0;
  }
  return found;
}

const std::string& TextEngine::DefaultFace() { return defaultFace_; }

PangoLayoutPtr TextEngine::NewLayout(cairo_t* cr, const UIFont& font, const std::string& text) {
  // Only the translation of cr differs between controls; the context keeps
  // its fixed options and picks up the transform.
  pango_cairo_update_context(cr, context_.get());
  PangoLayoutPtr owned(pango_layout_new(context_.get()));
  PangoLayout* layout = owned.get();
  pango_layout_set_font_description(layout, font.Description());
  if (font.Underline() || font.Strikeout()) {
    PangoAttrListPtr attrs(pango_attr_list_new());
    if (font.Underline())
      pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.Strikeout()) pango_attr_list_insert(attrs.get(), pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs.get());
  }
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return owned;
}

}  // namespace vr
