/*
 * Shows a combo box's items in a pop-up window placed against the box. Open creates the native
 * window on first use, or only moves it, then sizes the tree and rebuilds the rows from the owner.
 * A row click hides the window before telling the owner, and Escape or the loss of keyboard focus
 * hides it as well.
 */
#include "ui/controls/UIComboListWidget.h"

#include "platform/VirtualKeys.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIComboBoxItem.h"
#include "ui/controls/UIScrollVertView.h"
#include "ui/core/UIMessages.h"
#include "ui/host/WindowPlacement.h"

namespace vr {

UIComboListWidget::UIComboListWidget(WindowSystem& system, UIComboBox* owner)
    : UIHostWnd(system, ""), owner_(owner) {
  // A pop-up list must not be moved by dragging it.
  SetCaptionDrag(false);
}

UIScrollVertView* UIComboListWidget::CreateListView() { return new UIScrollVertView(); }

// Runs once the native window exists; the list sits inside the background, which owns it in the
// tree.
void UIComboListWidget::OnCreated() {
  background_ = new UIControl();
  AddChild(background_);
  background_->SetAttribute("back", "img:file=img\\cb_bg.png|type=3");
  list_ = CreateListView();
  if (list_) background_->AddChild(list_);
}

void UIComboListWidget::PlaceListView() {
  if (!background_) return;
  background_->SetPos(0, 0, Width(), Height());
  if (list_) list_->SetPos(2, 2, Width() - 4, Height() - 4);
}

WinRect UIComboListWidget::ComputeRect() {
  if (!owner_) return {};
  UIPoint origin;
  owner_->ScreenOrigin(&origin);
  const int w = owner_->GetDropWidth();
  const int h = owner_->GetDropHeight();
  const WinRect box = WinRect::FromXYWH(origin.x, origin.y, owner_->Width(), owner_->Height());
  // The work area is looked up for the rectangle just below the box, and DropDownRect then fits
  // the list to it.
  const WinRect below = WinRect::FromXYWH(origin.x, box.bottom, w, h);
  return DropDownRect(box, origin.x, w, h, WorkAreaFor(below));
}

void UIComboListWidget::FillList() {
  if (!list_ || !owner_) return;
  // Old rows are dropped on every open, so the list always matches the owner's current items.
  list_->Content()->RemoveAllChildren();
  std::vector<UIControl*> rows;
  owner_->CreateItems(&rows);
  for (UIControl* row : rows) list_->AddItem(row);
  list_->UpdateScroll();
  // Scrolled so the selected row is in view; with no selection the list stays at its top.
  if (owner_->GetCurSel() >= 0) list_->ScrollToIndex(owner_->GetCurSel());
  list_->Relayout();
}

void UIComboListWidget::Open() {
  if (!owner_) return;
  const WinRect r = ComputeRect();
  if (!Native()) {
    WindowParams params;
    params.bounds = r;
    params.kind = WindowKind::kPopupMenu;
    params.layer = WindowLayer::kAbove;
    // Owned by the combo box's window (0 when it has none), so it stays above that window.
    params.owner = owner_->Host() ? static_cast<uint64_t>(owner_->Host()->GetHWND()) : 0;
    params.skipTaskbar = true;
    params.skipPager = true;
    if (!CreateNative(params)) return;
  } else {
    Native()->SetBounds(r);
  }
  // The root control takes the window's size before the list is placed inside it.
  SetPos(0, 0, r.Width(), r.Height());
  PlaceListView();
  FillList();
  ShowHost(true);
  Invalidate(nullptr);
  // The pop-up needs the keyboard, so that Escape reaches it and the loss of focus can hide it.
  Native()->TakeKeyboardFocus();
}

void UIComboListWidget::HidePopup() {
  if (!Native() || !Native()->IsVisible()) return;
  const bool hadFocus = Native()->HasKeyboardFocus();
  Native()->Hide();
  // As with any pop-up, the keyboard goes back to the window it belongs to.
  auto* ownerHost = owner_ ? dynamic_cast<UIHostWnd*>(owner_->Host()) : nullptr;
  // Focus is handed back only when the pop-up still had it, so a click in another window keeps its
  // focus.
  if (hadFocus && ownerHost && ownerHost->Native()) ownerHost->Native()->TakeKeyboardFocus();
}

int UIComboListWidget::OnNotify(const UIEvent& event) {
  if (event.name == "click" && event.sender &&
      std::string(event.sender->ClassName()) == "UIComboBoxItem") {
    const int index = static_cast<UIComboBoxItem*>(event.sender)->Index();
    // Hidden before the owner is told, so the owner's handlers see the list already closed.
    HidePopup();
    if (owner_) owner_->OnItemClicked(index);
    return 1;
  }
  return UIHostWnd::OnNotify(event);
}

bool UIComboListWidget::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                            intptr_t* result) {
  const bool escape =
      (msg == uimsg::kChar && wparam == 27) || (msg == uimsg::kKeyDown && wparam == vk::kEscape);
  // Focus loss hides the window but still goes on to the base; Escape is consumed with result 0.
  if (msg == uimsg::kKillFocus || escape) HidePopup();
  if (escape) {
    *result = 0;
    return true;
  }
  return UIHostWnd::HandleWindowMessage(msg, wparam, lparam, result);
}

}  // namespace vr
