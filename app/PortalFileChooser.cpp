#include "app/PortalFileChooser.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "app/TrayIcon.h"
#include "platform/NativeWindow.h"
#include "platform/WindowLoop.h"
#include "platform/WindowSystem.h"
#include "ui/host/UIWindowImp.h"

namespace vr {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// One request's state. Shared with the bus callbacks, which may still arrive
// after the nested loop gave up (the program is quitting).
struct Request {
  bool done = false;
  bool waiting = true;  // the nested loop runs while true
  PortalChoice choice;
  bool save = false;  // a file to be written: it need not exist yet
  GDBusConnection* bus = nullptr;
  guint subscription = 0;
  std::string handle;  // the request object the answer comes from

  ~Request() {
    if (bus) {
      if (subscription) g_dbus_connection_signal_unsubscribe(bus, subscription);
      g_object_unref(bus);
    }
  }
  void Finish(PortalChoice::Outcome outcome, std::string path = {}) {
    if (done) return;
    done = true;
    waiting = false;
    choice.outcome = outcome;
    choice.path = std::move(path);
  }
};

using RequestRef = std::shared_ptr<Request>;

// A heap copy of the shared state for a GLib callback's user data.
gpointer Box(const RequestRef& request) { return new RequestRef(request); }
RequestRef Unbox(gpointer data) {
  std::unique_ptr<RequestRef> box(static_cast<RequestRef*>(data));
  return *box;
}

// The local file a "file://" URI names, when it exists (or, for saving, may be made).
std::string UsableLocalFile(const char* uri, bool save) {
  gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
  if (!path) return {};
  std::string result = path;
  g_free(path);
  return UsableFile(result, save) ? result : std::string();
}

void OnResponse(GDBusConnection*, const gchar*, const gchar* objectPath, const gchar*, const gchar*,
                GVariant* params, gpointer data) {
  Request* request = static_cast<RequestRef*>(data)->get();
  if (request->handle != objectPath) return;
  guint32 response = 2;
  GVariant* results = nullptr;
  g_variant_get(params, "(u@a{sv})", &response, &results);
  // 0 chosen, 1 cancelled by the user, 2 ended otherwise.
  if (response == 1) {
    request->Finish(PortalChoice::Outcome::kCancelled);
  } else if (response == 0) {
    const gchar** uris = nullptr;
    std::string path;
    if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0])
      path = UsableLocalFile(uris[0], request->save);
    g_free(uris);
    // A choice that is no local file (a remote location) counts as none.
    request->Finish(
        path.empty() ? PortalChoice::Outcome::kCancelled : PortalChoice::Outcome::kChosen, path);
  } else {
    request->Finish(PortalChoice::Outcome::kUnavailable);
  }
  g_variant_unref(results);
}

// Listens for the answer on `handle`; the subscription holds a share of the
// request until it is dropped.
void Subscribe(const RequestRef& request, const std::string& handle) {
  if (request->subscription)
    g_dbus_connection_signal_unsubscribe(request->bus, request->subscription);
  request->handle = handle;
  request->subscription = g_dbus_connection_signal_subscribe(
      request->bus, nullptr, "org.freedesktop.portal.Request", "Response", handle.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, &OnResponse, Box(request),
      [](gpointer data) { delete static_cast<RequestRef*>(data); });
}

GVariant* Filters(const std::vector<FileFilter>& filters) {
  GVariantBuilder list;
  g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa(us))"));
  for (const FileFilter& f : filters) {
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    g_variant_builder_add(&patterns, "(us)", 0u, f.pattern.c_str());  // 0: a glob pattern
    g_variant_builder_add(&list, "(s@a(us))", f.name.c_str(), g_variant_builder_end(&patterns));
  }
  return g_variant_builder_end(&list);
}

// The request object's path the portal will use for `token`: the sender's
// unique name without its colon, dots made underscores.
std::string PredictedHandle(GDBusConnection* bus, const std::string& token) {
  std::string sender = g_dbus_connection_get_unique_name(bus);
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

void OnOpened(GObject* source, GAsyncResult* result, gpointer data) {
  RequestRef request = Unbox(data);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (!reply) {
    // No portal service, or one without a file chooser.
    g_error_free(error);
    request->Finish(PortalChoice::Outcome::kUnavailable);
    return;
  }
  const gchar* handle = nullptr;
  g_variant_get(reply, "(&o)", &handle);
  // Older portals choose the path themselves.
  if (request->handle != handle) Subscribe(request, handle);
  g_variant_unref(reply);
}

struct OpenArgs {
  RequestRef request;
  std::string parent;
  std::string title;
  std::vector<FileFilter> filters;
  std::string currentName;
};

void OnBus(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<OpenArgs> args(static_cast<OpenArgs*>(data));
  const RequestRef& request = args->request;
  GError* error = nullptr;
  request->bus = g_bus_get_finish(result, &error);
  if (!request->bus) {
    g_error_free(error);
    request->Finish(PortalChoice::Outcome::kUnavailable);
    return;
  }
  if (request->done) return;  // the loop gave up meanwhile
  g_dbus_connection_set_exit_on_close(request->bus, FALSE);
  static int serial = 0;
  const std::string token = "veskorili" + std::to_string(++serial);
  // Subscribed before asking, so that a quick answer is not missed.
  Subscribe(request, PredictedHandle(request->bus, token));
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
  if (request->save) {
    if (!args->currentName.empty())
      g_variant_builder_add(&options, "{sv}", "current_name",
                            g_variant_new_string(args->currentName.c_str()));
  } else {
    g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
  }
  if (!args->filters.empty()) {
    g_variant_builder_add(&options, "{sv}", "filters", Filters(args->filters));
  }
  g_dbus_connection_call(
      request->bus, kPortal, kPortalPath, "org.freedesktop.portal.FileChooser",
      request->save ? "SaveFile" : "OpenFile",
      g_variant_new("(ssa{sv})", args->parent.c_str(), args->title.c_str(), &options),
      G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, G_MAXINT, nullptr, &OnOpened, Box(request));
}

}  // namespace

PortalChoice ChooseFileThroughPortal(UIWindowImp& owner, const std::string& title,
                                     const std::vector<FileFilter>& filters, bool save,
                                     const std::string& currentName) {
  // Without a bus of the session, GLib would try to start one.
  if (!SessionBusAvailable()) return {};
  auto request = std::make_shared<Request>();
  request->save = save;
  char parent[32] = "";
  if (const NativeWindow* native = owner.Native())
    std::snprintf(parent, sizeof parent, "x11:%llx", static_cast<unsigned long long>(native->Id()));
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, &OnBus,
            new OpenArgs{request, parent, title, filters, currentName});

  WindowLoop& loop = owner.System().Loop();
  std::weak_ptr<int> ownerAlive = owner.AliveToken();
  const bool ownerTookInput = owner.InputEnabled();
  owner.EnableInput(false);
  // Ends when the answer is there; also when the program is told to quit.
  loop.RunWhile(request->waiting);
  if (!ownerAlive.expired()) owner.EnableInput(ownerTookInput);
  if (!request->done) request->Finish(PortalChoice::Outcome::kCancelled);
  return request->choice;
}

}  // namespace vr
