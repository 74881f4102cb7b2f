#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/render/FrameworkLook.h"
#include "ui/render/UIRender.h"
#include "ui/render/WindowFont.h"

namespace vr {

class UIFont;

// Draws the control's text: per-variant colour and font spec, alignment,
// single or multiple lines (only whole lines shown), trimming, an inset, an
// optional soft shadow, and the two-colour highlight markup in keyword mode.
// Attribute values are read when they are set, the markup once for each text
// (when it is first drawn) and fonts once per window; painting works from the
// values read.
class UIRenderText : public UIRender {
 public:
  // Trimming values (GDI+ numbering).
  static constexpr int kTrimNone = 0;
  static constexpr int kTrimCharacter = 1;
  static constexpr int kTrimWord = 2;
  static constexpr int kTrimEllipsisCharacter = 3;
  static constexpr int kTrimEllipsisWord = 4;
  static constexpr int kTrimEllipsisPath = 5;

  void Draw(UIControl* control, UIGraphics& g) override;
  void SetProp(const std::string& key, const std::string& value) override;
  // For controls that always align their text one way, whatever their
  // attributes say (0 near, 1 centre, 2 far).
  void SetAlignment(int horz, int vert) {
    horz_ = horz;
    vert_ = vert;
  }
  // Draws the control's text into `rect` (own coordinates) as it stands; the
  // inset is not applied again. Labels use it with their text rectangle.
  void DrawInRect(UIControl* control, UIGraphics& g, const UIRect& rect);

  bool SingleLine() const { return singleLine_; }
  bool Shadow() const { return shadow_; }
  bool Keyword() const { return keyword_; }
  int Trimming() const { return trimming_; }
  uint32_t Colour(Variant v) const { return colours_[v]; }
  const std::string& Font(Variant v) const { return fonts_[v].Spec(); }
  const UIRect& Inset() const { return inset_; }
  int HorzAlign() const { return horz_; }
  int VertAlign() const { return vert_; }

 private:
  // One run of highlight markup as read: its own colour (0: the document's)
  // and its font (an empty spec: the renderer's font).
  struct MarkupRun {
    std::string text;
    uint32_t colour = 0;
    WindowFont font;
  };
  // The markup read from `source`, the text drawn last; `valid` is false
  // when that text is no highlight markup.
  struct Markup {
    std::string source;
    bool valid = false;
    uint32_t colour = 0;  // the document's colour; 0: the renderer's
    std::vector<MarkupRun> runs;
  };

  // The markup of `text`, read again only when the text changed.
  Markup& MarkupOf(const std::string& text);
  void DrawMarkup(UIControl* control, UIGraphics& g, const UIRect& r, Markup& markup,
                  const UIFont& font, uint32_t colour);
  void DrawShadow(UIGraphics& g, const UIRect& r, const UIFont& font, const std::string& text);

  bool singleLine_ = true;
  bool shadow_ = false;
  bool keyword_ = false;
  int trimming_ = kTrimNone;
  uint32_t colours_[4] = {Look().text.normal, Look().text.normal, Look().text.normal,
                          Look().text.disabled};
  WindowFont fonts_[4];
  UIRect inset_;
  int horz_ = 0;
  int vert_ = 1;
  Markup markup_;
};

}  // namespace vr
