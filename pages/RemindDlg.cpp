#include "pages/RemindDlg.h"

#include "platform/WindowSystem.h"

namespace vr {

RemindDlg::RemindDlg(WindowSystem& system, ReminderContent content)
    : UIHostWnd(system, kDocument), content_(std::move(content)) {}

bool RemindDlg::Open(const UIWindowImp* widget) {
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
  PlaceOnMonitorOf(widget);
  ShowHost(false);
  heldWhileOpen_ = true;
  AddRef();
  return true;
}

void RemindDlg::PlaceOnMonitorOf(const UIWindowImp* widget) {
  if (!Native()) return;
  const WinRect self = Native()->Bounds();
  const WinRect near = widget && widget->Native() ? widget->Native()->Bounds() : self;
  const WinRect work = WorkAreaFor(near);
  const int w = self.Width(), h = self.Height();
  Native()->SetBounds(WinRect::FromXYWH(work.left + (work.Width() - w) / 2,
                                        work.top + (work.Height() - h) / 2, w, h));
}

void RemindDlg::OnCreated() {
  if (UIControl* title = FindById("idremindtitle")) title->SetText(content_.title);
  if (UIControl* text = FindById("idremindtxt")) text->SetText(content_.text);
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

void ReminderWindows::ShowReminder(const ReminderContent& content) {
  auto* window = new RemindDlg(system_, content);
  (void)window->Open(widget_);  // a window that cannot be made shows nothing
  window->Release();            // the open window holds itself
}

}  // namespace vr
