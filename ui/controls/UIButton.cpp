/*
 * Runs a push button. Attributes fill its state images, back rectangle, group and page. Painting
 * draws the control's base, then the image for the current state, then the label. Left press
 * captures and presses it, and release over it clicks, as Space and Enter do. A click on a grouped
 * button first selects it among same-group siblings and shows or hides each sibling's page, then
 * fires "click".
 */
#include "ui/controls/UIButton.h"

#include "platform/VirtualKeys.h"
#include "ui/core/IUIContainer.h"
#include "ui/core/UIAttr.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRender.h"
#include "ui/resources/StyleParser.h"

namespace vr {

namespace {

// The attribute that replaces one state look with a style descriptor.
int StateKeyIndex(const std::string& name) {
  // The indexes follow StateIndex's order: normal, hover, pressed, disabled; any other name gives
  // -1.
  if (name == "bkn") return 0;
  if (name == "bkh") return 1;
  if (name == "bkp") return 2;
  if (name == "bkd") return 3;
  return -1;
}

UIControl* RootOf(UIControl* c) {
  while (c->Parent()) c = c->Parent();
  return c;
}

}  // namespace

UIButton::UIButton() {
  SetFlagB(kFlagFocusable, true);
  SetAttribute("cursor", "hand");
}

int UIButton::StateIndex() const { return static_cast<int>(UIRender::VariantOf(*this)); }

bool UIButton::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "btn" || name == "vbtn") {
    // The second argument is true for "vbtn" only.
    images_.LoadStrip(value, name == "vbtn");
    Invalidate(nullptr);
  } else if (const int index = StateKeyIndex(name); index >= 0) {
    images_.Replace(index, ParseStyleDescriptor(value));
    Invalidate(nullptr);
  } else if (name == "backrect") {
    ParseXYWH(value, &backRect_);
    Invalidate(nullptr);
  } else if (name == "group") {
    group_ = value;
  } else if (name == "page") {
    page_ = value;
  }
  // Every attribute also goes on to UILabel, including those handled above.
  return UILabel::SetAttribute(name, value);
}

// --- Painting ------------------------------------------------------------------

UIRender* UIButton::GetStateImage(int index) { return images_.Get(index); }

void UIButton::DrawStateRender(UIRender* render, UIGraphics& g) {
  if (!render) return;
  if (!backRect_.IsEmpty()) render->SetDstRect(backRect_);
  render->Draw(this, g);
}

void UIButton::PaintStateImage(UIGraphics& g) {
  // The back is drawn a second time here, so a translucent back is blended twice.
  // UIControl's, not UILabel's: the button draws its label itself.
  UIControl::Paint(g);  // NOLINT(bugprone-parent-virtual-call)
  DrawStateRender(GetStateImage(StateIndex()), g);
}

void UIButton::PaintText(UIGraphics& g) { PaintLabelText(g); }

void UIButton::Paint(UIGraphics& g) {
  UIControl::Paint(g);  // NOLINT(bugprone-parent-virtual-call): the label is drawn by PaintText
  PaintStateImage(g);
  PaintText(g);
}

// --- Mouse ---------------------------------------------------------------------

void UIButton::SetPressed(bool pressed) {
  // No change means no repaint.
  const uint32_t next = pressed ? (State() | kStatePressed) : (State() & ~kStatePressed);
  if (next == State()) return;
  SetStateBits(next);
  Invalidate(nullptr);
}

void UIButton::SetHovered(bool hovered) {
  const uint32_t next = hovered ? (State() | kStateHover) : (State() & ~kStateHover);
  if (next == State()) return;
  SetStateBits(next);
  Invalidate(nullptr);
}

void UIButton::OnLeftDown() {
  if (IsFocusable()) RequestFocus();
  // Capture is held by serial, so the release comes back to this button.
  if (Host()) Host()->SetCaptureId(Serial());
  SetPressed(true);
}

void UIButton::OnLeftUp(intptr_t lparam) {
  bool inside = false;
  // Clicks only if this button still held capture and the release point is inside it; lost capture
  // or a release outside means no click.
  if (Host() && Host()->GetCaptureId() == Serial()) {
    inside = PtInControl(UIPoint{LParamLow(lparam), LParamHigh(lparam)});
    Host()->ReleaseCaptureId();
  }
  SetPressed(false);
  if (inside) OnClick();
}

bool UIButton::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  switch (msg) {
    // A second press within the double-click time arrives as a double click;
    // it presses the button like any other press.
    case uimsg::kLButtonDown:
    case uimsg::kLButtonDblClk:
      SetHandled(true);
      OnLeftDown();
      return true;
    case uimsg::kLButtonUp:
      SetHandled(true);
      OnLeftUp(lparam);
      return true;
    // Losing capture un-presses the button without a click.
    case uimsg::kCaptureChanged:
      SetHandled(true);
      SetPressed(false);
      return true;
    case uimsg::kMouseHover:
    case uimsg::kMouseLeave:
      SetHandled(true);
      SetHovered(msg == uimsg::kMouseHover);
      return true;
    case uimsg::kKeyDown:
      // Other keys go on to UILabel.
      if (wparam != vk::kSpace && wparam != vk::kReturn) break;
      SetHandled(true);
      OnClick();
      return true;
    default:
      break;
  }
  return UILabel::HandleMessage(msg, wparam, lparam, result);
}

// --- Click and groups ------------------------------------------------------------

void UIButton::SelectInGroup() {
  UIControl* parent = Parent();
  if (!parent) return;
  UIControl* root = RootOf(this);
  // Works on a copy, and each sibling is held until the final Release, so showing or hiding pages
  // cannot change the list or free a sibling mid-walk.
  std::vector<UIControl*> siblings(parent->Children());
  for (UIControl* s : siblings) s->AddRef();
  for (UIControl* s : siblings) {
    auto* sibling = dynamic_cast<UIButton*>(s);
    // ClassName must be exactly "UIButton", so subclasses are left out of the group.
    if (!sibling || std::string(sibling->ClassName()) != "UIButton" || sibling->group_ != group_) {
      continue;
    }
    const bool chosen = sibling == this;
    if (sibling->IsSelected() != chosen) {
      sibling->SetFlagA(kFlagSelect, chosen);
      sibling->Invalidate(nullptr);
    }
    // An empty page names no page: looking it up would find the first
    // control without an id and hide it.
    if (sibling->page_.empty()) continue;
    // Pages are looked up from the root, so a page can sit anywhere in the window; the chosen
    // button's page is shown and every other one's is hidden.
    if (UIControl* page = root->FindById(sibling->page_)) page->SetVisible(chosen, true);
  }
  for (UIControl* s : siblings) s->Release();
}

void UIButton::OnClick() {
  // Selection and pages change before listeners hear the click.
  if (!group_.empty()) SelectInGroup();
  FireEvent("click", 0, 0);
}

}  // namespace vr
