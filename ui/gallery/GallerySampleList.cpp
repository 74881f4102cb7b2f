/*
 * Fills a vertical scroll view with rows built from a layout document, numbering each row's title,
 * then scrolls to a set position. SetAttribute records the settings and passes every attribute on
 * to the base view; OnCreate then uses them.
 */
#include "ui/gallery/GallerySampleList.h"

#include <algorithm>

#include "ui/controls/UIScrollBar.h"
#include "ui/core/UIAttr.h"
#include "ui/resources/LayoutBuilder.h"

namespace vr {

bool GallerySampleList::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "itemdoc") {
    itemDoc_ = value;
  } else if (name == "items") {
    // "items=500" builds 200 rows; a negative count builds none.
    items_ = std::clamp(ParseAttrInt(value), 0, kMaxItems);
  } else if (name == "scrollto") {
    scrollTo_ = ParseAttrInt(value);
  }
  return UIScrollVertView::SetAttribute(name, value);
}

intptr_t GallerySampleList::OnCreate(intptr_t param) {
  for (int i = 1; i <= items_; ++i) {
    UIControl* item = BuildFromDocument(UIBuilder{Host()}, nullptr, itemDoc_);
    // Stops at the first build that fails, keeping the rows made so far.
    if (!item) break;
    if (UIControl* title = item->FindById("title"))
      title->SetText("第 " + std::to_string(i) + " 项");
    AddItem(item);
  }
  Relayout();
  Bar()->SetScrollPos(scrollTo_);
  return UIScrollVertView::OnCreate(param);
}

}  // namespace vr
