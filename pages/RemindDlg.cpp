#include "pages/RemindDlg.h"

#include <algorithm>

#include "platform/WindowSystem.h"

namespace vr {

RemindDlg::RemindDlg(WindowSystem& system, ReminderContent content)
    : UIHostWnd(system, kDocument), content_(std::move(content)) {}

bool RemindDlg::Open(const UIWindowImp* widget, int slot) {
  WindowParams params;
  params.bounds = WinRect::FromXYWH(0, 0, kWidth, kHeight);
  params.kind = WindowKind::kUtility;
  // Above everything, never the keyboard's: the user may be typing elsewhere.
  params.layer = WindowLayer::kAbove;
  params.acceptsFocus = false;
  params.skipTaskbar = true;
  params.skipPager = true;
  // No owner: a window manager puts a window that belongs to the widget on
  // the widget's workspace, and the reminder must reach the one in view.
  params.owner = 0;
  params.title = kTitle;
  if (!CreateNative(params)) return false;
  PlaceOnMonitorOf(widget, slot);
  ShowHost(false);
  heldWhileOpen_ = true;
  AddRef();
  return true;
}

WinRect RemindDlg::CascadeRect(const WinRect& work, int width, int height, int slot) {
  // Steps that fit before the window would pass the right or bottom edge.
  const int room = std::min(work.Width() - width, work.Height() - height) / 2;
  const int places = std::max(room / kCascadeStep, 0) + 1;
  const int offset = (std::max(slot, 0) % places) * kCascadeStep;
  return WinRect::FromXYWH(work.left + (work.Width() - width) / 2 + offset,
                           work.top + (work.Height() - height) / 2 + offset, width, height);
}

void RemindDlg::PlaceOnMonitorOf(const UIWindowImp* widget, int slot) {
  if (!Native()) return;
  const WinRect self = Native()->Bounds();
  const WinRect near = widget && widget->Native() ? widget->Native()->Bounds() : self;
  Native()->SetBounds(CascadeRect(WorkAreaFor(near), self.Width(), self.Height(), slot));
}

void RemindDlg::OnCreated() {
  if (UIControl* title = FindById("idremindtitle")) title->SetText(content_.title);
  if (UIControl* text = FindById("idremindtxt")) {
    text->SetLiteralText(true);  // the note's own words
    text->SetText(content_.text);
  }
}

int RemindDlg::OnNotify(const UIEvent& event) {
  if (event.name == "click" && (event.id == "idok" || event.id == "btnclose")) {
    CloseHost();
    return 1;
  }
  return UIHostWnd::OnNotify(event);
}

void RemindDlg::OnFinalMessage() {
  if (!heldWhileOpen_) return;
  heldWhileOpen_ = false;
  Release();  // may delete this object: nothing is touched after
}

int ReminderWindows::FreeSlot() {
  std::erase_if(opened_, [](const Opened& o) { return o.alive.expired(); });
  int slot = 0;
  while (std::any_of(opened_.begin(), opened_.end(),
                     [slot](const Opened& o) { return o.slot == slot; }))
    ++slot;
  return slot;
}

void ReminderWindows::ShowReminder(const ReminderContent& content) {
  auto* window = new RemindDlg(system_, content);
  const int slot = FreeSlot();
  // A window that cannot be made shows nothing and holds no place.
  if (window->Open(widget_, slot)) opened_.push_back(Opened{slot, window->AliveToken()});
  window->Release();  // the open window holds itself
}

}  // namespace vr
