#include "ui/access/AccessBridge.h"

#include <atk/atk.h>
#include <gio/gio.h>
#include "ui/access/AtkBridgeCalls.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/access/ControlAccessible.h"
#include "ui/core/AccessHooks.h"
#include "ui/core/ControlRegistry.h"
#include "ui/core/UIControl.h"
#include "ui/host/UIHostWnd.h"

namespace vr {
namespace {

bool running = false;
int activeCell = 0;  // serial of the day cell last announced as focused

AtkObject* GetRoot() { return AccessibleApplication(); }
const gchar* ToolkitName() { return "VeskoRiLi"; }
const gchar* ToolkitVersion() { return "1.0"; }

void Focused(AtkObject* object, bool on) {
  if (object) atk_object_notify_state_change(object, ATK_STATE_FOCUSED, on ? TRUE : FALSE);
}

// A focused container is read through its current part (the grid's day).
UIControl* Reading(UIControl* c) {
  UIControl* child = c ? c->AccessibleActiveChild() : nullptr;
  return child ? child : c;
}

void OnFocusChanged(UIControl* lost, UIControl* gained) {
  DropVanishedAccessibles();
  if (lost) Focused(AccessibleFor(Reading(lost)), false);
  if (!gained) return;
  UIControl* target = Reading(gained);
  if (target != gained) activeCell = target->Serial();
  Focused(AccessibleFor(target), true);
}

void OnActiveChild(UIControl* container, UIControl* child) {
  if (UIControl* previous = ControlRegistry::Instance().Find(activeCell);
      previous && previous != child) {
    AtkObject* old = AccessibleFor(previous);
    atk_object_notify_state_change(old, ATK_STATE_SELECTED, FALSE);
    Focused(old, false);
  }
  activeCell = child->Serial();
  AtkObject* cell = AccessibleFor(child);
  g_signal_emit_by_name(AccessibleFor(container), "active-descendant-changed", cell);
  atk_object_notify_state_change(cell, ATK_STATE_SELECTED, TRUE);
  Focused(cell, true);
}

// A window that opens is announced: readers speak its name and contents
// (the reminder window's "记事提醒" and the note) on its activation.
void OnWindowShown(UIControl* root) {
  NoteWindowShown(root);
  AtkObject* window = AccessibleFor(root);
  AtkObject* app = AccessibleApplication();
  g_signal_emit_by_name(app, "children-changed::add", atk_object_get_index_in_parent(window),
                        window);
  g_signal_emit_by_name(window, "create");
  g_signal_emit_by_name(window, "activate");
}

// Whether the desktop has assistive technology on: the accessibility bus's
// launcher, already running, says IsEnabled (set when a screen reader runs
// or the user turned accessibility on). It is asked without starting it, so
// a desktop without it starts no bus and no bridge on our account.
bool AccessibilityEnabled() {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off && std::strcmp(off, "1") == 0) return false;
  GError* error = nullptr;
  // A connection of its own for the one question: the shared one would end
  // the process when its bus goes away.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  GDBusConnection* bus =
      address
          ? g_dbus_connection_new_for_address_sync(
                address,
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error)
          : nullptr;
  g_free(address);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  constexpr int kTimeoutMs = 1000;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kTimeoutMs, nullptr, &error);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  if (!reply) {
    g_clear_error(&error);
    return false;
  }
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const bool enabled =
      value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  if (value) g_variant_unref(value);
  g_variant_unref(reply);
  return enabled;
}

}  // namespace

bool StartAccessBridge() {
  if (running) return true;
  if (!AccessibilityEnabled()) return false;
  std::string why;
  if (!TryAtkBridge(&why)) {
    std::fprintf(stderr, "veskorili: no accessibility bridge: %s\n", why.c_str());
    return false;
  }
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
  AccessHooks& hooks = GetAccessHooks();
  hooks.focusChanged = OnFocusChanged;
  hooks.activeChild = OnActiveChild;
  hooks.windowShown = OnWindowShown;
  running = true;
  return true;
}

void StopAccessBridge() {
  if (!running) return;
  GetAccessHooks() = AccessHooks{};
  atk_bridge_adaptor_cleanup();
  ReleaseAllAccessibles();
  running = false;
}

}  // namespace vr
