// The desktop's file-chooser portal as a test plays it: a service on the
// test's private bus that owns the portal's name, records each OpenFile
// request and answers it with a scripted response on the request object, as
// xdg-desktop-portal does. It runs on GLib's default context, which the
// widget's loop runs.
#pragma once
#include <gio/gio.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/app/SniTestWatcher.h"

namespace vr::test {

// Construction connects to the bus, registers the object, requests the name and then pumps the
// caller's loop until the name-acquired callback sets owned_. The result of that wait is
// discarded, so Ready is the way to find out whether the name was won. Copying is deleted because
// the registered object and the name callback both hold `this`.
class PortalTestService {
 public:
  // One OpenFile call as received. Each filter is flattened into one (name, glob) entry per glob,
  // so a filter with two patterns gives two entries. handle is the request object path that the
  // reply named.
  struct Request {
    std::string parent;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // name, glob
    std::string handle;
  };

  // `response`: 0 chosen (`uri` given back), 1 cancelled, 2 failed.
  PortalTestService(const std::string& address, std::function<void()> pump, guint32 response,
                    std::string uri)
      : response_(response), uri_(std::move(uri)) {
    // An authenticated message-bus connection to the given address. If it fails, bus_ stays null
    // and the constructor returns at once, so nothing is registered and Ready stays false.
    bus_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!bus_) return;
    // Keeps the process running when this connection closes, as it does in the destructor.
    g_dbus_connection_set_exit_on_close(bus_, FALSE);
    // Introspection data for the one method this service answers: OpenFile takes parent and title
    // strings plus an options dictionary, and returns an object path.
    node_ = g_dbus_node_info_new_for_xml(R"xml(<node>
      <interface name="org.freedesktop.portal.FileChooser">
        <method name="OpenFile">
          <arg type="s" direction="in"/><arg type="s" direction="in"/>
          <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
        </method>
      </interface></node>)xml",
                                         nullptr);
    // Only method calls are handled. The table is static, so it stays valid for as long as the
    // registration exists.
    static const GDBusInterfaceVTable vtable = {&PortalTestService::OnCall, nullptr, nullptr, {}};
    // Serves the interface at the portal's object path, passing this instance as user data to
    // OnCall.
    object_ =
        g_dbus_connection_register_object(bus_, "/org/freedesktop/portal/desktop",
                                          node_->interfaces[0], &vtable, this, nullptr, nullptr);
    // The acquired callback only sets owned_, and the wait below polls that flag. No lost-name
    // handler is given, so owned_ stays false if the name is refused.
    name_ = g_bus_own_name_on_connection(
        bus_, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) {
          static_cast<PortalTestService*>(self)->owned_ = true;
        },
        nullptr, this, nullptr);
    (void)PumpUntil(pump, [this] { return owned_; });
  }
  // Undoes setup in reverse order: the name, then the object, then the connection (closed and
  // released), then the parsed node. Each step is skipped if its setup never happened.
  ~PortalTestService() {
    if (name_) g_bus_unown_name(name_);
    if (object_) g_dbus_connection_unregister_object(bus_, object_);
    if (bus_) {
      g_dbus_connection_close_sync(bus_, nullptr, nullptr);
      g_object_unref(bus_);
    }
    if (node_) g_dbus_node_info_unref(node_);
  }
  PortalTestService(const PortalTestService&) = delete;
  PortalTestService& operator=(const PortalTestService&) = delete;

  bool Ready() const { return owned_; }
  const std::vector<Request>& Requests() const { return requests_; }

 private:
  // Records the request, replies with the request object path, then emits Response on that path to
  // the caller with the scripted code. Only code 0 adds a one-element uris array. The reply goes
  // out before the signal, so the caller learns the path first.
  static void OnCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*,
                     const gchar*, GVariant* params, GDBusMethodInvocation* call, gpointer self) {
    auto* service = static_cast<PortalTestService*>(self);
    Request request;
    const gchar* parent = nullptr;
    const gchar* title = nullptr;
    GVariant* options = nullptr;
    // The &s strings are borrowed from params, so they are copied into request straight away.
    // options comes back as a new reference and is released further down.
    g_variant_get(params, "(&s&s@a{sv})", &parent, &title, &options);
    request.parent = parent;
    request.title = title;
    // Used as the token when the caller sends no handle_token.
    const gchar* token = "t";
    g_variant_lookup(options, "handle_token", "&s", &token);
    GVariant* filters = g_variant_lookup_value(options, "filters", G_VARIANT_TYPE("a(sa(us))"));
    if (filters) {
      GVariantIter it;
      g_variant_iter_init(&it, filters);
      const gchar* name = nullptr;
      GVariantIter* patterns = nullptr;
      // Each filter is (name, [(kind, glob)]). The kind is read but not kept; each glob becomes
      // its own entry under the filter's name.
      while (g_variant_iter_next(&it, "(&sa(us))", &name, &patterns)) {
        guint32 kind = 0;
        const gchar* glob = nullptr;
        while (g_variant_iter_next(patterns, "(u&s)", &kind, &glob))
          request.filters.emplace_back(name, glob);
        g_variant_iter_free(patterns);
      }
      g_variant_unref(filters);
    }
    g_variant_unref(options);
    // The request object's path as the portal makes it from the caller's
    // unique name and token.
    std::string caller = sender + 1;
    for (char& c : caller)
      if (c == '.') c = '_';
    request.handle = "/org/freedesktop/portal/desktop/request/" + caller + "/" + token;
    service->requests_.push_back(request);
    g_dbus_method_invocation_return_value(call, g_variant_new("(o)", request.handle.c_str()));
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    if (service->response_ == 0) {
      // The strv length of 1 takes only the one chosen uri.
      const gchar* uris[] = {service->uri_.c_str(), nullptr};
      g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
    }
    g_dbus_connection_emit_signal(bus, sender, request.handle.c_str(),
                                  "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", service->response_, &results), nullptr);
  }

  guint32 response_;
  std::string uri_;
  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  guint object_ = 0;
  guint name_ = 0;
  bool owned_ = false;
  std::vector<Request> requests_;
};

}  // namespace vr::test
