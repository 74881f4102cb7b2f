#pragma once
#include <glib.h>
#include <poll.h>

#include <vector>

namespace vr {

// Runs GLib's default main context inside our own poll(): D-Bus replies,
// signals and method calls (GDBus dispatches them there) reach the UI
// thread without a second loop or thread. One wait of the loop is
//   Prepare (adds GLib's descriptors, may shorten the timeout),
//   poll(), then
//   Dispatch (hands the results back to GLib and runs what became ready).
// Nested loops (menus, dialogs) may run inside a GLib callback; GLib keeps
// the source being dispatched from running again meanwhile.
class GLibPump {
 public:
  // Appends GLib's descriptors to `fds` (remembering where they start) and
  // lowers `timeout` (ms, -1 = none) to GLib's next deadline. Does nothing
  // when another thread owns the default context.
  void Prepare(std::vector<pollfd>& fds, int& timeout);
  // After poll(): `fds` as filled in by poll(). True when a GLib source ran.
  bool Dispatch(const std::vector<pollfd>& fds);
  // True when GLib has something ready now, so the loop must not sleep.
  bool Ready() const { return ready_; }

 private:
  std::vector<GPollFD> gfds_;
  size_t first_ = 0;   // index of GLib's first descriptor in the poll set
  gint priority_ = 0;  // from prepare, for check
  bool acquired_ = false;
  bool ready_ = false;
};

}  // namespace vr
