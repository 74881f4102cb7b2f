/*
 * Lets a frameless window's caption area move, maximise and restore the window through the host's
 * UIWindowCommands. Presses and double clicks are consumed here and never reach UIControl;
 * releases only clear the pressed-while-maximised flag and then go on to the base.
 */
#include "ui/controls/UICaption.h"

#include "ui/core/IUIContainer.h"
#include "ui/core/UIWindowCommands.h"

namespace vr {

// Null when the host does not offer UIWindowCommands; every handler below then does nothing.
UIWindowCommands* UICaption::Commands() const { return dynamic_cast<UIWindowCommands*>(Host()); }

void UICaption::OnLeftDown(intptr_t lparam) {
  if (IsFocusable()) RequestFocus();
  UIWindowCommands* window = Commands();
  if (!window) return;
  // Recorded before the early return, so a press on a maximised window is remembered even though
  // it starts no move.
  pressedMaximized_ = window->IsMaximized();
  if (pressedMaximized_ || !drag_) return;
  const int x = LParamLow(lparam);
  const int y = LParamHigh(lparam);
  window->BeginCaptionMove(x, y);
  // The window manager keeps the release for itself; the window is told the
  // button is up so that nothing stays pressed.
  window->SendLeftButtonUp(x, y);
}

void UICaption::OnDoubleClick() {
  UIWindowCommands* window = Commands();
  if (!window || !window->CanMaximize()) return;
  if (window->IsMaximized()) {
    window->Restore();
  } else {
    window->Maximize();
  }
}

bool UICaption::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  switch (msg) {
    case uimsg::kLButtonDown:
      SetHandled(true);
      OnLeftDown(lparam);
      return true;
    case uimsg::kLButtonDblClk:
      SetHandled(true);
      OnDoubleClick();
      return true;
    case uimsg::kLButtonUp:
      pressedMaximized_ = false;
      break;
    default:
      break;
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

}  // namespace vr
