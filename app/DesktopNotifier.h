#pragma once
#include <gio/gio.h>

#include <memory>
#include <string>

namespace vr {

// Desktop notifications through the desktop's notification server
// (org.freedesktop.Notifications on the session bus). Every step is
// asynchronous on GLib's default context, which the UI loop runs, so the
// caller never waits for the bus. Where there is no session bus or no server
// answers, a notification is dropped without a word: it only doubles what the
// program shows in its own windows.
class DesktopNotifier {
 public:
  static constexpr const char* kService = "org.freedesktop.Notifications";
  static constexpr const char* kPath = "/org/freedesktop/Notifications";
  static constexpr const char* kInterface = "org.freedesktop.Notifications";
  static constexpr const char* kAppName = "Vesko日历";
  static constexpr const char* kIconName = "veskorili";      // the icon theme's name
  static constexpr const char* kDesktopEntry = "veskorili";  // veskorili.desktop

  DesktopNotifier();
  // Requests still on their way are cancelled; their answers are ignored.
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // Asks the server to show `summary` over `body` (plain text; escaped for
  // servers that read markup). Returns at once.
  void Send(const std::string& summary, const std::string& body);

  // Notifications sent whose exchange with the bus has not ended yet
  // (shown, refused, or found no server).
  int Pending() const { return pending_; }

 private:
  struct Message;
  static void OnBus(GObject* source, GAsyncResult* result, gpointer data);
  static void OnCapabilities(GObject* source, GAsyncResult* result, gpointer data);
  static void OnNotified(GObject* source, GAsyncResult* result, gpointer data);
  static void Finish(std::unique_ptr<Message> message);

  GCancellable* cancel_ = nullptr;
  std::shared_ptr<int> alive_;  // answers after the notifier went see it expired
  int pending_ = 0;
};

}  // namespace vr
