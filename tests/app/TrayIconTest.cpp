// The tray icon on a private session bus, with a watcher and host of the
// test's own making on the other side.
#include "app/TrayIcon.h"

#include <gio/gio.h>

#include <memory>
#include <string>
#include <vector>

#include "app/StatusNotifierItem.h"
#include "net/NetSettings.h"
#include "platform/NativeWindow.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"
#include "tests/app/SniTestWatcher.h"
#include "tests/app/WidgetWindowTest.h"
#include "tests/support/PrivateBus.h"

namespace vr {
namespace {

using test::PumpUntil;
using test::SniTestWatcher;

// Each test runs against its own dbus-daemon with a test watcher registered on it. Tests are
// skipped, not failed, when the daemon cannot be started.
class TrayIconTest : public test::WidgetWindowTest {
 protected:
  void SetUp() override {
    WidgetWindowTest::SetUp();
    if (!bus_.Start()) GTEST_SKIP() << "dbus-daemon is not installed";
    watcher_ = std::make_unique<SniTestWatcher>(bus_.Address(), Pump());
    ASSERT_TRUE(watcher_->Ready());
  }
  void TearDown() override {
    // The watcher goes before the base teardown so that its bus connection is closed while the
    // window system it pumps still exists.
    watcher_.reset();
    WidgetWindowTest::TearDown();
  }

  std::function<void()> Pump() {
    return [this] { sys_.RunUntilIdle(); };
  }
  // Opens the widget and waits until its icon is registered.
  VeskoRiliWnd* OpenRegistered() {
    VeskoRiliWnd* w = Open("", Start::kCreateAndShow);
    // Registration takes two steps, the watcher seeing the item and the tray then reporting Added,
    // so each one is pumped for separately.
    EXPECT_TRUE(PumpUntil(Pump(), [&] { return !watcher_->Items().empty(); }));
    EXPECT_TRUE(PumpUntil(Pump(), [&] { return w->Tray()->Added(); }));
    return w;
  }
  // The newest registered name is used, and an empty string when none is registered, so calls made
  // after the watcher loses the item fail instead of crashing.
  std::string Item() const { return watcher_->Items().empty() ? "" : watcher_->Items().back(); }
  // The caller owns the returned value and must unref it. The result is null when the property
  // could not be read.
  GVariant* ItemProperty(const char* name) {
    return watcher_->Property(Item(), StatusNotifierItem::kItemPath, "org.kde.StatusNotifierItem",
                              name);
  }
  // ASSERT only returns from this helper, so callers go on after a failed call. The reply is
  // unreffed here because only its success matters.
  void CallItem(const char* method, GVariant* args) {
    std::string error;
    GVariant* reply = watcher_->Call(Item(), StatusNotifierItem::kItemPath,
                                     "org.kde.StatusNotifierItem", method, args, &error);
    ASSERT_TRUE(reply) << method << ": " << error;
    g_variant_unref(reply);
  }

  test::PrivateBus bus_;
  std::unique_ptr<SniTestWatcher> watcher_;
};

TEST_F(TrayIconTest, WatcherRunning_Show_ItemRegistersWithItsProperties) {
  VeskoRiliWnd* w = OpenRegistered();
  ASSERT_EQ(watcher_->Items().size(), 1u);
  // rfind with start position 0 only matches at the front, so this checks that the bus name starts
  // with the prefix.
  EXPECT_EQ(Item().rfind("org.kde.StatusNotifierItem-", 0), 0u) << Item();

  const struct {
    const char* name;
    std::string text;
  } strings[] = {{"Id", "veskorili"},
                 {"Title", "Vesko日历"},
                 {"IconName", "veskorili"},
                 {"Status", "Active"},
                 {"Category", "ApplicationStatus"}};
  for (const auto& want : strings) {
    GVariant* value = ItemProperty(want.name);
    ASSERT_TRUE(value) << want.name;
    EXPECT_EQ(g_variant_get_string(value, nullptr), want.text) << want.name;
    g_variant_unref(value);
  }

  GVariant* menu = ItemProperty("Menu");
  ASSERT_TRUE(menu);
  EXPECT_STREQ(g_variant_get_string(menu, nullptr), "/MenuBar");
  g_variant_unref(menu);

  GVariant* window = ItemProperty("WindowId");
  ASSERT_TRUE(window);
  // WindowId carries the native window id truncated to 32 bits.
  EXPECT_EQ(g_variant_get_uint32(window), static_cast<uint32_t>(w->Native()->Id()));
  g_variant_unref(window);

  // The pixmaps: 16, 32 and 48 pixels square, 4 bytes a pixel, opaque in the
  // middle (ARGB with alpha first).
  GVariant* pixmaps = ItemProperty("IconPixmap");
  ASSERT_TRUE(pixmaps);
  std::vector<int> sizes;
  GVariantIter iter;
  g_variant_iter_init(&iter, pixmaps);
  gint width = 0, height = 0;
  GVariant* bytes = nullptr;
  while (g_variant_iter_next(&iter, "(ii@ay)", &width, &height, &bytes)) {
    gsize n = 0;
    // The length is the byte count of the array. For 16 px it must be 16 × 16 × 4 = 1024.
    const auto* data = static_cast<const uint8_t*>(g_variant_get_fixed_array(bytes, &n, 1));
    EXPECT_EQ(n, static_cast<gsize>(width) * height * 4);
    // Byte offset of the centre pixel's first byte, its alpha. For 16 px this is (8 × 16 + 8) × 4
    // = 544. The n > middle guard keeps a short array from being read past its end.
    const size_t middle = (static_cast<size_t>(height / 2) * width + width / 2) * 4;
    if (n > middle) {
      EXPECT_GT(data[middle], 0) << width << " px: transparent in the middle";
    }
    sizes.push_back(width);
    EXPECT_EQ(width, height);
    g_variant_unref(bytes);
  }
  g_variant_unref(pixmaps);
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));

  GVariant* tip = ItemProperty("ToolTip");
  ASSERT_TRUE(tip);
  const gchar* title = nullptr;
  // Child 2 of the tooltip structure is its title string. "&s" borrows it from the variant, so it
  // is compared before the unref.
  g_variant_get_child(tip, 2, "&s", &title);
  EXPECT_STREQ(title, "Vesko日历");
  g_variant_unref(tip);
}

TEST_F(TrayIconTest, HiddenWindow_ActivateOrSecondaryActivate_ShowsIt) {
  VeskoRiliWnd* w = OpenRegistered();
  for (const char* method : {"Activate", "SecondaryActivate"}) {
    // Command 6 hides the window first on each pass, so the activation has something to show.
    w->RunMenuCommand(6);  // 隐藏窗口
    sys_.RunUntilIdle();
    ASSERT_FALSE(w->Native()->IsVisible());
    CallItem(method, g_variant_new("(ii)", 10, 10));
    EXPECT_TRUE(PumpUntil(Pump(), [&] { return w->Native()->IsVisible(); })) << method;
  }
}

TEST_F(TrayIconTest, ContextMenu_AtAPoint_OpensTheMainMenuThereAndRunsTheChoice) {
  VeskoRiliWnd* w = OpenRegistered();
  ASSERT_TRUE(w->Native()->IsVisible());
  // The menu's first item ("隐藏窗口") lies 10 to 34 pixels below its top.
  const WinPoint firstItem{100 + 40, 100 + 22};
  ASSERT_EQ(sys_.WindowAt(firstItem), 0u);
  uint64_t menuWindow = 0;
  // The hook runs on each idle pass. It clicks only once, on the pass that first finds a window at
  // the point, and menuWindow then records which window that was.
  sys_.SetIdleHook([&] {
    if (menuWindow) return false;
    menuWindow = sys_.WindowAt(firstItem);
    if (menuWindow) sys_.Click(firstItem);
    return menuWindow != 0;
  });
  CallItem("ContextMenu", g_variant_new("(ii)", 100, 100));
  // The menu opens only after kMenuDelay on the test clock, so the clock is moved forward instead
  // of waiting.
  sys_.AdvanceClock(TrayIcon::kMenuDelay);
  EXPECT_TRUE(PumpUntil(Pump(), [&] { return !w->Native()->IsVisible(); }));
  EXPECT_NE(menuWindow, 0u);
  EXPECT_NE(menuWindow, w->Native()->Id());
  // The hook captures locals by reference, so it is removed before they go out of scope.
  sys_.SetIdleHook(nullptr);
}

// The menu as hosts that draw it themselves read it, and a click there.
TEST_F(TrayIconTest, ExportedMenu_LayoutAndClick_MatchTheMainMenu) {
  VeskoRiliWnd* w = OpenRegistered();
  std::string error;
  GVariant* layout =
      watcher_->Call(Item(), StatusNotifierItem::kMenuPath, "com.canonical.dbusmenu", "GetLayout",
                     g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), &error);
  ASSERT_TRUE(layout) << error;
  // (u(ia{sv}av)): revision, then the root with its children.
  GVariant* root = g_variant_get_child_value(layout, 1);
  GVariant* children = g_variant_get_child_value(root, 2);
  struct Entry {
    int id;
    std::string label;
    bool enabled;
    bool separator;
  };
  std::vector<Entry> got;
  for (gsize i = 0; i < g_variant_n_children(children); ++i) {
    GVariant* boxed = g_variant_get_child_value(children, i);
    // Children come as variants, as in av, so each one is unwrapped before its id and properties
    // are read.
    GVariant* child = g_variant_get_variant(boxed);
    // The defaults apply when a property is missing: an item without "enabled" counts as enabled,
    // and one without "type" is not a separator.
    Entry e{0, "", true, false};
    GVariant* props = g_variant_get_child_value(child, 1);
    g_variant_get_child(child, 0, "i", &e.id);
    const gchar* s = nullptr;
    if (g_variant_lookup(props, "label", "&s", &s)) e.label = s;
    if (g_variant_lookup(props, "type", "&s", &s)) e.separator = std::string(s) == "separator";
    gboolean enabled = TRUE;
    if (g_variant_lookup(props, "enabled", "b", &enabled)) e.enabled = enabled;
    got.push_back(e);
    g_variant_unref(props);
    g_variant_unref(child);
    g_variant_unref(boxed);
  }
  g_variant_unref(children);
  g_variant_unref(root);
  g_variant_unref(layout);

  // The web and feedback items depend on addresses from the current network settings, so the
  // expected enabled state is worked out from them rather than fixed.
  const NetSettings net = CurrentNetSettings();
  const std::vector<std::pair<int, std::string>> want = {{6, "隐藏窗口(_H)"},
                                                         {1, "查看官网(_W)"},
                                                         {2, "检查更新(_U)"},
                                                         {3, "反馈问题(_F)"},
                                                         {0, ""},
                                                         {7, "导入日历(_I)…"},
                                                         {8, "导出日历(_E)…"},
                                                         {0, ""},
                                                         {4, "设置选项(_S)"},
                                                         {0, ""},
                                                         {5, "退出软件(_X)"}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].separator, want[i].first == 0);
    if (want[i].first == 0) continue;
    EXPECT_EQ(got[i].id, want[i].first);
    EXPECT_EQ(got[i].label, want[i].second);
    // Ids 1 and 3 are the two entries that need an address. Every other entry must be enabled
    // whatever the settings are.
    const bool needsAddress = want[i].first == 1 || want[i].first == 3;
    const std::string& address = want[i].first == 1 ? net.homepage : net.feedback;
    EXPECT_EQ(got[i].enabled, !needsAddress || !address.empty());
  }

  // A click on "隐藏窗口" in the host's menu hides the window.
  ASSERT_TRUE(w->Native()->IsVisible());
  GVariant* reply =
      watcher_->Call(Item(), StatusNotifierItem::kMenuPath, "com.canonical.dbusmenu", "Event",
                     g_variant_new("(isvu)", 6, "clicked", g_variant_new_int32(0), 0u), &error);
  ASSERT_TRUE(reply) << error;
  g_variant_unref(reply);
  EXPECT_TRUE(PumpUntil(Pump(), [&] { return !w->Native()->IsVisible(); }));
}

TEST_F(TrayIconTest, WatcherRestarts_NewOwner_ItemRegistersAgain) {
  VeskoRiliWnd* w = OpenRegistered();
  const std::string first = Item();
  watcher_.reset();  // the desktop's panel went away
  EXPECT_TRUE(PumpUntil(Pump(), [&] { return !w->Tray()->Added(); }));
  watcher_ = std::make_unique<SniTestWatcher>(bus_.Address(), Pump());
  ASSERT_TRUE(watcher_->Ready());
  EXPECT_TRUE(PumpUntil(Pump(), [&] { return !watcher_->Items().empty(); }));
  // Registering again uses the same bus name, so the item keeps its name across watcher restarts.
  EXPECT_EQ(Item(), first);
  EXPECT_TRUE(PumpUntil(Pump(), [&] { return w->Tray()->Added(); }));
}

TEST_F(TrayIconTest, BusGoesAway_WhileRegistered_WidgetKeepsRunningWithoutIcon) {
  VeskoRiliWnd* w = OpenRegistered();
  watcher_.reset();
  // With the daemon gone the tray cannot register again. The widget must notice that it lost its
  // icon and still obey its own commands.
  bus_.Stop();
  EXPECT_TRUE(PumpUntil(Pump(), [&] { return !w->Tray()->Added(); }));
  w->RunMenuCommand(6);
  // After the hide command, showing from outside has to work without a tray to bring the window
  // back.
  w->ShowFromOutside();
  sys_.RunUntilIdle();
  EXPECT_TRUE(w->Native()->IsVisible());
}

// Without a session bus nothing is started and the widget runs as before.
// The window tests' fixture runs without a session bus.
using TrayIconNoBusTest = test::WidgetWindowTest;

TEST_F(TrayIconNoBusTest, NoSessionBus_Show_IconNotAddedWindowShown) {
  EXPECT_FALSE(SessionBusAvailable());
  VeskoRiliWnd* w = Open("", Start::kCreateAndShow);
  ASSERT_TRUE(w->Tray());
  EXPECT_FALSE(w->Tray()->Added());
  EXPECT_TRUE(w->Native()->IsVisible());
  // With no bus the item never takes a bus name, yet the tray object still exists, so callers need
  // no null check.
  EXPECT_TRUE(w->Tray()->Item().BusName().empty());
}

}  // namespace
}  // namespace vr
