// The desktop's side of the tray protocol, as small as a test needs: a
// status notifier watcher that records the items registering with it, and a
// host's calls to an item (properties, clicks, the exported menu). It runs on
// its own bus connection and GLib's default context, which the widget's loop
// runs, so every call is asynchronous and the test pumps the loop until the
// answer is there.
#pragma once
#include <gio/gio.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/WaitUntil.h"

namespace vr::test {

// Runs `pump` (one non-blocking pass of the widget's loop) until `done`; false
// after 10 s, a hang guard rather than a measurement.
inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done) {
  return WaitUntil(
      done,
      [&] {
        pump();
        if (!done()) usleep(2000);
      },
      std::chrono::seconds(10));
}

class SniTestWatcher {
 public:
  // Connects to the bus at `address` and takes the watcher's name.
  SniTestWatcher(const std::string& address, std::function<void()> pump) : pump_(std::move(pump)) {
    bus_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!bus_) return;
    g_dbus_connection_set_exit_on_close(bus_, FALSE);
    node_ = g_dbus_node_info_new_for_xml(R"(<node>
      <interface name="org.kde.StatusNotifierWatcher">
        <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
        <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
        <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
        <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
        <property name="ProtocolVersion" type="i" access="read"/>
      </interface></node>)",
                                         nullptr);
    static const GDBusInterfaceVTable vtable = {
        &SniTestWatcher::OnCall, &SniTestWatcher::OnGet, nullptr, {}};
    object_ = g_dbus_connection_register_object(
        bus_, "/StatusNotifierWatcher", node_->interfaces[0], &vtable, this, nullptr, nullptr);
    name_ = g_bus_own_name_on_connection(
        bus_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) {
          static_cast<SniTestWatcher*>(self)->owned_ = true;
        },
        nullptr, this, nullptr);
    (void)PumpUntil(pump_, [this] { return owned_; });
  }
  ~SniTestWatcher() {
    if (name_) g_bus_unown_name(name_);
    if (object_) g_dbus_connection_unregister_object(bus_, object_);
    if (bus_) {
      g_dbus_connection_close_sync(bus_, nullptr, nullptr);
      g_object_unref(bus_);
    }
    if (node_) g_dbus_node_info_unref(node_);
  }
  SniTestWatcher(const SniTestWatcher&) = delete;
  SniTestWatcher& operator=(const SniTestWatcher&) = delete;

  bool Ready() const { return owned_; }
  // The service names the items registered with, in order.
  const std::vector<std::string>& Items() const { return items_; }
  // The unique bus name each item called from.
  const std::vector<std::string>& Senders() const { return senders_; }

  // A method call of a host to `dest`; null (with `error` set) when it failed.
  GVariant* Call(const std::string& dest, const char* path, const char* interface,
                 const char* method, GVariant* args, std::string* error = nullptr) {
    struct Reply {
      GVariant* value = nullptr;
      std::string error;
      bool done = false;
    } reply;
    g_dbus_connection_call(
        bus_, dest.c_str(), path, interface, method, args, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* r = static_cast<Reply*>(data);
          GError* e = nullptr;
          r->value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &e);
          if (e) {
            r->error = e->message;
            g_error_free(e);
          }
          r->done = true;
        },
        &reply);
    (void)PumpUntil(pump_, [&] { return reply.done; });
    if (error) *error = reply.error;
    return reply.value;
  }
  // One property of the item at `dest` (unwrapped from its variant).
  GVariant* Property(const std::string& dest, const char* path, const char* interface,
                     const char* name) {
    GVariant* reply = Call(dest, path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", interface, name));
    if (!reply) return nullptr;
    GVariant* boxed = nullptr;
    g_variant_get(reply, "(v)", &boxed);
    g_variant_unref(reply);
    return boxed;
  }

 private:
  static void OnCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                     const gchar* method, GVariant* params, GDBusMethodInvocation* call,
                     gpointer self) {
    auto* watcher = static_cast<SniTestWatcher*>(self);
    if (std::string(method) == "RegisterStatusNotifierItem") {
      const gchar* service = nullptr;
      g_variant_get(params, "(&s)", &service);
      watcher->items_.push_back(service);
      watcher->senders_.push_back(sender);
    }
    g_dbus_method_invocation_return_value(call, nullptr);
  }
  static GVariant* OnGet(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                         const gchar* property, GError**, gpointer self) {
    auto* watcher = static_cast<SniTestWatcher*>(self);
    const std::string name = property;
    if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
    if (name == "ProtocolVersion") return g_variant_new_int32(0);
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    for (const std::string& item : watcher->items_)
      g_variant_builder_add(&items, "s", item.c_str());
    return g_variant_builder_end(&items);
  }

  std::function<void()> pump_;
  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  guint object_ = 0;
  guint name_ = 0;
  bool owned_ = false;
  std::vector<std::string> items_;
  std::vector<std::string> senders_;
};

}  // namespace vr::test
