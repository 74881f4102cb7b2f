#pragma once
#include <cstdint>
#include <functional>

#include "platform/WindowTypes.h"

namespace vr {

// A small window of ours docked in the desktop's system tray (the
// freedesktop system-tray protocol over XEmbed), for trays that do not host
// status notifier items. Made by WindowSystem::CreateTrayIcon.
class TrayIconWindow {
 public:
  struct Handlers {
    std::function<void(WinPoint screen)> rightClick;  // on the release of the right button
    std::function<void()> leftDoubleClick;
    // A tray took over the tray selection (a new or restarted tray), or the
    // tray we were docked in went away.
    std::function<void()> trayChanged;
  };

  virtual ~TrayIconWindow() = default;
  // Asks the tray that owns the selection now to dock the icon; false when no
  // tray runs. Docked() turns true once the tray took the window.
  virtual bool Dock() = 0;
  virtual bool Docked() const = 0;
  // The icon's window (an X window id).
  virtual uint64_t Id() const = 0;
};

}  // namespace vr
