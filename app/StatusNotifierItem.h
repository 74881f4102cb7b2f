#pragma once
#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/TrayHostDel.h"
#include "platform/WindowTypes.h"

typedef struct _DbusmenuServer DbusmenuServer;
typedef struct _DbusmenuMenuitem DbusmenuMenuitem;

namespace vr {

// The tray icon of desktops that host status notifier items (KDE, GNOME with
// the AppIndicator extension, Xfce, LXQt, Cinnamon, MATE, waybar...): an
// object on the session bus that the desktop's watcher is told about, and
// the main menu exported over dbusmenu for hosts that draw menus themselves.
// Everything is asynchronous on GLib's default context, which the UI loop
// runs. Without a session bus it stays idle.
class StatusNotifierItem {
 public:
  static constexpr const char* kItemPath = "/StatusNotifierItem";
  static constexpr const char* kMenuPath = "/MenuBar";
  static constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

  // `windowId` is the X window of the widget (0 for none).
  StatusNotifierItem(TrayHostDel& del, std::vector<IconImage> icons, uint32_t windowId);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  // Called whenever Registered() may have changed, and when it turned out
  // that no watcher (or no bus) is there.
  void SetOnStateChange(std::function<void()> fn) { onChange_ = std::move(fn); }

  // Connects to the session bus and registers with the watcher once one
  // runs (again after every restart of the watcher).
  void Start();
  // A watcher accepted the item and still owns its name.
  bool Registered() const { return registered_; }
  // The well-known name the item owns on the bus ("" before connecting).
  const std::string& BusName() const { return busName_; }
  // Rebuilds the exported menu from the window's current items.
  void RefreshMenu();

 private:
  static void OnBus(GObject* source, GAsyncResult* result, gpointer self);
  static void OnWatcherAppeared(GDBusConnection*, const gchar*, const gchar* owner, gpointer self);
  static void OnWatcherVanished(GDBusConnection*, const gchar*, gpointer self);
  static void OnRegistered(GObject* source, GAsyncResult* result, gpointer self);
  static void OnClosed(GDBusConnection*, gboolean, GError*, gpointer self);
  static void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                           const gchar* method, GVariant* params, GDBusMethodInvocation* call,
                           gpointer self);
  static GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar* property, GError**, gpointer self);
  static void OnItemActivated(DbusmenuMenuitem* item, guint, gpointer self);
  static gboolean OnAboutToShow(DbusmenuMenuitem*, gpointer self);

  void Connected(GDBusConnection* bus);
  void Register();
  void SetRegistered(bool on);
  GVariant* Pixmaps() const;

  TrayHostDel& del_;
  std::vector<IconImage> icons_;
  uint32_t windowId_;
  std::function<void()> onChange_;
  GCancellable* cancel_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* introspection_ = nullptr;
  guint objectId_ = 0;
  guint nameId_ = 0;
  guint watchId_ = 0;
  gulong closedId_ = 0;
  DbusmenuServer* menu_ = nullptr;
  std::string busName_;
  std::string watcherOwner_;  // unique name of the watcher registered with
  bool registered_ = false;
  bool everRegistered_ = false;
};

}  // namespace vr
