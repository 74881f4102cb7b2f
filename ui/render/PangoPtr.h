#pragma once
#include <pango/pango.h>

#include <memory>

#include "ui/render/GObjectPtr.h"

namespace vr {

// Sole owners for Pango objects. Layouts, contexts and font maps are
// GObjects; descriptions, attribute lists and iterators have their own free
// functions.

using PangoLayoutPtr = GObjectPtr<PangoLayout>;
using PangoContextPtr = GObjectPtr<PangoContext>;
using PangoFontMapPtr = GObjectPtr<PangoFontMap>;

struct PangoFontDescriptionDeleter {
  void operator()(PangoFontDescription* desc) const { pango_font_description_free(desc); }
};
struct PangoAttrListDeleter {
  void operator()(PangoAttrList* attrs) const { pango_attr_list_unref(attrs); }
};
struct PangoLayoutIterDeleter {
  void operator()(PangoLayoutIter* iter) const { pango_layout_iter_free(iter); }
};

using PangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionDeleter>;
using PangoAttrListPtr = std::unique_ptr<PangoAttrList, PangoAttrListDeleter>;
using PangoLayoutIterPtr = std::unique_ptr<PangoLayoutIter, PangoLayoutIterDeleter>;

}  // namespace vr
