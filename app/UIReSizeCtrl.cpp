/*
 * Turns a press, drag and release on the grip into window resizes. The press records the pointer,
 * records the window bounds and takes capture. Each move while dragging works out the size from
 * those, applies it and saves it. The release ends the drag only if this control holds capture.
 */
#include "app/UIReSizeCtrl.h"

#include "app/DockGeometry.h"
#include "app/GlobalSetting.h"
#include "ui/core/IUIContainer.h"
#include "ui/core/UIMessages.h"
#include "ui/host/UIHostWnd.h"

namespace vr {
namespace {

// Null when the host is not a UIHostWnd; the handlers then return without doing anything.
UIHostWnd* HostWindow(const UIControl& c) { return dynamic_cast<UIHostWnd*>(c.Host()); }

}  // namespace

void UIReSizeCtrl::DispatchMsg(UIMsg* m) {
  const WinPoint p{m->x, m->y};
  switch (m->msg) {
    case uimsg::kLButtonDown:
      OnLeftDown(p);
      break;
    case uimsg::kMouseMove:
      if (dragging_) OnDragMove(p);
      break;
    case uimsg::kLButtonUp:
      OnLeftUp();
      break;
    case uimsg::kCaptureChanged:
      // Capture taken away elsewhere ends the drag with no release step.
      dragging_ = false;
      break;
    default:
      break;
  }
  UIControl::DispatchMsg(m);
}

void UIReSizeCtrl::OnLeftDown(WinPoint p) {
  UIHostWnd* window = HostWindow(*this);
  if (!window || !window->Native()) return;
  pressPos_ = p;
  dragging_ = true;
  windowAtPress_ = window->Native()->Bounds();
  // Capture keeps the moves coming here once the pointer leaves the small grip.
  window->SetCaptureId(Serial());
}

void UIReSizeCtrl::OnDragMove(WinPoint p) {
  UIHostWnd* window = HostWindow(*this);
  if (!window || !window->Native()) return;
  // Each move starts again from the state at the press, not from the last step, so errors from
  // earlier steps do not add up.
  const GripSize size =
      GripDragSize(windowAtPress_, pressPos_, p, GripSize{minimum_.width, minimum_.height});
  const WinRect now = window->Native()->Bounds();
  window->Native()->SetBounds(WinRect::FromXYWH(now.left, now.top, size.width, size.height));
  // The tree takes the new size at once rather than when the window system
  // confirms it, so each step paints at its own size.
  window->SendWindowMessage(uimsg::kSize, 0, MakeLParam(size.width, size.height));
  window->Invalidate(nullptr);
  GlobalSetting& s = GetGlobalSetting();
  s.lastwndsizex = size.width;
  s.lastwndsizey = size.height;
  (void)s.WriteInt("lastwndsizex", size.width);  // a failed write is not the user's concern
  (void)s.WriteInt("lastwndsizey", size.height);
  s.Notify("lockwndsize");
}

void UIReSizeCtrl::OnLeftUp() {
  IUIContainer* host = Host();
  // A release without this control's capture, such as one after a press elsewhere, is ignored.
  if (!host || host->GetCaptureId() != Serial()) return;
  dragging_ = false;
  host->ReleaseCaptureId();
}

bool UIReSizeCtrl::OnSetCursor(int, int) {
  if (Host()) Host()->SetSystemCursor(kSizeNwseCursor);
  SetHandled(true);
  return true;
}

}  // namespace vr
