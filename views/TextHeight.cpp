/*
 * Measures wrapped text with Pango on a 1 by 1 scratch Cairo surface, using the shared text
 * engine's layout so that fonts are handled as they are for drawn labels. Returns 0 when the text
 * is empty, the spec yields no font, or no layout can be made.
 */
#include "views/TextHeight.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

#include "platform/CairoPtr.h"
#include "ui/render/FontSpec.h"
#include "ui/render/TextEngine.h"
#include "ui/render/UIFont.h"

namespace vr {

int TextHeight(const std::string& text, const std::string& fontSpec, int width) {
  if (text.empty()) return 0;
  std::unique_ptr<UIFont> font = UIFont::Create(FontSpec::Parse(fontSpec));
  if (!font) return 0;
  CairoSurfacePtr scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  CairoPtr cr(cairo_create(scratch.get()));
  PangoLayoutPtr layout = TextEngine::Instance().NewLayout(cr.get(), *font, text);
  if (!layout) return 0;
  // The wrapping of multi-line labels (DrawTextInRect).
  pango_layout_set_width(layout.get(), std::max(width, 1) * PANGO_SCALE);
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  int w = 0, h = 0;
  // Only the height is used; the width is discarded.
  pango_layout_get_pixel_size(layout.get(), &w, &h);
  return h;
}

}  // namespace vr
