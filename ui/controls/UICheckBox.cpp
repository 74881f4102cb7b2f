/*
 * Draws a check box from two image strips, one for each checked look, with the label placed at its
 * own offset. SetAttribute feeds the box rectangle, label offset and images that TextRect,
 * BoxDrawRect and Paint read. OnClick is the only path that raises "checkchanged"; SetChecked and
 * Uncheck change the flag quietly.
 */
#include "ui/controls/UICheckBox.h"

#include <cstring>

#include "ui/core/UIAttr.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderText.h"

namespace vr {

namespace {
// The label beside the box: vertically centred, left aligned, whatever the
// alignment attributes say.
constexpr int kLabelHorz = 0;
constexpr int kLabelVert = 1;
}  // namespace

// Set here and again after each attribute, because the base's alignment attributes would otherwise
// move the label.
UICheckBox::UICheckBox() { TextRender()->SetAlignment(kLabelHorz, kLabelVert); }

bool UICheckBox::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "ckimg") {
    checkedImages_.LoadStrip(value, false);
    Invalidate(nullptr);
  } else if (name == "unckimg") {
    uncheckedImages_.LoadStrip(value, false);
    Invalidate(nullptr);
  } else if (name == "rcbox") {
    ParseXYWH(value, &box_);
    Invalidate(nullptr);
  } else if (name == "xlabel") {
    xlabel_ = ClampCoord(ParseAttrInt(value));
  } else if (name == "ylabel") {
    ylabel_ = ClampCoord(ParseAttrInt(value));
  } else if (name == "check") {
    SetChecked(ParseAttrBool(value));
  }
  // The box's own attributes also reach UIButton, so `check`, `rcbox` and the rest are stored
  // there as well.
  const bool stored = UIButton::SetAttribute(name, value);
  // `horz`, `vert`, `txtattr` or a css entry may just have moved the label.
  TextRender()->SetAlignment(kLabelHorz, kLabelVert);
  return stored;
}

void UICheckBox::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Invalidate(nullptr);
}

// Unlike SetChecked, this tells OnCheckChanged, but fires no "checkchanged" event.
void UICheckBox::Uncheck() {
  if (!checked_) return;
  checked_ = false;
  OnCheckChanged(false);
  Invalidate(nullptr);
}

void UICheckBox::TextRect(UIRect* rect) {
  // The label runs from (xlabel, ylabel) to the control's far edges; with xlabel 24 and width 20
  // the right edge is pulled up to 24, leaving an empty rectangle rather than an inverted one.
  UIRect r{xlabel_, ylabel_, Width(), Height()};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  *rect = r;
}

UIRect UICheckBox::BoxDrawRect() const {
  const int h = box_.Height();
  // A 20-high box in a 30-high control starts at y = (30 - 20) / 2 = 5; the x origin and width
  // come from `rcbox` unchanged.
  return UIRect::FromXYWH(box_.left, (Height() - h) / 2, box_.Width(), h);
}

void UICheckBox::Paint(UIGraphics& g) {
  const UIStateImages& set = checked_ ? checkedImages_ : uncheckedImages_;
  if (UIRender* frame = set.Get(StateIndex())) {
    frame->SetDstRect(BoxDrawRect());
    frame->Draw(this, g);
  }
  // The back only: the box images above replace the button's state images.
  UIControl::Paint(g);  // NOLINT(bugprone-parent-virtual-call)
  PaintText(g);
}

void UICheckBox::OnClick() {
  const char* cls = ClassName();
  // Chosen by class name: a check box toggles, a radio box only sets itself (a second click on a
  // checked one does nothing), and any other subclass ignores the click.
  if (std::strcmp(cls, "UICheckBox") == 0) {
    checked_ = !checked_;
  } else if (std::strcmp(cls, "UIRadioBox") == 0) {
    if (checked_) return;
    checked_ = true;
  } else {
    return;
  }
  OnCheckChanged(checked_);
  FireEvent("checkchanged", 0, checked_ ? 1 : 0);
  Invalidate(nullptr);
}

void UICheckBox::OnCheckChanged(bool) {}

}  // namespace vr
