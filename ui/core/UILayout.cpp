/*
 * Builds layouts from an attribute string and holds the plain layout's Arrange, which places every
 * non-float child over the whole client rectangle.
 */
#include "ui/core/UILayout.h"

#include <vector>

#include "ui/core/UIAttr.h"
#include "ui/core/UIControl.h"
#include "ui/core/UIHLayout.h"
#include "ui/core/UIVLayout.h"

namespace vr {

UILayout* UILayout::Create(const std::string& value) {
  // A value shorter than four characters gives a shorter kind that matches nothing, so Create
  // returns null.
  const std::string kind = value.substr(0, 4);
  UILayout* layout = nullptr;
  if (kind == "horz") {
    layout = new UIHLayout();
  } else if (kind == "vert") {
    layout = new UIVLayout();
  } else if (kind == "hzvt") {
    layout = new UILayout(0, 0);
  } else {
    return nullptr;
  }
  // The fifth character is skipped as a separator, and at least one character must follow it. The
  // returned layout carries its first reference, which the caller owns.
  if (value.size() > 5) {
    for (std::string_view item : SplitAttr(std::string_view(value).substr(5), '|')) {
      auto kv = SplitAttr(item, '=');
      // Items that SplitAttr does not split into exactly two parts are skipped; a key given twice
      // keeps its last value.
      if (kv.size() == 2) layout->SetLayoutOption(std::string(kv[0]), std::string(kv[1]));
    }
  }
  return layout;
}

void UILayout::SetLayoutOption(const std::string& key, const std::string& value) {
  // Keys other than h and v are ignored.
  if (key == "h") h_ = ParseAttrInt(value);
  if (key == "v") v_ = ParseAttrInt(value);
}

bool UILayout::Enter() {
  if (busy_) return false;
  busy_ = true;
  return true;
}

void UILayout::Arrange(UIControl* control) {
  UIRefHold<UILayout> self(this);  // a child's handler may replace the layout
  if (!Enter()) return;
  UIRect r;
  control->ClientRect(&r);
  // Iterating a copy, with each child holding an extra reference, keeps the loop valid and the
  // children alive if the child list changes during a SetPos.
  std::vector<UIControl*> children(control->Children());
  for (UIControl* child : children) child->AddRef();
  for (UIControl* child : children) {
    if (child->FlagsA() & UIControl::kFlagFloat) continue;
    child->SetPos(r.left, r.top, r.Width(), r.Height());
  }
  for (UIControl* child : children) child->Release();
  Leave();
}

}  // namespace vr
