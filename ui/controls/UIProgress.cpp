/*
 * Draws a horizontal progress bar from an optional background and foreground image renderer,
 * falling back on the look's track and fill colours when either is missing. SetAttribute builds
 * the renderers, and Paint cuts the foreground to FillWidth, which follows the value set through
 * SetValue.
 */
#include "ui/controls/UIProgress.h"

#include <algorithm>

#include "ui/core/UIAttr.h"
#include "ui/render/FrameworkLook.h"
#include "ui/render/UIColor.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderImg.h"

namespace vr {

namespace {
void FillRect(UIGraphics& g, const UIRect& r, uint32_t argb) {
  cairo_t* cr = g.Cairo();
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
  SetSourceArgb(cr, argb);
  cairo_fill(cr);
  cairo_restore(cr);
}
}  // namespace

UIProgress::~UIProgress() {
  if (back_) back_->Release();
  if (fore_) fore_->Release();
}

void UIProgress::SetValue(int percent) {
  // Out-of-range input is clamped, 150 becoming 100; an unchanged value skips the repaint.
  const int next = std::clamp(percent, 0, 100);
  if (next == value_) return;
  value_ = next;
  Invalidate(nullptr);
}

int UIProgress::FillWidth() const {
  // Widened so the product cannot overflow; a width of 250 at 37 percent gives 9250 / 100 = 92
  // pixels, rounded down.
  return static_cast<int>(static_cast<long long>(Width()) * value_ / 100);
}

void UIProgress::ReplaceImage(UIRenderImg** slot, const std::string& path) {
  // The new renderer is built before the old one is released and takes the current drawType_.
  auto* render = new UIRenderImg();
  render->SetType(drawType_);
  render->SetProp("file", path);
  if (*slot) (*slot)->Release();
  *slot = render;
  Invalidate(nullptr);
}

bool UIProgress::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "value") {
    SetValue(ParseAttrInt(value));
  } else if (name == "prob") {
    ReplaceImage(&back_, value);
  } else if (name == "prof") {
    ReplaceImage(&fore_, value);
  } else if (name == "drawtype") {
    // Kept for images named later, too: attribute order in a document is free.
    drawType_ = ParseAttrInt(value);
    if (back_) back_->SetType(drawType_);
    if (fore_) fore_->SetType(drawType_);
    Invalidate(nullptr);
  }
  return UIControl::SetAttribute(name, value);
}

void UIProgress::Paint(UIGraphics& g) {
  if (back_) {
    back_->Draw(this, g);
  } else {
    FillRect(g, UIRect{0, 0, Width(), Height()}, Look().progress.track);
  }
  const int w = FillWidth();
  // At 0 percent, or when the width rounds down to 0, only the track is drawn.
  if (w < 1) return;
  const UIRect filled{0, 0, w, Height()};
  if (!fore_) {
    FillRect(g, filled, Look().progress.fill);
    return;
  }
  fore_->SetDstRect(filled);
  // A stretched image would be squeezed; type 0 cuts it at the fill's edge.
  if (fore_->Type() == 0) fore_->SetSrcRect(filled);
  fore_->Draw(this, g);
}

}  // namespace vr
