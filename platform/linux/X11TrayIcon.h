#pragma once
#include <X11/Xlib.h>

#include <vector>

#include "platform/TrayIconWindow.h"

namespace vr {

class X11WindowSystem;

// The system-tray icon on X11: a small window that asks the tray owning
// _NET_SYSTEM_TRAY_S<screen> to embed it (XEmbed), draws the icon over the
// tray's background and reports clicks. A tray that starts later announces
// itself with a MANAGER client message on the root window.
class X11TrayIcon final : public TrayIconWindow {
 public:
  X11TrayIcon(X11WindowSystem& system, std::vector<IconImage> icons, Handlers handlers);
  ~X11TrayIcon() override;
  X11TrayIcon(const X11TrayIcon&) = delete;
  X11TrayIcon& operator=(const X11TrayIcon&) = delete;

  // --- TrayIconWindow ---
  bool Dock() override;
  bool Docked() const override { return docked_; }
  uint64_t Id() const override { return window_; }

  // The window system offers every event here first; true when it was ours.
  bool TakeEvent(const XEvent& ev);

 private:
  void Paint();
  void Undocked();

  X11WindowSystem& system_;
  Display* display_;
  std::vector<IconImage> icons_;
  Handlers handlers_;
  Atom selection_ = None;  // _NET_SYSTEM_TRAY_S<screen>
  Atom opcode_ = None;
  Atom manager_ = None;
  Atom xembedInfo_ = None;
  Window window_ = 0;
  Window tray_ = 0;  // the tray's selection window we asked to dock in
  bool docked_ = false;
  // No tray was there when last asked. A tray that starts announces itself
  // with MANAGER on the root window, so until then the retries need not ask
  // the server again.
  bool noTray_ = false;
  Time lastLeftPress_ = 0;
};

}  // namespace vr
