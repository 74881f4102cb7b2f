// Desktop notifications against a notification server of the test's own on a
// private session bus: a GDBus service that owns the server's name, answers
// GetCapabilities as configured and records every Notify call. The service
// and the notifier share GLib's default context, which the test pumps, so a
// notifier that waited for the bus would never see its answer.
#include "app/DesktopNotifier.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GlobalSetting.h"
#include "app/ReminderAlerts.h"
#include "tests/app/SniTestWatcher.h"
#include "tests/support/CaseName.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

using test::PumpUntil;

// Runs every source of the default context that is ready, without blocking, and returns when none
// is.
void PumpGLib() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Serves org.freedesktop.Notifications at DesktopNotifier's path and name; Calls holds each Notify
// in the order it arrived.
class NotifyTestServer {
 public:
  struct Call {
    std::string appName;
    std::string icon;
    std::string summary;
    std::string body;
    // Empty when the call carried no desktop-entry hint.
    std::string desktopEntry;
  };

  NotifyTestServer(const std::string& address, std::vector<std::string> capabilities)
      : capabilities_(std::move(capabilities)) {
    bus_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    // Without a connection nothing is registered and Ready stays false, so StartServer's assertion
    // fails.
    if (!bus_) return;
    // Keeps the test process alive if the private bus goes away.
    g_dbus_connection_set_exit_on_close(bus_, FALSE);
    // Declares only the two methods the notifier uses, with Notify's full argument list.
    node_ = g_dbus_node_info_new_for_xml(R"xml(<node>
      <interface name="org.freedesktop.Notifications">
        <method name="GetCapabilities"><arg type="as" direction="out"/></method>
        <method name="Notify">
          <arg type="s" direction="in"/><arg type="u" direction="in"/>
          <arg type="s" direction="in"/><arg type="s" direction="in"/>
          <arg type="s" direction="in"/><arg type="as" direction="in"/>
          <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
          <arg type="u" direction="out"/>
        </method>
      </interface></node>)xml",
                                         nullptr);
    // Only method calls are handled; this object is the user data OnCall receives.
    static const GDBusInterfaceVTable vtable = {&NotifyTestServer::OnCall, nullptr, nullptr, {}};
    object_ = g_dbus_connection_register_object(bus_, DesktopNotifier::kPath, node_->interfaces[0],
                                                &vtable, this, nullptr, nullptr);
    // The name-acquired handler sets owned_; a name never acquired leaves Ready false once
    // PumpUntil stops waiting.
    name_ = g_bus_own_name_on_connection(
        bus_, DesktopNotifier::kService, G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) {
          static_cast<NotifyTestServer*>(self)->owned_ = true;
        },
        nullptr, this, nullptr);
    (void)PumpUntil(&PumpGLib, [this] { return owned_; });
  }
  // Releases in reverse order: the name, then the object, then the connection, and the interface
  // data last, after nothing uses it.
  ~NotifyTestServer() {
    if (name_) g_bus_unown_name(name_);
    if (object_) g_dbus_connection_unregister_object(bus_, object_);
    if (bus_) {
      g_dbus_connection_close_sync(bus_, nullptr, nullptr);
      g_object_unref(bus_);
    }
    if (node_) g_dbus_node_info_unref(node_);
  }
  // Copies are barred: the object's address is registered as callback data, and each GDBus handle
  // is owned once.
  NotifyTestServer(const NotifyTestServer&) = delete;
  NotifyTestServer& operator=(const NotifyTestServer&) = delete;

  bool Ready() const { return owned_; }
  const std::vector<Call>& Calls() const { return calls_; }

 private:
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant* params, GDBusMethodInvocation* call,
                     gpointer self) {
    auto* server = static_cast<NotifyTestServer*>(self);
    // Any other method is taken as Notify, the only other one declared.
    if (std::string(method) == "GetCapabilities") {
      GVariantBuilder list;
      g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
      for (const std::string& c : server->capabilities_)
        g_variant_builder_add(&list, "s", c.c_str());
      g_dbus_method_invocation_return_value(call, g_variant_new("(as)", &list));
      return;
    }
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    gint32 timeout = 0;
    GVariant* actions = nullptr;
    GVariant* hints = nullptr;
    // &s borrows strings from params, which Call copies at once; @ gives owned references to the
    // actions and hints, released below.
    g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                  &actions, &hints, &timeout);
    Call recorded{app, icon, summary, body, ""};
    const gchar* entry = nullptr;
    // Recorded only when the hint is present as a string.
    if (g_variant_lookup(hints, "desktop-entry", "&s", &entry)) recorded.desktopEntry = entry;
    g_variant_unref(actions);
    g_variant_unref(hints);
    server->calls_.push_back(recorded);
    // The reply id is the count of calls so far, so the first notification gets 1.
    g_dbus_method_invocation_return_value(
        call, g_variant_new("(u)", static_cast<guint32>(server->calls_.size())));
  }

  std::vector<std::string> capabilities_;
  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  guint object_ = 0;
  guint name_ = 0;
  bool owned_ = false;
  std::vector<Call> calls_;
};

class DesktopNotifierTest : public ::testing::Test {
 protected:
  // Each test gets its own bus; without dbus-daemon the test is marked skipped.
  void StartBus() {
    if (!bus_.Start(test::PrivateBus::Services::kNoServiceFiles))
      GTEST_SKIP() << "dbus-daemon is not installed";
  }
  // The default {"body"} is a server that shows plain text only.
  void StartServer(std::vector<std::string> capabilities = {"body"}) {
    server_ = std::make_unique<NotifyTestServer>(bus_.Address(), std::move(capabilities));
    ASSERT_TRUE(server_->Ready());
  }
  // True once the notifier has no request outstanding; false if PumpUntil stops waiting first.
  bool Settled(const DesktopNotifier& notifier) {
    return PumpUntil(&PumpGLib, [&] { return notifier.Pending() == 0; });
  }

  test::PrivateBus bus_;
  std::unique_ptr<NotifyTestServer> server_;
};

TEST_F(DesktopNotifierTest, ServerRunning_Send_OneNotifyWithSummaryBodyAndProgram) {
  StartBus();
  StartServer();
  DesktopNotifier notifier;
  notifier.Send("记事提醒", "九点半开会");
  // Send only asked: the server, on this very thread, cannot have answered.
  EXPECT_TRUE(server_->Calls().empty());
  // One request stays outstanding until the loop is pumped.
  EXPECT_EQ(notifier.Pending(), 1);
  ASSERT_TRUE(Settled(notifier));
  ASSERT_EQ(server_->Calls().size(), 1u);
  const NotifyTestServer::Call& call = server_->Calls()[0];
  EXPECT_EQ(call.summary, "记事提醒");
  EXPECT_EQ(call.body, "九点半开会");
  EXPECT_EQ(call.appName, "Vesko日历");
  EXPECT_EQ(call.icon, "veskorili");
  // The application name, icon and desktop-entry hint come from the notifier, not from Send's
  // arguments.
  EXPECT_EQ(call.desktopEntry, "veskorili");
}

struct BodyCase {
  const char* name;
  std::vector<std::string> capabilities;
  const char* text;
  const char* body;  // what the server receives
};

class DesktopNotifierBody : public DesktopNotifierTest,
                            public ::testing::WithParamInterface<BodyCase> {};

TEST_P(DesktopNotifierBody, TextWithMarkupCharacters_Send_BodyAsTheServerReadsIt) {
  const BodyCase& c = GetParam();
  StartBus();
  StartServer(c.capabilities);
  DesktopNotifier notifier;
  notifier.Send("记事提醒", c.text);
  ASSERT_TRUE(Settled(notifier));
  ASSERT_EQ(server_->Calls().size(), 1u);
  EXPECT_EQ(server_->Calls()[0].body, c.body);
}

// A plain-text server gets the text unchanged; a body-markup server gets <, > and & as entities,
// so the tags show as written, and the newline is kept.
INSTANTIATE_TEST_SUITE_P(
    Servers, DesktopNotifierBody,
    ::testing::Values(
        BodyCase{"plain_text_server", {"body"}, "a<b & c>d\n第二行", "a<b & c>d\n第二行"},
        BodyCase{"markup_server",
                 {"body", "body-markup"},
                 "a<b & c>d\n<i>第二行</i>",
                 "a&lt;b &amp; c&gt;d\n&lt;i&gt;第二行&lt;/i&gt;"}),
    test::ByName());

TEST_F(DesktopNotifierTest, BusWithoutServer_Send_SettlesWithNothingSent) {
  StartBus();
  DesktopNotifier notifier;
  notifier.Send("记事提醒", "没有人接收");
  // With no one owning the name, the request still ends and Pending falls back to 0.
  EXPECT_TRUE(Settled(notifier));
  // A server that starts afterwards is not sent the old notification.
  StartServer();
  notifier.Send("记事提醒", "第二条");
  ASSERT_TRUE(Settled(notifier));
  ASSERT_EQ(server_->Calls().size(), 1u);
  EXPECT_EQ(server_->Calls()[0].body, "第二条");
}

TEST_F(DesktopNotifierTest, NoSessionBus_Send_NothingStarted) {
  test::TempFolder runtime;  // without a bus socket
  // No bus address and a runtime folder without a socket leave the notifier no bus to reach.
  test::EnvGuard address("DBUS_SESSION_BUS_ADDRESS", nullptr);
  test::EnvGuard runtimeDir("XDG_RUNTIME_DIR", runtime.Path().c_str());
  DesktopNotifier notifier;
  notifier.Send("记事提醒", "无处可发");
  // Nothing was started, so Pending is 0 at once, without pumping.
  EXPECT_EQ(notifier.Pending(), 0);
}

TEST_F(DesktopNotifierTest, NotifierDestroyedWhileSending_LaterNotifierStillDelivers) {
  StartBus();
  StartServer();
  auto first = std::make_unique<DesktopNotifier>();
  first->Send("记事提醒", "被取消");
  // Destroyed with its request still outstanding.
  first.reset();
  DesktopNotifier second;
  second.Send("记事提醒", "送达");
  ASSERT_TRUE(Settled(second));
  // Drains whatever the first notifier left, so a late delivery of it would show as a second call.
  PumpGLib();
  ASSERT_EQ(server_->Calls().size(), 1u);
  EXPECT_EQ(server_->Calls()[0].body, "送达");
}

// --- The reminder: its window, and the notification per setting ---------------------------

class WindowLog : public ReminderPresenter {
 public:
  void ShowReminder(const ReminderContent& content) override { shown.push_back(content); }
  std::vector<ReminderContent> shown;
};

TEST_F(DesktopNotifierTest, NotifyOnThenOff_Reminders_WindowEachTimeNotificationOnlyWhenOn) {
  StartBus();
  StartServer();
  WindowLog windows;
  ReminderAlerts alerts(windows);
  GlobalSetting& settings = GetGlobalSetting();
  // The setting is read at each reminder, not when ReminderAlerts is made.
  settings.notify = false;
  alerts.ShowReminder({ReminderContent::kNote, "记事提醒", "关掉时", ""});
  settings.notify = true;
  alerts.ShowReminder({ReminderContent::kBirthday, "生日提醒", "1990/05/12 是 小林 的生日", ""});
  // Both went out in order on one connection: the first would be here by now.
  ASSERT_TRUE(Settled(alerts.Notifier()));
  ASSERT_EQ(windows.shown.size(), 2u);
  EXPECT_EQ(windows.shown[0].text, "关掉时");
  EXPECT_EQ(windows.shown[1].text, "1990/05/12 是 小林 的生日");
  // The window showed both reminders; only the one made with notify on reached the server.
  ASSERT_EQ(server_->Calls().size(), 1u);
  EXPECT_EQ(server_->Calls()[0].summary, "生日提醒");
  EXPECT_EQ(server_->Calls()[0].body, "1990/05/12 是 小林 的生日");
}

}  // namespace
}  // namespace vr
