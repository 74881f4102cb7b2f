// An input method for tests on a wlroots compositor (sway has none of its
// own): while a text field of some client has it on, it says so, and the
// first time it commits a fixed text there, as a real one does after the
// user picked a candidate. Prints one line per change:
//   ready              the input method exists
//   activate           a client turned it on (enable + commit)
//   deactivate         that client turned it off, or lost the focus
// Runs until killed.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "input-method-unstable-v2-client.h"

namespace {

zwp_input_method_manager_v2* g_manager = nullptr;
wl_seat* g_seat = nullptr;

struct State {
  zwp_input_method_v2* method = nullptr;
  bool pendingActive = false;
  bool active = false;
  bool committed = false;
  uint32_t dones = 0;
  const char* text = "";
};

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* iface, uint32_t) {
  if (std::strcmp(iface, zwp_input_method_manager_v2_interface.name) == 0)
    g_manager = static_cast<zwp_input_method_manager_v2*>(
        wl_registry_bind(registry, name, &zwp_input_method_manager_v2_interface, 1));
  else if (std::strcmp(iface, wl_seat_interface.name) == 0 && !g_seat)
    g_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

void OnDone(void* data, zwp_input_method_v2* method) {
  auto* s = static_cast<State*>(data);
  ++s->dones;
  if (s->pendingActive == s->active) return;
  s->active = s->pendingActive;
  std::printf("%s\n", s->active ? "activate" : "deactivate");
  std::fflush(stdout);
  if (s->active && !s->committed) {
    s->committed = true;
    zwp_input_method_v2_commit_string(method, s->text);
    zwp_input_method_v2_commit(method, s->dones);
  }
}

}  // namespace

int main(int argc, char** argv) {
  State state;
  state.text = argc > 1 ? argv[1] : "输入法";
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "no compositor\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener kListener = {&OnGlobal, &OnGlobalRemove};
  wl_registry_add_listener(registry, &kListener, nullptr);
  wl_display_roundtrip(display);
  if (!g_manager || !g_seat) {
    std::fprintf(stderr, "the compositor offers no input method manager\n");
    return 1;
  }
  state.method = zwp_input_method_manager_v2_get_input_method(g_manager, g_seat);
  static const zwp_input_method_v2_listener kMethod = {
      [](void* d, zwp_input_method_v2*) { static_cast<State*>(d)->pendingActive = true; },
      [](void* d, zwp_input_method_v2*) { static_cast<State*>(d)->pendingActive = false; },
      [](void*, zwp_input_method_v2*, const char*, uint32_t, uint32_t) {},
      [](void*, zwp_input_method_v2*, uint32_t) {},
      [](void*, zwp_input_method_v2*, uint32_t, uint32_t) {},
      &OnDone,
      [](void*, zwp_input_method_v2*) { std::fprintf(stderr, "another input method runs\n"); }};
  zwp_input_method_v2_add_listener(state.method, &kMethod, &state);
  wl_display_roundtrip(display);
  std::printf("ready\n");
  std::fflush(stdout);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
