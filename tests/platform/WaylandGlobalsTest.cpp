#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wayland/WaylandGlobals.h"

namespace vr {
namespace {

using Names = std::vector<std::string>;

// Registry lists as compositors announce them (abridged to what matters):
// a layer shell makes the widget a native client, its absence sends the
// program to XWayland.
TEST(WaylandGlobals, RegistryLists_MissingNamesWhatTheWidgetLacks) {
  const struct {
    const char* compositor;
    Names offered;
    Names missing;
  } kCases[] = {
      {"sway",
       {"wl_shm", "wl_compositor", "wl_seat", "xdg_wm_base", "zwlr_layer_shell_v1", "wl_output",
        "zwp_text_input_manager_v3"},
       {}},
      {"kwin",
       {"wl_compositor", "wl_shm", "zwlr_layer_shell_v1", "xdg_wm_base",
        "wp_fractional_scale_manager_v1", "wp_viewporter"},
       {}},
      {"mutter",
       {"wl_compositor", "wl_shm", "xdg_wm_base", "wl_seat", "wl_output",
        "zwp_text_input_manager_v3", "wp_viewporter"},
       {"zwlr_layer_shell_v1"}},
      {"bare", {"wl_compositor"}, {"wl_shm", "xdg_wm_base", "zwlr_layer_shell_v1"}},
      // A name that only begins like a needed one is not it.
      {"lookalike",
       {"wl_compositor", "wl_shm", "xdg_wm_base", "zwlr_layer_shell_v1x"},
       {"zwlr_layer_shell_v1"}},
      {"empty", {}, {"wl_compositor", "wl_shm", "xdg_wm_base", "zwlr_layer_shell_v1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.compositor);
    EXPECT_EQ(MissingWaylandGlobals(c.offered), c.missing);
  }
}

}  // namespace
}  // namespace vr
