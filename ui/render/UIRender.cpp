/*
 * Chooses which of four looks a control gets from its enable flag, pressed and hover bits and
 * selection; the base destination setter ignores its rectangle.
 */
#include "ui/render/UIRender.h"

#include "ui/core/UIControl.h"

namespace vr {

void UIRender::SetDstRect(const UIRect&) {}

UIRender::Variant UIRender::VariantOf(const UIControl& c) {
  if (!c.IsEnabledSelf()) return kDisabled;
  if ((c.State() & UIControl::kStatePressed) || c.IsSelected()) return kPressed;
  if (c.State() & UIControl::kStateHover) return kHover;
  return kNormal;
}

}  // namespace vr
