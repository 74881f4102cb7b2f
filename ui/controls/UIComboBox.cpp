/*
 * A label showing the selected item of a list, with a pop-up window that lists every item. Items
 * are kept twice, as shown and as the program wrote them, so a script change can convert them
 * again. Mouse and key messages choose the arrow's look and drop the list; the pop-up calls back
 * into OnItemClicked, which alone raises "comboselectchanged".
 */
#include "ui/controls/UIComboBox.h"

#include <algorithm>

#include "platform/VirtualKeys.h"
#include "ui/controls/UIComboBoxItem.h"
#include "ui/controls/UIComboListWidget.h"
#include "ui/core/IUIContainer.h"
#include "ui/core/TextScript.h"
#include "ui/core/UIMessages.h"
#include "ui/host/UIHostWnd.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRender.h"
#include "ui/render/UIRenderImg.h"

namespace vr {

// Focusable like a button: the arrows step the selection without opening
// the list, Space or F4 drops it down.
UIComboBox::UIComboBox() { SetFlagB(kFlagFocusable, true); }

// The owner is detached first so the closing window cannot call back into a combo box that is
// being destroyed.
UIComboBox::~UIComboBox() {
  if (popup_) {
    popup_->DetachOwner();
    popup_->CloseHost();
    popup_->Release();
  }
}

void UIComboBox::AddItem(const std::string& text) {
  items_.push_back(ToDisplayScript(text));
  itemSources_.push_back(text);
}

void UIComboBox::AddLiteralItem(const std::string& text) {
  items_.push_back(text);
  // An empty source marks the item as literal, so ReapplyTextScript leaves it alone.
  itemSources_.emplace_back();
}

void UIComboBox::ReapplyTextScript() {
  // A combo may show a text of its own ("2023/01") rather than its item.
  const bool showsItem = selected_ >= 0 && Text() == items_[selected_];
  UIControl::ReapplyTextScript();
  for (size_t i = 0; i < items_.size(); ++i)
    if (!itemSources_[i].empty()) items_[i] = ToDisplayScript(itemSources_[i]);
  if (showsItem) SetCurSel(selected_);
}

void UIComboBox::ClearItems() {
  items_.clear();
  itemSources_.clear();
  SetCurSel(-1);
}

void UIComboBox::SetCurSel(int index) {
  // Anything outside -1 to size - 1 becomes -1: with three items, SetCurSel(5) clears the
  // selection.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  selected_ = index;
  // The items are already as shown: set without converting again.
  const bool literal = FlagsB() & kFlagLiteralText;
  // The caller's literal flag is saved and restored, so only this one SetText skips conversion.
  SetLiteralText(true);
  SetText(index >= 0 ? items_[index] : std::string());
  SetLiteralText(literal);
  Invalidate(nullptr);
}

void UIComboBox::OnItemClicked(int index) {
  if (index == selected_ || index < 0 || index >= static_cast<int>(items_.size())) return;
  SetCurSel(index);
  FireEvent("comboselectchanged", 0, 0);
}

bool UIComboBox::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "data") {
    // "a|b|" adds "a", "b" and an empty item; an empty value adds one empty item, because the loop
    // runs once even at start == size.
    size_t start = 0;
    const size_t before = items_.size();
    while (start <= value.size()) {
      const size_t bar = value.find('|', start);
      AddItem(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    // The first item is selected only when this attribute added items, and without an event.
    if (items_.size() > before && selected_ != 0) SetCurSel(0);
    return true;
  }
  if (name == "clickdrop") {
    clickDrop_ = value == "true" || value == "1";
    return true;
  }
  if (name == "back") {
    body_.LoadStrip(value, false);
    Invalidate(nullptr);
    return true;
  }
  if (name == "thumb") {
    arrow_.LoadStrip(value, false);
    Invalidate(nullptr);
    return true;
  }
  return UILabel::SetAttribute(name, value);
}

void UIComboBox::TextRect(UIRect* rect) {
  *rect = UIRect{marginLeft_, 0, std::max(marginLeft_, Width() - kArrowZone), Height()};
}

int UIComboBox::ArrowStateIndex() const {
  // Disabled looks win over pressed, pressed over hover; the index picks a frame of the arrow
  // strip.
  if (!IsEnabledSelf()) return 3;
  if (arrowPressed_) return 2;
  return arrowHover_ ? 1 : 0;
}

void UIComboBox::PaintBody(UIGraphics& g) {
  const int bodyIndex = !IsEnabledSelf()            ? 3
                        : (State() & kStatePressed) ? 2
                        : (State() & kStateHover)   ? 1
                                                    : 0;
  if (UIRender* body = body_.Get(bodyIndex)) {
    body->SetDstRect(UIRect{0, 0, Width(), Height()});
    body->Draw(this, g);
  }
  if (UIRender* arrow = arrow_.Get(ArrowStateIndex())) {
    // Frames are cut from the strip; its source rectangle gives the frame size.
    UIRect frame{0, 0, 12, 12};
    if (auto* img = dynamic_cast<UIRenderImg*>(arrow); img && !img->Src().IsEmpty())
      frame = img->Src();
    const int fw = frame.Width(), fh = frame.Height();
    // Centres the arrow in the right-hand zone, 2 pixels left: width 100 and a 12-pixel frame give
    // x = 100 - 37 / 2 - 2 = 80.
    const int x = Width() - (kArrowZone + fw) / 2 - 2, y = (Height() - fh) / 2;
    arrow->SetDstRect(UIRect::FromXYWH(x, y, fw, fh));
    arrow->Draw(this, g);
  }
}

void UIComboBox::PaintText(UIGraphics& g) { PaintLabelText(g); }

void UIComboBox::Paint(UIGraphics& g) {
  if (UIRender* back = Back()) back->Draw(this, g);
  PaintBody(g);
  PaintText(g);
}

int UIComboBox::GetDropHeight() {
  // At most eight rows: 20 items give 8 * 28 + 4 = 228; with no items h is raised to one row, so 0
  // and 1 item both give 32.
  int h = std::min(kMaxRows, static_cast<int>(items_.size())) * kItemHeight;
  if (h + 4 < kItemHeight) h = kItemHeight;
  return h + 4;
}

int UIComboBox::GetDropWidth() { return std::max(Width(), minDropWidth_); }

UIControl* UIComboBox::CreateItem(int index) {
  auto* item = new UIComboBoxItem(this, index);
  item->SetPos(0, 0, 20, kItemHeight);
  item->SetLiteralText(true);  // the items are already as shown
  item->SetText(items_[index]);
  return item;
}

void UIComboBox::CreateItems(std::vector<UIControl*>* items) {
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) items->push_back(CreateItem(i));
}

UIComboListWidget* UIComboBox::CreatePopup() {
  // Without a UIHostWnd host there is no window system, so no pop-up is made and DropDown does
  // nothing.
  auto* host = dynamic_cast<UIHostWnd*>(Host());
  return host ? new UIComboListWidget(host->System(), this) : nullptr;
}

void UIComboBox::DropDown() {
  // Made once and kept; later drops reuse it, and Open rebuilds its rows each time.
  if (!popup_) popup_ = CreatePopup();
  if (popup_) popup_->Open();
}

void UIComboBox::CloseUp() {
  if (popup_) popup_->HidePopup();
}

bool UIComboBox::OnArrow(intptr_t lparam) const {
  return LParamLow(lparam) >= Width() - kArrowZone;
}

bool UIComboBox::OnKey(int key) {
  // With no items last is -1, so Down and End pass -1, which OnItemClicked rejects, as it rejects
  // Home's 0.
  const int last = static_cast<int>(items_.size()) - 1;
  switch (key) {
    case vk::kUp:
    case vk::kLeft:
      if (selected_ > 0) OnItemClicked(selected_ - 1);
      return true;
    case vk::kDown:
    case vk::kRight:
      // From no selection (-1), Down selects item 0; at the last item it stays, and OnItemClicked
      // ignores the unchanged index.
      OnItemClicked(std::min(selected_ + 1, last));
      return true;
    case vk::kHome:
      OnItemClicked(0);
      return true;
    case vk::kEnd:
      OnItemClicked(last);
      return true;
    case vk::kSpace:
    case vk::kF1 + 3:  // F4
      if (IsEnabledSelf()) DropDown();
      return true;
    default:
      return false;
  }
}

bool UIComboBox::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  switch (msg) {
    case uimsg::kMouseMove:
      if (const bool over = OnArrow(lparam); over != arrowHover_) {
        arrowHover_ = over;
        Invalidate(nullptr);
      }
      break;
    case uimsg::kMouseLeave:
      if (arrowHover_) {
        arrowHover_ = false;
        Invalidate(nullptr);
      }
      break;
    case uimsg::kLButtonDown:
      pressOnArrow_ = OnArrow(lparam);
      arrowPressed_ = pressOnArrow_;
      // The mouse is captured so the release still arrives here when it happens outside the
      // control.
      if (Host()) Host()->SetCaptureId(Serial());
      Invalidate(nullptr);
      break;
    case uimsg::kKeyDown:
      if (OnKey(static_cast<int>(wparam))) {
        SetHandled(true);
        return true;
      }
      break;
    case uimsg::kLButtonUp: {
      const bool wasArrow = pressOnArrow_;
      pressOnArrow_ = arrowPressed_ = false;
      if (Host() && Host()->GetCaptureId() == Serial()) Host()->ReleaseCaptureId();
      Invalidate(nullptr);
      // The list drops on release, when the press began on the arrow or `clickdrop` lets the whole
      // body open it; the release position is not checked.
      if (IsEnabledSelf() && (wasArrow || clickDrop_)) DropDown();
      break;
    }
    default:
      break;
  }
  return UILabel::HandleMessage(msg, wparam, lparam, result);
}

}  // namespace vr
