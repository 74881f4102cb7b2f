// A pointer for tests on a wlroots compositor without input devices (sway
// headless): reads commands from standard input, one a line, and sends them
// through the virtual-pointer protocol:
//   move X Y      the pointer to X,Y of the output (WIDTH x HEIGHT, argv)
//   click         left button down and up
//   down / up     left button
//   wheel N       N notches, negative away from the user
//   wait MS       a pause
// Prints "ready" once the pointer exists, and "done" after each line.
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace {

zwlr_virtual_pointer_manager_v1* g_manager = nullptr;
wl_seat* g_seat = nullptr;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* iface, uint32_t) {
  if (std::strcmp(iface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    g_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  else if (std::strcmp(iface, wl_seat_interface.name) == 0 && !g_seat)
    g_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT < commands\n", argv[0]);
    return 2;
  }
  const uint32_t width = static_cast<uint32_t>(std::atoi(argv[1]));
  const uint32_t height = static_cast<uint32_t>(std::atoi(argv[2]));
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "no compositor\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener kListener = {&OnGlobal, &OnGlobalRemove};
  wl_registry_add_listener(registry, &kListener, nullptr);
  wl_display_roundtrip(display);
  if (!g_manager) {
    std::fprintf(stderr, "the compositor offers no virtual pointer\n");
    if (g_seat) wl_seat_destroy(g_seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_manager, g_seat);
  wl_display_roundtrip(display);
  std::printf("ready\n");
  std::fflush(stdout);
  uint32_t time = 1;
  auto button = [&](uint32_t state) {
    zwlr_virtual_pointer_v1_button(pointer, time++, BTN_LEFT, state);
    zwlr_virtual_pointer_v1_frame(pointer);
  };
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "move") {
      uint32_t x = 0, y = 0;
      in >> x >> y;
      zwlr_virtual_pointer_v1_motion_absolute(pointer, time++, x, y, width, height);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (verb == "click") {
      button(WL_POINTER_BUTTON_STATE_PRESSED);
      button(WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (verb == "down") {
      button(WL_POINTER_BUTTON_STATE_PRESSED);
    } else if (verb == "up") {
      button(WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (verb == "wheel") {
      int notches = 0;
      in >> notches;
      zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
      zwlr_virtual_pointer_v1_axis_discrete(pointer, time++, WL_POINTER_AXIS_VERTICAL_SCROLL,
                                            wl_fixed_from_int(10 * notches), notches);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (verb == "wait") {
      int ms = 0;
      in >> ms;
      usleep(static_cast<useconds_t>(ms) * 1000);
    }
    wl_display_roundtrip(display);
    std::printf("done\n");
    std::fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  // Proxies are the client's memory: each is destroyed before the display.
  if (g_seat) wl_seat_destroy(g_seat);
  wl_proxy_destroy(reinterpret_cast<wl_proxy*>(g_manager));
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
