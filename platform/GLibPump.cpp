/*
 * Drives GLib's default context from an outside poll(): Prepare acquires the context, runs prepare
 * and query, and appends GLib's descriptors. Dispatch copies poll's results back, checks,
 * dispatches and releases. The two must be called in pairs around one poll(), because gfds_,
 * first_, priority_ and acquired_ carry state between them.
 */
#include "platform/GLibPump.h"

namespace vr {

void GLibPump::Prepare(std::vector<pollfd>& fds, int& timeout) {
  GMainContext* context = g_main_context_default();
  acquired_ = g_main_context_acquire(context);
  ready_ = false;
  if (!acquired_) return;
  ready_ = g_main_context_prepare(context, &priority_);
  gint glibTimeout = -1;
  gint n = static_cast<gint>(gfds_.size());
  // Query reports how many descriptors it needs. When that exceeds the buffer, the loop grows it
  // and queries again so none are dropped.
  for (;;) {
    const gint needed = g_main_context_query(context, priority_, &glibTimeout, gfds_.data(), n);
    if (needed <= n) {
      gfds_.resize(static_cast<size_t>(needed));
      break;
    }
    n = needed;
    gfds_.resize(static_cast<size_t>(n));
  }
  first_ = fds.size();
  for (const GPollFD& g : gfds_) fds.push_back(pollfd{g.fd, static_cast<short>(g.events), 0});
  // A source that is already ready forces a zero timeout, so poll() returns at once.
  if (ready_) glibTimeout = 0;
  if (glibTimeout >= 0 && (timeout < 0 || glibTimeout < timeout)) timeout = glibTimeout;
}

bool GLibPump::Dispatch(const std::vector<pollfd>& fds) {
  if (!acquired_) return false;
  GMainContext* context = g_main_context_default();
  for (size_t i = 0; i < gfds_.size(); ++i)
    gfds_[i].revents = first_ + i < fds.size() ? static_cast<gushort>(fds[first_ + i].revents) : 0;
  const bool ran =
      g_main_context_check(context, priority_, gfds_.data(), static_cast<gint>(gfds_.size()));
  if (ran) g_main_context_dispatch(context);
  g_main_context_release(context);
  acquired_ = false;
  return ran;
}

}  // namespace vr
