#pragma once
#include <string>
#include <vector>

namespace vr {

// One entry of the tray's menu as hosts draw it: the main menu's items with
// their texts and enabled states, and its separators.
struct TrayMenuEntry {
  int id = 0;
  std::string text;
  bool enabled = true;
  bool separator = false;
};

// What the tray icon asks of the window that owns it. Called on the UI thread.
class TrayHostDel {
 public:
  virtual ~TrayHostDel() = default;
  // A click that asks for the window: show it, on screen, in front.
  virtual void OnTrayActivate() = 0;
  // Opens the main menu with its corner at screen point (x, y).
  virtual void OnTrayContextMenu(int x, int y) = 0;
  // An item of the exported menu was chosen.
  virtual void OnTrayMenuCommand(int id) = 0;
  // The main menu's items as they stand now.
  virtual std::vector<TrayMenuEntry> TrayMenuEntries() = 0;
  // The icon had to be added again because the tray host restarted.
  virtual void OnTrayHostRestarted() = 0;
};

}  // namespace vr
