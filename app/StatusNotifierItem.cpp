/*
 * Publishes the tray item on the session bus and hands the host's requests to `del_`. Start asks
 * for the bus asynchronously; Connected registers the item object, takes a per-process well-known
 * name, exports the dbusmenu tree and watches for the watcher. Each time the watcher appears,
 * Register asks it to list the item, and SetRegistered turns the reply, a vanished watcher or a
 * closed connection into `onChange_` calls and a restart notice. The static callbacks receive
 * property reads and method calls and pass them on as calls to `del_`. The shared cancellable ties
 * every pending reply to the object's lifetime, so the destructor cancels it before releasing
 * anything.
 */
#include "app/StatusNotifierItem.h"

#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include "app/VeskoRiliWnd.h"

namespace vr {
namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kId = "veskorili";
constexpr const char* kIconName = "veskorili";
// Separators carry ids above every command id of the menu document.
constexpr int kSeparatorIds = 1000;

// Connected registers the object with this document's first and only interface, so these property
// and method names are the ones OnGetProperty and OnMethodCall compare against.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="u" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// True only for the cancellation error, which every pending reply gets once the destructor has
// cancelled `cancel_`; callers must then leave `self` untouched. A null error gives false.
bool Cancelled(const GError* error) {
  return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

}  // namespace

// The cancellable is made here, before Start, so that every asynchronous call can be tied to it;
// nothing touches the bus until Start.
StatusNotifierItem::StatusNotifierItem(TrayHostDel& del, std::vector<IconImage> icons,
                                       uint32_t windowId)
    : del_(del), icons_(std::move(icons)), windowId_(windowId), cancel_(g_cancellable_new()) {}

StatusNotifierItem::~StatusNotifierItem() {
  // Replies still on their way find the cancellable cancelled and leave
  // `this` alone.
  g_cancellable_cancel(cancel_);
  g_object_unref(cancel_);
  if (watchId_) g_bus_unwatch_name(watchId_);
  if (nameId_) g_bus_unown_name(nameId_);
  if (menu_) g_object_unref(menu_);
  if (bus_) {
    // The object is unregistered and the closed handler disconnected while the connection is still
    // held; only then is the reference taken in Connected dropped.
    if (objectId_) g_dbus_connection_unregister_object(bus_, objectId_);
    if (closedId_) g_signal_handler_disconnect(bus_, closedId_);
    g_object_unref(bus_);
  }
  if (introspection_) g_dbus_node_info_unref(introspection_);
}

// Returns at once once connected; otherwise the result arrives later in OnBus, on the default main
// context.
void StatusNotifierItem::Start() {
  if (bus_) return;
  g_bus_get(G_BUS_TYPE_SESSION, cancel_, &StatusNotifierItem::OnBus, this);
}

// A failed g_bus_get is reported through `onChange_` unless the failure was the cancellation, in
// which case the item may already be destroyed and is left alone.
void StatusNotifierItem::OnBus(GObject*, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {
    // No session bus: the tray's other paths (or the retry) carry on.
    const bool cancelled = Cancelled(error);
    g_error_free(error);
    auto* item = static_cast<StatusNotifierItem*>(self);
    if (!cancelled && item->onChange_) item->onChange_();
    return;
  }
  // (Once the item is gone its cancellable turned the answer into an error.)
  static_cast<StatusNotifierItem*>(self)->Connected(bus);
}

// Keeps the connection reference from g_bus_get_finish. `busName_` and the menu are ready before
// the watch begins, because the appeared callback registers `busName_` and hosts may then read the
// menu.
void StatusNotifierItem::Connected(GDBusConnection* bus) {
  bus_ = bus;
  // The shared session connection ends the process when the bus goes away;
  // a widget outlives its desktop's bus.
  g_dbus_connection_set_exit_on_close(bus_, FALSE);
  closedId_ = g_signal_connect(bus_, "closed", G_CALLBACK(&StatusNotifierItem::OnClosed), this);

  introspection_ = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable = {
      &StatusNotifierItem::OnMethodCall, &StatusNotifierItem::OnGetProperty, nullptr, {}};
  objectId_ = g_dbus_connection_register_object(bus_, kItemPath, introspection_->interfaces[0],
                                                &vtable, this, nullptr, nullptr);
  // Example: process 4321 owns org.kde.StatusNotifierItem-4321-1; the pid keeps two running
  // processes from asking for the same name.
  busName_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  // No name callbacks are given, so acquiring or losing the name is not observed here.
  nameId_ = g_bus_own_name_on_connection(bus_, busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                         nullptr, nullptr, nullptr, nullptr);
  menu_ = dbusmenu_server_new(kMenuPath);
  // RefreshMenu did nothing while `menu_` was null, so the menu is filled here for the first time.
  RefreshMenu();
  // The appeared callback runs for a watcher already present and again after each restart; the
  // vanished one also runs when none is there at the start.
  watchId_ = g_bus_watch_name_on_connection(bus_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                            &StatusNotifierItem::OnWatcherAppeared,
                                            &StatusNotifierItem::OnWatcherVanished, this, nullptr);
}

// A closed connection counts as a lost registration; nothing reconnects here, and the tray learns
// of it through `onChange_`.
void StatusNotifierItem::OnClosed(GDBusConnection*, gboolean, GError*, gpointer self) {
  static_cast<StatusNotifierItem*>(self)->SetRegistered(false);
}

// Keeps the watcher's unique name so that the registration call goes to that exact owner.
void StatusNotifierItem::OnWatcherAppeared(GDBusConnection*, const gchar*, const gchar* owner,
                                           gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  item->watcherOwner_ = owner;
  item->Register();
}

// SetRegistered(false) reports only a change. When the item was not registered, as with no watcher
// from the start, `onChange_` is called here instead so the tray still hears of it.
void StatusNotifierItem::OnWatcherVanished(GDBusConnection*, const gchar*, gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  item->watcherOwner_.clear();
  const bool was = item->registered_;
  item->SetRegistered(false);
  // Also told when there was no watcher from the start: the tray falls back.
  if (!was && item->onChange_) item->onChange_();
}

// Asks the watcher to list the item by its well-known name; the call is tied to `cancel_`, and the
// reply comes to OnRegistered.
void StatusNotifierItem::Register() {
  g_dbus_connection_call(bus_, watcherOwner_.c_str(), "/StatusNotifierWatcher", kWatcherName,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", busName_.c_str()),
                         nullptr, G_DBUS_CALL_FLAGS_NONE, -1, cancel_,
                         &StatusNotifierItem::OnRegistered, this);
}

// Any reply means accepted and any error means refused, except cancellation, which leaves the
// possibly destroyed item alone. The reply pointer is only compared with null after its unref.
void StatusNotifierItem::OnRegistered(GObject* source, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply) g_variant_unref(reply);
  const bool cancelled = Cancelled(error);
  if (error) g_error_free(error);
  if (cancelled) return;
  static_cast<StatusNotifierItem*>(self)->SetRegistered(reply != nullptr);
}

// Example: the first acceptance gives again false and changed true, so only `onChange_` runs. The
// watcher vanishing gives a change to false. When the watcher is back and accepts, again is true,
// so `onChange_` runs and then OnTrayHostRestarted.
void StatusNotifierItem::SetRegistered(bool on) {
  const bool again = on && everRegistered_;
  everRegistered_ = everRegistered_ || on;
  const bool changed = on != registered_;
  registered_ = on;
  if (changed && onChange_) onChange_();
  if (again) del_.OnTrayHostRestarted();
}

// Builds one (width, height, bytes) entry per icon, splitting each 32-bit pixel high byte first:
// 0xFF102030 becomes FF 10 20 30. The fixed array copies the bytes, so the local vector may go.
// The floating result is consumed by GDBus or by the ToolTip's @ argument.
GVariant* StatusNotifierItem::Pixmaps() const {
  GVariantBuilder pixmaps;
  g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
  for (const IconImage& icon : icons_) {
    // ARGB, each pixel in network byte order.
    std::vector<uint8_t> bytes;
    bytes.reserve(icon.pixels.size() * 4);
    for (uint32_t p : icon.pixels)
      for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(p >> shift));
    GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
    g_variant_builder_add(&pixmaps, "(ii@ay)", icon.width, icon.height, data);
  }
  return g_variant_builder_end(&pixmaps);
}

// Answers from constants and the item's fields; WindowId is 0 when no window was given. ToolTip
// reuses the icon name and pixmaps with the window title and an empty description.
GVariant* StatusNotifierItem::OnGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                            const gchar*, const gchar* property, GError**,
                                            gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  const std::string name = property;
  if (name == "Category") return g_variant_new_string("ApplicationStatus");
  if (name == "Id") return g_variant_new_string(kId);
  if (name == "Title") return g_variant_new_string(VeskoRiliWnd::kTitle);
  if (name == "Status") return g_variant_new_string("Active");
  if (name == "WindowId") return g_variant_new_uint32(item->windowId_);
  if (name == "IconName") return g_variant_new_string(kIconName);
  if (name == "IconPixmap") return item->Pixmaps();
  if (name == "OverlayIconName" || name == "AttentionIconName") return g_variant_new_string("");
  if (name == "ToolTip")
    return g_variant_new("(s@a(iiay)ss)", kIconName, item->Pixmaps(), VeskoRiliWnd::kTitle, "");
  if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (name == "Menu") return g_variant_new_object_path(kMenuPath);
  return nullptr;
}

void StatusNotifierItem::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar* method, GVariant* params,
                                      GDBusMethodInvocation* call, gpointer self) {
  auto* item = static_cast<StatusNotifierItem*>(self);
  const std::string name = method;
  // Answered first: the host is not kept waiting while a menu is open.
  g_dbus_method_invocation_return_value(call, nullptr);
  // Scroll, and any other method, gets the empty reply and nothing more.
  if (name == "Activate" || name == "SecondaryActivate") {
    item->del_.OnTrayActivate();
  } else if (name == "ContextMenu") {
    // ContextMenu carries the screen position where the host wants the menu; it is passed on
    // unchanged.
    gint x = 0, y = 0;
    g_variant_get(params, "(ii)", &x, &y);
    item->del_.OnTrayContextMenu(x, y);
  }
}

// Builds a whole new tree and replaces the server's root, so removed entries vanish. Command
// entries keep their own ids, which OnItemActivated passes straight to `del_`; separators count up
// from 1001. Example: A(5), separator, B(7), separator gives ids 5, 1001, 7, 1002.
void StatusNotifierItem::RefreshMenu() {
  if (!menu_) return;
  DbusmenuMenuitem* root = dbusmenu_menuitem_new_with_id(0);
  g_signal_connect(root, DBUSMENU_MENUITEM_SIGNAL_ABOUT_TO_SHOW,
                   G_CALLBACK(&StatusNotifierItem::OnAboutToShow), this);
  int separators = kSeparatorIds;
  for (const TrayMenuEntry& entry : del_.TrayMenuEntries()) {
    DbusmenuMenuitem* child =
        dbusmenu_menuitem_new_with_id(entry.separator ? ++separators : entry.id);
    if (entry.separator) {
      dbusmenu_menuitem_property_set(child, DBUSMENU_MENUITEM_PROP_TYPE, "separator");
    } else {
      dbusmenu_menuitem_property_set(child, DBUSMENU_MENUITEM_PROP_LABEL, entry.text.c_str());
      dbusmenu_menuitem_property_set_bool(child, DBUSMENU_MENUITEM_PROP_ENABLED, entry.enabled);
      g_signal_connect(child, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                       G_CALLBACK(&StatusNotifierItem::OnItemActivated), this);
    }
    dbusmenu_menuitem_child_append(root, child);
    // After the append the parent holds its own reference, so the local one is dropped; the same
    // goes for root after set_root.
    g_object_unref(child);
  }
  dbusmenu_server_set_root(menu_, root);
  g_object_unref(root);
}

void StatusNotifierItem::OnItemActivated(DbusmenuMenuitem* item, guint, gpointer self) {
  static_cast<StatusNotifierItem*>(self)->del_.OnTrayMenuCommand(dbusmenu_menuitem_get_id(item));
}

gboolean StatusNotifierItem::OnAboutToShow(DbusmenuMenuitem* root, gpointer self) {
  // Enabled states follow the settings; the host asks before it draws.
  auto* item = static_cast<StatusNotifierItem*>(self);
  for (const TrayMenuEntry& entry : item->del_.TrayMenuEntries()) {
    if (entry.separator) continue;
    // Looked up by id in the tree last built; an entry added since that RefreshMenu has no item
    // and is skipped until the next rebuild.
    if (DbusmenuMenuitem* child = dbusmenu_menuitem_find_id(root, entry.id))
      dbusmenu_menuitem_property_set_bool(child, DBUSMENU_MENUITEM_PROP_ENABLED, entry.enabled);
  }
  return FALSE;  // the layout itself did not change
}

}  // namespace vr
