/*
 * Turns a style descriptor into a renderer. The four-character prefix picks the renderer class,
 * and then each key=value item, or each pair of a named css entry, is passed to SetProp in the
 * order it appears.
 */
#include "ui/resources/StyleParser.h"

#include "ui/core/UIAttr.h"
#include "ui/render/UIGradientColor.h"
#include "ui/render/UIRenderColor.h"
#include "ui/render/UIRenderImg.h"
#include "ui/render/UIRenderText.h"
#include "ui/resources/CssTable.h"

namespace vr {

namespace {

UIRender* MakeRenderer(std::string_view prefix) {
  if (prefix == "img:") return new UIRenderImg();
  if (prefix == "txt:") return new UIRenderText();
  if (prefix == "clr:") return new UIRenderColor();
  if (prefix == "grd:") return new UIGradientColor();
  return nullptr;
}

}  // namespace

UIRender* ParseStyleDescriptor(const std::string& descriptor) {
  std::string_view text(descriptor);
  // substr on a string shorter than four characters gives the whole string, which matches no
  // prefix, so the result is null.
  UIRender* render = MakeRenderer(text.substr(0, 4));
  if (!render) return nullptr;
  text.remove_prefix(4);
  for (std::string_view item : SplitAttr(text, '|')) {
    auto kv = SplitAttr(item, '=');
    if (kv.size() != 2) continue;
    std::string key(kv[0]);
    std::string value(kv[1]);
    if (key == "css") {
      // An unknown css name applies nothing and is skipped.
      if (const auto* entry = CssTable::Instance().Find(value)) {
        for (const auto& [k, v] : *entry) render->SetProp(k, v);
      }
      continue;
    }
    render->SetProp(key, value);
  }
  return render;
}

}  // namespace vr
