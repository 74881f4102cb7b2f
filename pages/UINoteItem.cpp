/*
 * Paints a class-list entry: first the button's face from the base, then the name on the left and
 * the count aligned to the right of the same area in a fixed colour. The setters change the count,
 * the selection and the scheme, and repaint only when the value actually changes.
 */
#include "pages/UINoteItem.h"

#include "ui/render/FontSpec.h"
#include "ui/render/TextDraw.h"
#include "ui/render/UIFont.h"
#include "ui/render/UIGraphics.h"

namespace vr {
namespace {

constexpr const char* kFont = "16";
constexpr int kTextLeft = 20;
constexpr int kTextRightMargin = 10;

}  // namespace

UINoteItem::UINoteItem() : font_(UIFont::Create(FontSpec::Parse(kFont))) {
  SetAttribute("font", kFont);
  SetAttribute("back", "clr:clr1=#1fffffff|clr2=#ff00CCB4");
  SetAttribute("clr", "#ffffffff");
  SetAttribute("theme", "true");
  SetAttribute("cursor", "hand");
}

UINoteItem::~UINoteItem() = default;

void UINoteItem::SetCount(int count) {
  std::string text = std::to_string(count);
  // The count is compared as text, so setting the same count again causes no repaint.
  if (text == count_) return;
  count_ = std::move(text);
  Invalidate(nullptr);
}

void UINoteItem::SetItemSelected(bool selected) {
  if (IsSelected() == selected) return;
  SetFlagA(kFlagSelect, selected);
  Invalidate(nullptr);
}

void UINoteItem::SetWhiteText(bool white) {
  if (white_ == white) return;
  white_ = white;
  Invalidate(nullptr);
}

void UINoteItem::Paint(UIGraphics& g) {
  // The face only: the name and the count replace the button's own label.
  UIControl::Paint(g);  // NOLINT(bugprone-parent-virtual-call)
  const UIFont& font = font_ ? *font_ : DefaultFont();
  // The name and the count share one area, aligned to its near and far sides; when the area has no
  // width, only the face is drawn.
  const UIRect area{kTextLeft, 0, Width() - kTextRightMargin, Height()};
  if (area.Width() <= 0) return;
  TextFormat near;
  near.vert = 1;
  DrawTextInRect(g.Cairo(), font, Text(), NameColor(), area, near);
  TextFormat far = near;
  far.horz = 2;
  DrawTextInRect(g.Cairo(), font, count_, kCountColor, area, far);
}

}  // namespace vr
