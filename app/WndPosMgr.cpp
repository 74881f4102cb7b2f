#include "app/WndPosMgr.h"

#include "app/GlobalSetting.h"
#include "platform/ScaledWindowSystem.h"
#include "ui/controls/UICaption.h"
#include "ui/core/UIMessages.h"
#include "ui/core/WindowMessages.h"
#include "ui/host/UIHostWnd.h"

namespace vr {

void WndPosMgr::Attach(UIHostWnd* window, UIControl* lockButton, UIControl* unlockButton) {
  window_ = window;
  if (!window) beforeDock_ = nullptr;  // the hook belongs to the window that goes
  lock_ = lockButton;
  unlock_ = unlockButton;
  // A side above 3 (only a hand-edited file holds one) has no place to come
  // back from: it counts as not docked.
  docked_ = DockSideFromSetting(GetGlobalSetting().hideside);
}

WinRect WndPosMgr::Bounds() const {
  return window_ && window_->Native() ? window_->Native()->Bounds() : WinRect{};
}

EdgeFrame WndPosMgr::Frame() const {
  return window_ ? HoldingFrame(window_->System().Monitors(), Bounds()) : EdgeFrame{};
}

void WndPosMgr::MoveTo(WinPoint p) {
  if (!window_ || !window_->Native()) return;
  const WinRect b = Bounds();
  window_->Native()->SetBounds(WinRect::FromXYWH(p.x, p.y, b.Width(), b.Height()));
}

// --- Start-up --------------------------------------------------------------------

void WndPosMgr::RestorePlacement() {
  if (!window_ || !window_->Native()) return;
  const GlobalSetting& s = GetGlobalSetting();
  // The place is kept in screen pixels, so it means the same spot whatever
  // the scale; the size in layout pixels.
  const WinPoint corner =
      FromScreenPixels(window_->System(), WinPoint{s.lastwndposx, s.lastwndposy});
  window_->Native()->SetBounds(
      WinRect::FromXYWH(corner.x, corner.y, s.lastwndsizex, s.lastwndsizey));
  docked_ = DockSideFromSetting(s.hideside);
  if (docked_ != kDockNone) {
    DockToEdge(docked_, false);
  } else if (s.lastwndposx == -1 && s.lastwndposy == -1) {
    window_->CenterWindow(nullptr);
  } else {
    window_->KeepInWorkArea();
  }
  SetLock(s.lockwnd, false);
  EmbedInDesktop();
}

void WndPosMgr::SetLock(bool locked, bool save) {
  if (lock_) {
    if (locked && lock_->IsVisibleSelf()) lock_->Invalidate(nullptr);
    lock_->SetVisible(!locked, true);
  }
  if (unlock_) {
    if (!locked && unlock_->IsVisibleSelf()) unlock_->Invalidate(nullptr);
    unlock_->SetVisible(locked, true);
  }
  // The caption row is placed by the top bar that holds it (right-aligned,
  // hidden buttons taking no room); the row's own layout knows no order, so
  // the bar lays it out again.
  if (UIControl* caption = lock_ ? lock_->Parent() : nullptr) {
    UIControl* bar = caption->Parent();
    (bar ? bar : caption)->Relayout();
    caption->Invalidate(nullptr);
  }
  if (window_) {
    window_->SetCaptionDrag(!locked);
    if (auto* root = dynamic_cast<UICaption*>(window_->FindById("idRootWnd")))
      root->SetDragEnabled(!locked);
  }
  if (!save) return;
  GlobalSetting& s = GetGlobalSetting();
  s.lockwnd = locked;
  (void)s.WriteInt("lockwnd", locked ? 1 : 0);  // a failed write is not the user's concern here
  s.Notify("lockwnd");
}

void WndPosMgr::EmbedInDesktop() {
  if (window_ && window_->Native()) window_->Native()->SetDesktopWidget(true);
}

// --- Edges -------------------------------------------------------------------------

void WndPosMgr::DockToEdge(int side, bool animate) {
  const DockSide dock = DockSideFromSetting(side);
  if (dock == kDockNone || !window_) return;
  docked_ = dock;
  GetGlobalSetting().SetHideSide(dock);
  const WinRect b = Bounds();
  const EdgeFrame frame = Frame();
  if (beforeDock_) beforeDock_();
  const WinPoint target = DockTarget(dock, b, frame);
  if (animate) {
    SlideWindow(b.left, b.top, target.x, target.y);
  } else {
    MoveTo(target);
  }
}

void WndPosMgr::RevealFromEdge() {
  if (docked_ == kDockNone || !window_) return;
  const WinRect b = Bounds();
  const WinPoint target = RevealTarget(static_cast<DockSide>(docked_), b, Frame());
  docked_ = kDockNone;
  SlideWindow(b.left, b.top, target.x, target.y);
  GetGlobalSetting().SetHideSide(kDockNone);
}

void WndPosMgr::SlideWindow(int x0, int y0, int x1, int y1) {
  // No timer and no pause: each step is one move of the native window, and
  // only its place changes, so nothing is painted on the way.
  for (WinPoint p : SlidePath({x0, y0}, {x1, y1})) MoveTo(p);
}

void WndPosMgr::ShowOnScreen() {
  if (!window_ || !window_->Native()) return;
  if (!window_->Native()->IsVisible()) window_->ShowHost(false);
  if (docked_ == kDockNone) {
    window_->KeepInWorkArea();
  } else {
    RevealFromEdge();
  }
}

// --- Messages ----------------------------------------------------------------------

void WndPosMgr::OnWindowMessage(const UIWindowImp::MessageRecord& record) {
  if (!window_) return;
  switch (record.msg) {
    case wndmsg::kDisplayChange:
      ShowOnScreen();
      break;
    case wndmsg::kExitSizeMove:
      OnMoveSizeEnded();
      break;
    case uimsg::kMouseLeave:
      OnPointerLeft();
      break;
    case uimsg::kMouseMove:
      if (docked_ != kDockNone) RevealFromEdge();
      break;
    default:
      break;
  }
}

void WndPosMgr::OnMoveSizeEnded() {
  const WinRect b = Bounds();
  const WinRect work = HoldingWorkArea(window_->System().Monitors(), b);
  GlobalSetting& s = GetGlobalSetting();
  if (docked_ != kDockNone) {
    docked_ = kDockNone;
    s.SetHideSide(kDockNone);
  }
  // With auto-hide a window may stay partly beyond the left, top or right
  // edge (from where it hides), never beyond the bottom of the work area.
  if (b.bottom > work.bottom || !s.autohide) window_->KeepInWorkArea();
  // The place the user chose, before the pull: the next start pulls again.
  const WinPoint corner = ToScreenPixels(window_->System(), WinPoint{b.left, b.top});
  s.lastwndposx = corner.x;
  s.lastwndposy = corner.y;
  (void)s.WriteInt("lastwndposx", s.lastwndposx);
  (void)s.WriteInt("lastwndposy", s.lastwndposy);
  s.Notify("lockwndpos");
}

void WndPosMgr::OnPointerLeft() {
  if (!GetGlobalSetting().autohide || docked_ != kDockNone) return;
  const DockSide side = TouchedEdge(Bounds(), Frame());
  if (side != kDockNone) DockToEdge(side, true);
}

WndPosMgr& GetWndPosMgr() {
  static WndPosMgr manager;
  return manager;
}

}  // namespace vr
