#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <string>

#include "platform/CairoPtr.h"
#include "ui/render/PangoPtr.h"

namespace vr {

class UIFont;

// The UI thread's text machinery: one Pango font map and context with fixed
// resolution (96 dpi, sizes in pixels), fixed font options (grey
// anti-aliasing, no hinting, unhinted metrics) and language zh-cn, so that
// CJK text takes the Simplified Chinese glyphs and headless renders are
// identical from run to run.
class TextEngine {
 public:
  // Built on first use, also from a worker that warms it up before the UI
  // thread draws; after that only the UI thread uses it.
  static TextEngine& Instance();

  // A new layout for `cr` with the font and text set.
  PangoLayoutPtr NewLayout(cairo_t* cr, const UIFont& font, const std::string& text);
  // Whether fontconfig knows a family of this name (case-insensitive).
  bool HasFamily(const std::string& family);
  // "Noto Sans CJK SC" when installed, else "sans-serif".
  const std::string& DefaultFace();

  ~TextEngine();

 private:
  TextEngine();
  void LoadDefaultFace();

  // Declared in this order so that they go options, context, font map.
  PangoFontMapPtr fontMap_;
  PangoContextPtr context_;
  CairoFontOptionsPtr options_;
  std::string defaultFace_;
};

}  // namespace vr
