#pragma once
#include <cstddef>
#include <functional>
#include <map>

#include "platform/EventLoop.h"
#include "platform/UniqueFd.h"

namespace vr {

// Tells whoever subscribed when the machine's network may have come back: an
// interface came up, or an address or a route was added. The kernel reports
// these on a netlink route socket, which the UI loop watches, so nothing polls
// and an idle machine wakes nobody. Clients that back off while offline (the
// weather, sync) subscribe and try again at once. Listeners run on the loop's
// thread; they should only hand the news on (post to their own thread).
class NetworkWatch {
 public:
  using Listener = std::function<void()>;
  using ListenerId = int;

  // Watches the kernel's route socket on `loop`. Without one (no netlink in
  // a sandbox) nobody is ever told, and clients keep their own schedule.
  explicit NetworkWatch(EventLoop& loop);
  // Watches `fd` instead (tests hand in one end of a socket pair).
  NetworkWatch(EventLoop& loop, UniqueFd fd);
  ~NetworkWatch();
  NetworkWatch(const NetworkWatch&) = delete;
  NetworkWatch& operator=(const NetworkWatch&) = delete;

  ListenerId Subscribe(Listener listener);
  void Unsubscribe(ListenerId id);
  // Whether the kernel's reports arrive (false: nobody will be told).
  bool Watching() const { return static_cast<bool>(fd_); }

 private:
  void OnReadable();
  void TellListeners();

  EventLoop& loop_;
  UniqueFd fd_;
  std::map<ListenerId, Listener> listeners_;
  ListenerId nextId_ = 1;
};

// The process's watch, set once the UI loop runs, for every client that backs
// off while offline; null before that and in programs without a UI loop.
NetworkWatch* ProcessNetworkWatch();
void SetProcessNetworkWatch(NetworkWatch* watch);

// Whether a batch of netlink route messages says the network may be back:
// a link reported running, or an address or route added. Removals and
// anything cut short say no.
bool NetworkMayBeBack(const void* data, size_t size);

}  // namespace vr
