/*
 * Paints a control's text with cairo from attributes that SetProp parses into per-variant colours
 * and font specs, alignment, trimming and an inset. Draw cuts the inset off the control's box and
 * hands over to DrawInRect, which picks the variant's font, then draws either cached highlight
 * markup as runs laid side by side or plain text, optionally over a shadow computed per pixel. The
 * markup cache in markup_ is read again only when the text differs from the one last read.
 */
#include "ui/render/UIRenderText.h"

#include <algorithm>
#include <vector>

#include "platform/CairoPtr.h"
#include "ui/core/UIAttr.h"
#include "ui/core/UIControl.h"
#include "ui/render/HighlightMarkup.h"
#include "ui/render/TextDraw.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIFont.h"
#include "ui/render/UIGraphics.h"

namespace vr {

namespace {

constexpr int kShadowDrop = 3;  // pixels the shadow text sits below the text
// The shadow's alpha is the blue channel summed over this window around each
// pixel: columns x-4..x, rows y..y+5.
constexpr int kShadowLeft = 4;
constexpr int kShadowRows = 6;
// Shadows are computed per pixel; larger text boxes are drawn without one.
constexpr long long kMaxShadowPixels = 2048LL * 2048;

// Any other value, including "True" or "on", reads as false.
bool TextBool(const std::string& v) { return v == "1" || v == "true" || v == "yes" || v == "TRUE"; }

}  // namespace

void UIRenderText::SetProp(const std::string& key, const std::string& value) {
  if (key == "clr") {
    // The generic key overwrites all four slots and clr0..clr3 one each, so whichever is set last
    // wins for a slot.
    std::fill(std::begin(colours_), std::end(colours_), ParseColor(value));
  } else if (key.size() == 4 && key.compare(0, 3, "clr") == 0 && key[3] >= '0' && key[3] <= '3') {
    colours_[key[3] - '0'] = ParseColor(value);
  } else if (key == "font") {
    for (WindowFont& font : fonts_) font.SetSpec(value);
  } else if (key.size() == 5 && key.compare(0, 4, "font") == 0 && key[4] >= '0' && key[4] <= '3') {
    fonts_[key[4] - '0'].SetSpec(value);
  } else if (key == "horz") {
    horz_ = ParseAttrInt(value);
  } else if (key == "vert") {
    vert_ = ParseAttrInt(value);
  } else if (key == "multi") {
    // Only turns multiline on; a false value leaves the current setting.
    if (TextBool(value)) singleLine_ = false;
  } else if (key == "trim") {
    // "trim" is a yes/no over ellipsis trimming; "ntrim" takes any value of the trimming constants
    // directly.
    trimming_ = TextBool(value) ? kTrimEllipsisCharacter : kTrimNone;
  } else if (key == "ntrim") {
    trimming_ = ParseAttrInt(value);
  } else if (key == "inset") {
    inset_ = ParseInsets(value);
  } else if (key == "shadow") {
    shadow_ = TextBool(value);
  } else if (key == "keyword") {
    keyword_ = TextBool(value);
  }
}

void UIRenderText::Draw(UIControl* control, UIGraphics& g) {
  // Example: a 100x30 control with inset 4,2,4,2 draws into 4,2 to 96,28.
  DrawInRect(control, g,
             UIRect{inset_.left, inset_.top, control->Width() - inset_.right,
                    control->Height() - inset_.bottom});
}

void UIRenderText::DrawInRect(UIControl* control, UIGraphics& g, const UIRect& r) {
  const Variant v = VariantOf(*control);
  // A variant without its own spec uses the normal slot's font.
  WindowFont& spec = fonts_[v].Spec().empty() ? fonts_[kNormal] : fonts_[v];
  const UIFont& font = spec.Resolve(control->Host());
  const uint32_t colour = colours_[v];
  const std::string& text = control->Text();
  if (keyword_) {
    // Text that is not valid markup falls through to the plain path below, shadow included.
    Markup& markup = MarkupOf(text);
    if (markup.valid) {
      DrawMarkup(control, g, r, markup, font, colour);
      return;
    }
  }
  if (shadow_) DrawShadow(g, r, font, text);
  DrawTextInRect(g.Cairo(), font, text, colour, r,
                 TextFormat{horz_, vert_, singleLine_, trimming_});
}

UIRenderText::Markup& UIRenderText::MarkupOf(const std::string& text) {
  // A fresh renderer holds the reading of "", which is no markup either.
  if (text == markup_.source) return markup_;
  markup_ = Markup{};
  markup_.source = text;
  HighlightDoc doc;
  // The substring search spares the parser for ordinary text.
  if (text.find("<text") == std::string::npos || !ParseHighlightMarkup(text, &doc)) {
    return markup_;
  }
  markup_.valid = true;
  markup_.colour = ParseColor(doc.clr);
  for (HighlightRun& run : doc.runs) {
    // Runs without a font take the document's font spec; an empty result again means the
    // renderer's font in DrawMarkup.
    markup_.runs.push_back(MarkupRun{std::move(run.text), ParseColor(run.clr),
                                     WindowFont(run.font.empty() ? doc.font : run.font)});
  }
  return markup_;
}

void UIRenderText::DrawMarkup(UIControl* control, UIGraphics& g, const UIRect& r, Markup& markup,
                              const UIFont& font, uint32_t colour) {
  // A document colour of 0 defers to the variant colour, and each run's 0 defers to this in turn.
  const uint32_t docColour = markup.colour ? markup.colour : colour;
  struct Placed {
    const UIFont* font;
    int width;
  };
  std::vector<Placed> placed;
  placed.reserve(markup.runs.size());
  long long total = 0;
  for (MarkupRun& run : markup.runs) {
    const UIFont& runFont = run.font.Spec().empty() ? font : run.font.Resolve(control->Host());
    // Measured with trailing spaces, plus one pixel as the typographic format does.
    const int width = MeasureTextWidth(g.Cairo(), runFont, run.text) + 1;
    placed.push_back(Placed{&runFont, width});
    total += width;
  }
  long long x = r.left;
  // Example: centred in a 200-wide box with runs totalling 120, the first run starts 40 in.
  if (horz_ == 1) x = r.left + (r.Width() - total) / 2;
  if (horz_ == 2) x = r.right - total;
  for (size_t i = 0; i < markup.runs.size(); ++i) {
    const MarkupRun& run = markup.runs[i];
    // Each run gets a box starting at its x, drawn near-aligned on one line without trimming, so
    // the next run follows at x plus the measured width.
    const UIRect runRect = UIRect::FromXYWH(ClampCoord(x), r.top, r.Width(), r.Height());
    DrawTextInRect(g.Cairo(), *placed[i].font, run.text, run.colour ? run.colour : docColour,
                   runRect, TextFormat{0, vert_, true, kTrimNone});
    x += placed[i].width;
  }
}

void UIRenderText::DrawShadow(UIGraphics& g, const UIRect& r, const UIFont& font,
                              const std::string& text) {
  const int w = r.Width();
  const int h = r.Height();
  if (w <= 0 || h <= 0 || text.empty() || static_cast<long long>(w) * h > kMaxShadowPixels) return;
  CairoSurfacePtr inkOwned = MakeArgbSurface(w, h);
  CairoSurfacePtr shadowOwned = MakeArgbSurface(w, h);
  if (inkOwned && shadowOwned) {
    cairo_surface_t* ink = inkOwned.get();
    cairo_surface_t* shadow = shadowOwned.get();
    {
      UIGraphics inkG(ink);
      // The ink is drawn kShadowDrop pixels lower into its own surface; inkG goes out of scope
      // before the pixels are read.
      DrawTextInRect(inkG.Cairo(), font, text, Look().text.shadowInk,
                     UIRect{0, kShadowDrop, w, h + kShadowDrop},
                     TextFormat{horz_, vert_, singleLine_, trimming_});
    }
    // Flushing before reading raw data and marking dirty after writing it are what cairo requires
    // for direct pixel access.
    cairo_surface_flush(ink);
    cairo_surface_flush(shadow);
    const unsigned char* in = cairo_image_surface_get_data(ink);
    unsigned char* out = cairo_image_surface_get_data(shadow);
    const int inStride = cairo_image_surface_get_stride(ink);
    const int outStride = cairo_image_surface_get_stride(shadow);
    auto blue = [&](int x, int y) -> int {
      if (x < 0 || y < 0 || x >= w || y >= h) return 0;
      return reinterpret_cast<const uint32_t*>(in + static_cast<size_t>(y) * inStride)[x] & 0xFF;
    };
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * outStride);
      for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int dy = 0; dy < kShadowRows; ++dy) {
          for (int dx = -kShadowLeft; dx <= 0; ++dx) sum += blue(x + dx, y + dy);
        }
        // Example: twenty of the thirty window pixels with blue 40 sum to 800, capped to alpha
        // 255; colour channels stay 0, which premultiplied is black.
        row[x] = static_cast<uint32_t>(std::min(sum, 255)) << 24;  // black, premultiplied
      }
    }
    cairo_surface_mark_dirty(shadow);
    cairo_t* cr = g.Cairo();
    cairo_save(cr);
    cairo_set_source_surface(cr, shadow, r.left, r.top);
    cairo_paint(cr);
    cairo_restore(cr);
  }
}

}  // namespace vr
