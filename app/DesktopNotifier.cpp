#include "app/DesktopNotifier.h"

#include <cstring>

#include "app/TrayIcon.h"

namespace vr {

namespace {

// A server that does not answer within this time (one being started by the
// bus included) gets no notification; the reminder window is there anyway.
constexpr int kCallTimeoutMs = 20000;

bool HasCapability(GVariant* reply, const char* capability) {
  GVariantIter* list = nullptr;
  g_variant_get(reply, "(as)", &list);
  bool found = false;
  const gchar* each = nullptr;
  while (g_variant_iter_next(list, "&s", &each)) {
    if (std::strcmp(each, capability) == 0) found = true;
  }
  g_variant_iter_free(list);
  return found;
}

}  // namespace

// One notification on its way: it asks for the bus, then for the server's
// capabilities (so that the body is escaped only for servers that read
// markup), then sends it. Each step's callback owns it.
struct DesktopNotifier::Message {
  DesktopNotifier* owner;
  std::weak_ptr<int> alive;
  std::string summary;
  std::string body;
  GCancellable* cancel;
  GDBusConnection* bus = nullptr;

  Message(DesktopNotifier* o, std::string s, std::string b)
      : owner(o),
        alive(o->alive_),
        summary(std::move(s)),
        body(std::move(b)),
        cancel(G_CANCELLABLE(g_object_ref(o->cancel_))) {}
  ~Message() {
    if (bus) g_object_unref(bus);
    g_object_unref(cancel);
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
};

DesktopNotifier::DesktopNotifier()
    : cancel_(g_cancellable_new()), alive_(std::make_shared<int>(0)) {}

DesktopNotifier::~DesktopNotifier() {
  alive_.reset();
  g_cancellable_cancel(cancel_);
  g_object_unref(cancel_);
}

void DesktopNotifier::Send(const std::string& summary, const std::string& body) {
  // Without a session bus GLib would try to start one of its own.
  if (!SessionBusAvailable()) return;
  ++pending_;
  // No cancellable here: the session connection is shared, and cancelling
  // its set-up would fail it for every other user waiting on it too.
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, &DesktopNotifier::OnBus, new Message(this, summary, body));
}

void DesktopNotifier::Finish(std::unique_ptr<Message> message) {
  if (!message->alive.expired()) --message->owner->pending_;
}

void DesktopNotifier::OnBus(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Message> message(static_cast<Message*>(data));
  GError* error = nullptr;
  message->bus = g_bus_get_finish(result, &error);
  if (!message->bus) {
    g_error_free(error);
    Finish(std::move(message));
    return;
  }
  // The shared session connection would end the process when the bus goes
  // away; the widget outlives its desktop's bus.
  g_dbus_connection_set_exit_on_close(message->bus, FALSE);
  if (message->alive.expired()) return;  // the notifier is gone
  // Servers the bus starts on demand (several desktops' daemons) are
  // started by this first call.
  GDBusConnection* bus = message->bus;
  GCancellable* cancel = message->cancel;
  g_dbus_connection_call(bus, kService, kPath, kInterface, "GetCapabilities", nullptr,
                         G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancel,
                         &DesktopNotifier::OnCapabilities, message.release());
}

void DesktopNotifier::OnCapabilities(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Message> message(static_cast<Message*>(data));
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(message->bus, result, &error);
  if (!reply) {
    // No server owns the name (nor can the bus start one), it failed, or
    // the notifier is gone.
    g_error_free(error);
    Finish(std::move(message));
    return;
  }
  const bool markup = HasCapability(reply, "body-markup");
  g_variant_unref(reply);
  if (message->alive.expired()) return;

  std::string body = message->body;
  if (markup) {
    gchar* escaped = g_markup_escape_text(body.c_str(), -1);
    body = escaped;
    g_free(escaped);
  }
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(kDesktopEntry));
  g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(1));  // normal
  GDBusConnection* bus = message->bus;
  GCancellable* cancel = message->cancel;
  // replaces_id 0 (a new notification), expire_timeout -1 (the server's own).
  GVariant* args = g_variant_new("(susssasa{sv}i)", kAppName, 0u, kIconName,
                                 message->summary.c_str(), body.c_str(), &actions, &hints, -1);
  g_dbus_connection_call(bus, kService, kPath, kInterface, "Notify", args, G_VARIANT_TYPE("(u)"),
                         G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, cancel,
                         &DesktopNotifier::OnNotified, message.release());
}

void DesktopNotifier::OnNotified(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Message> message(static_cast<Message*>(data));
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(message->bus, result, &error);
  if (reply) {
    g_variant_unref(reply);
  } else {
    g_error_free(error);  // refused: nothing more to try
  }
  Finish(std::move(message));
}

}  // namespace vr
