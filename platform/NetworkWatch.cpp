#include "platform/NetworkWatch.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vr {
namespace {

UniqueFd OpenRouteSocket() {
  UniqueFd fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE));
  if (!fd) return fd;
  sockaddr_nl addr{};
  addr.nl_family = AF_NETLINK;
  addr.nl_groups =
      RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return {};
  return fd;
}

NetworkWatch* processWatch = nullptr;

}  // namespace

NetworkWatch* ProcessNetworkWatch() { return processWatch; }

void SetProcessNetworkWatch(NetworkWatch* watch) { processWatch = watch; }

bool NetworkMayBeBack(const void* data, size_t size) {
  bool back = false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t offset = 0;
  // Walk with memcpy: the buffer need not be aligned for nlmsghdr.
  while (size - offset >= sizeof(nlmsghdr)) {
    nlmsghdr header;
    std::memcpy(&header, bytes + offset, sizeof header);
    if (header.nlmsg_len < sizeof header || header.nlmsg_len > size - offset) break;
    switch (header.nlmsg_type) {
      case RTM_NEWADDR:
      case RTM_NEWROUTE:
        back = true;
        break;
      case RTM_NEWLINK:
        if (header.nlmsg_len >= NLMSG_LENGTH(sizeof(ifinfomsg))) {
          ifinfomsg info;
          std::memcpy(&info, bytes + offset + NLMSG_HDRLEN, sizeof info);
          if ((info.ifi_flags & IFF_RUNNING) != 0) back = true;
        }
        break;
      default:
        break;
    }
    const size_t step = NLMSG_ALIGN(header.nlmsg_len);
    if (step > size - offset) break;
    offset += step;
  }
  return back;
}

NetworkWatch::NetworkWatch(EventLoop& loop) : NetworkWatch(loop, OpenRouteSocket()) {}

NetworkWatch::NetworkWatch(EventLoop& loop, UniqueFd fd) : loop_(loop), fd_(std::move(fd)) {
  if (fd_) loop_.WatchReadable(fd_.get(), [this] { OnReadable(); });
}

NetworkWatch::~NetworkWatch() {
  if (fd_) loop_.UnwatchReadable(fd_.get());
}

NetworkWatch::ListenerId NetworkWatch::Subscribe(Listener listener) {
  const ListenerId id = nextId_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void NetworkWatch::Unsubscribe(ListenerId id) { listeners_.erase(id); }

void NetworkWatch::OnReadable() {
  // A burst (an interface coming up reports its link, addresses and routes)
  // is read whole and told once.
  std::vector<unsigned char> buffer(16384);
  bool back = false;
  for (;;) {
    const ssize_t got = ::recv(fd_.get(), buffer.data(), buffer.size(), 0);
    if (got > 0) {
      back = NetworkMayBeBack(buffer.data(), static_cast<size_t>(got)) || back;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // ENOBUFS: the kernel dropped reports; something changed, so say so.
    if (got < 0 && errno == ENOBUFS) {
      back = true;
      continue;
    }
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      // The socket is broken or closed: stop watching rather than spin.
      loop_.UnwatchReadable(fd_.get());
      fd_.reset();
    }
    break;
  }
  if (back) TellListeners();
}

void NetworkWatch::TellListeners() {
  // A copy: a listener may unsubscribe (itself or another) while called.
  const std::map<ListenerId, Listener> listeners = listeners_;
  for (const auto& [id, listener] : listeners)
    if (listeners_.count(id)) listener();
}

}  // namespace vr
