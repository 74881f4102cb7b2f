#pragma once
#include <memory>

#include "app/TrayHostDel.h"
#include "platform/BackOff.h"
#include "platform/EventLoop.h"

namespace vr {

class StatusNotifierItem;
class TrayIconWindow;
class VeskoRiliWnd;

// The widget's notification-area icon. Where the desktop runs a status
// notifier watcher the icon is an item on the session bus with the main
// menu exported over dbusmenu; otherwise a window of ours docks in the
// system tray (XEmbed). While no host takes the icon it retries without a
// word, after a second and then less often (a tray or watcher that starts
// later announces itself, which starts the retries over); when the host
// restarts the icon is added again and the window is put back on the desktop.
class TrayIcon final : public TrayHostDel {
 public:
  static constexpr std::chrono::milliseconds kFirstRetry{1000};
  static constexpr std::chrono::milliseconds kLongestRetry{60 * 1000};
  // From a click on the icon to its menu.
  static constexpr std::chrono::milliseconds kMenuDelay{100};

  explicit TrayIcon(VeskoRiliWnd& window);
  ~TrayIcon() override;

  // Adds the icon; from here on it keeps itself added.
  void Add();
  // Some host shows the icon now.
  bool Added() const;
  // The bus side, for tests and the status of the icon.
  const StatusNotifierItem& Item() const { return *item_; }

  // --- TrayHostDel ---
  void OnTrayActivate() override;
  void OnTrayContextMenu(int x, int y) override;
  void OnTrayMenuCommand(int id) override;
  std::vector<TrayMenuEntry> TrayMenuEntries() override;
  void OnTrayHostRestarted() override;

 private:
  void OnStateChange();
  void TryDock();
  void StartRetry();
  void ArmRetry();
  void Retry();
  void StopRetry();

  VeskoRiliWnd& window_;
  std::unique_ptr<StatusNotifierItem> item_;
  std::unique_ptr<TrayIconWindow> dock_;  // the system tray's icon window, where used
  bool restartPending_ = false;
  EventLoop::TimerId retry_ = 0;
  BackOff retries_{kFirstRetry, kLongestRetry};
  EventLoop::TimerId menuDelay_ = 0;
};

// True when this session has a bus to talk to: an address in the
// environment or the user's bus socket. Without one nothing starts a bus.
bool SessionBusAvailable();

}  // namespace vr
