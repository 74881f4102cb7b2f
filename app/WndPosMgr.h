#pragma once
#include <functional>

#include "app/DockGeometry.h"
#include "ui/host/UIWindowImp.h"

namespace vr {

class UIControl;
class UIHostWnd;

// Keeps the widget window where the user left it across runs, locks it in
// place, hides it at a screen edge when the pointer leaves it (a one-pixel
// strip stays and brings it back) and keeps it on the desktop. The main
// window feeds it the window messages it has handled. One per process.
class WndPosMgr {
 public:
  // The window and its two lock buttons (shown while unlocked, and while
  // locked); the docked side comes from the setting `hideside`. Null
  // detaches: the window is going away.
  void Attach(UIHostWnd* window, UIControl* lockButton, UIControl* unlockButton);
  // Run before the window hides at an edge (the day detail panel closes).
  void SetBeforeDock(std::function<void()> hook) { beforeDock_ = std::move(hook); }

  // Start-up, before the window is shown: the stored size and place (the
  // hidden place at an edge, or centred for the default (-1, -1)), the
  // lock, the desktop's layer.
  void RestorePlacement();
  // Locked, a press on the background no longer moves the window; the
  // grip and the edge hiding still work. With `save` the state is stored.
  void SetLock(bool locked, bool save);
  // Below other windows, on every workspace, without task-bar or pager
  // entry, and still there after the desktop's "show desktop". Runs again
  // when the desktop shell restarts.
  void EmbedInDesktop();
  // Hides the window at `side` (1 left, 2 top, 3 right; others nothing),
  // sliding there when `animate`.
  void DockToEdge(int side, bool animate);
  // Slides a docked window back, one pixel beyond the edge it hid at.
  void RevealFromEdge();
  // Moves the window from (x0, y0) to (x1, y1) in steps of 3 pixels, inside
  // the call.
  void SlideWindow(int x0, int y0, int x1, int y1);
  // Shows the window and brings it onto the screen (a docked one slides back).
  void ShowOnScreen();
  // The main window's filter, after the window handled the message (phase 1).
  void OnWindowMessage(const UIWindowImp::MessageRecord& record);

  int DockedSide() const { return docked_; }

 private:
  WinRect Bounds() const;
  EdgeFrame Frame() const;
  void MoveTo(WinPoint p);
  void OnMoveSizeEnded();
  void OnPointerLeft();

  UIHostWnd* window_ = nullptr;
  UIControl* lock_ = nullptr;
  UIControl* unlock_ = nullptr;
  int docked_ = kDockNone;
  std::function<void()> beforeDock_;
};

WndPosMgr& GetWndPosMgr();

}  // namespace vr
