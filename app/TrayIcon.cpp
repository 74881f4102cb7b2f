#include "app/TrayIcon.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "app/StatusNotifierItem.h"
#include "app/VeskoRiliWnd.h"
#include "app/WindowIcons.h"
#include "app/WndPosMgr.h"
#include "platform/NativeWindow.h"
#include "platform/ScaledWindowSystem.h"
#include "platform/TrayIconWindow.h"
#include "platform/WindowSystem.h"

namespace vr {

bool SessionBusAvailable() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat info {};
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

TrayIcon::TrayIcon(VeskoRiliWnd& window) : window_(window) {
  const NativeWindow* native = window.Native();
  item_ = std::make_unique<StatusNotifierItem>(*this, AppWindowIcons(),
                                               native ? static_cast<uint32_t>(native->Id()) : 0);
  item_->SetOnStateChange([this] { OnStateChange(); });
}

TrayIcon::~TrayIcon() {
  StopRetry();
  if (menuDelay_) window_.System().Loop().KillTimer(menuDelay_);
}

void TrayIcon::Add() {
  // GLib would otherwise try to launch a bus of its own.
  if (SessionBusAvailable())
    item_->Start();
  else
    TryDock();
  if (!Added()) StartRetry();
}

bool TrayIcon::Added() const { return item_->Registered() || (dock_ && dock_->Docked()); }

void TrayIcon::OnStateChange() {
  if (item_->Registered()) {
    dock_.reset();  // one icon: the status notifier host has it
    StopRetry();
    return;
  }
  TryDock();
  if (!Added()) StartRetry();
}

void TrayIcon::TryDock() {
  if (item_->Registered()) return;
  if (!dock_) {
    TrayIconWindow::Handlers handlers;
    handlers.rightClick = [this](WinPoint p) { OnTrayContextMenu(p.x, p.y); };
    handlers.leftDoubleClick = [this] { OnTrayActivate(); };
    handlers.trayChanged = [this] {
      // A tray started (or ours went away): dock again once one is there,
      // then put the window back on the desktop.
      restartPending_ = true;
      TryDock();
      StartRetry();
    };
    dock_ = window_.System().CreateTrayIcon(AppWindowIcons(), std::move(handlers));
  }
  if (dock_) (void)dock_->Dock();  // docked or not, the retry looks again
}

void TrayIcon::StartRetry() {
  // Called on news (start-up, a tray or watcher came or went): start over.
  StopRetry();
  retries_.Reset();
  ArmRetry();
}

void TrayIcon::ArmRetry() {
  // While no host shows the icon, without a word to the user.
  retry_ = window_.System().Loop().AddTimer(retries_.Next(), [this] { Retry(); });
}

void TrayIcon::Retry() {
  StopRetry();  // each retry arms the next one, later
  if (!Added()) {
    TryDock();
    ArmRetry();
    return;
  }
  if (restartPending_) {
    restartPending_ = false;
    OnTrayHostRestarted();
  }
}

void TrayIcon::StopRetry() {
  if (retry_) window_.System().Loop().KillTimer(retry_);
  retry_ = 0;
}

void TrayIcon::OnTrayActivate() { window_.ShowFromOutside(); }

void TrayIcon::OnTrayContextMenu(int screenX, int screenY) {
  // Both trays report the screen's own pixels; the menu is placed in layout pixels.
  const WinPoint at = FromScreenPixels(window_.System(), WinPoint{screenX, screenY});
  const int x = at.x, y = at.y;
  // The window comes forward first and the menu follows after a moment, once
  // the activation has settled; otherwise the window's late activation would
  // take the focus from the open menu and close it. The menu's nested loop
  // thus also runs outside the bus callback.
  if (window_.Native() && window_.Native()->IsVisible()) window_.BringToFront();
  if (menuDelay_) window_.System().Loop().KillTimer(menuDelay_);
  menuDelay_ = window_.System().Loop().AddTimer(kMenuDelay, [this, x, y] {
    window_.System().Loop().KillTimer(menuDelay_);
    menuDelay_ = 0;
    window_.ShowMainMenuAt(x, y);
  });
}

void TrayIcon::OnTrayMenuCommand(int id) {
  // Run after the bus's answer went out, as a click in our own menu would.
  VeskoRiliWnd* window = &window_;
  (void)window_.System().Loop().PostTask([alive = window->AliveToken(), window, id] {
    if (!alive.expired()) window->RunMenuCommand(id);
  });
}

std::vector<TrayMenuEntry> TrayIcon::TrayMenuEntries() { return window_.MainMenuEntries(); }

void TrayIcon::OnTrayHostRestarted() {
  // The desktop restarted: the window goes back to its place on it.
  GetWndPosMgr().EmbedInDesktop();
}

}  // namespace vr
