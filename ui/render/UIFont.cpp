/*
 * Builds UIFont objects from a FontSpec with the help of the shared TextEngine, which supplies the
 * default face and says whether a named family is installed. Create checks the size, settles the
 * family and fills a Pango description in absolute pixel units. DefaultFont builds its font once,
 * on its first call.
 */
#include "ui/render/UIFont.h"

#include "ui/render/TextEngine.h"

namespace vr {

namespace {
constexpr int kDefaultSizePx = 13;
// Text larger than this is not a UI font; refusing it bounds layout work.
constexpr int kMaxSizePx = 1000;
}  // namespace

UIFont::UIFont(PangoFontDescriptionPtr desc, std::string family, int sizePx, int style)
    : desc_(std::move(desc)),
      family_(std::move(family)),
      sizePx_(sizePx),
      underline_((style & FontSpec::kUnderline) != 0),
      strikeout_((style & FontSpec::kStrikeout) != 0) {}

UIFont::~UIFont() = default;

std::unique_ptr<UIFont> UIFont::Create(const FontSpec& spec) {
  // Only sizes from 1 to 1000 pixels are accepted, so a spec of 0 or 1001 gives null.
  if (spec.sizePx <= 0 || spec.sizePx > kMaxSizePx) return nullptr;
  TextEngine& engine = TextEngine::Instance();
  std::string family = spec.face.empty() ? engine.DefaultFace() : spec.face;
  // A named family that fontconfig does not know falls back to "sans-serif". An empty face takes
  // the engine's default face without this check.
  if (!spec.face.empty() && !engine.HasFamily(family)) family = "sans-serif";
  PangoFontDescriptionPtr desc(pango_font_description_new());
  pango_font_description_set_family(desc.get(), family.c_str());
  // Absolute size is given in Pango units, so 13 px becomes 13 * 1024 = 13312.
  pango_font_description_set_absolute_size(desc.get(), spec.sizePx * PANGO_SCALE);
  pango_font_description_set_weight(
      desc.get(), (spec.style & FontSpec::kBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      desc.get(), (spec.style & FontSpec::kItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return std::unique_ptr<UIFont>(
      new UIFont(std::move(desc), std::move(family), spec.sizePx, spec.style));
}

const UIFont& DefaultFont() {
  // The function-local static is made on the first call. Size 13 lies within the accepted range,
  // so Create returns a font here.
  static const std::unique_ptr<UIFont> font = UIFont::Create(FontSpec{"", kDefaultSizePx, 0});
  return *font;
}

}  // namespace vr
