#pragma once
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"

namespace vr::test {

// A session bus of the test's own (`dbus-daemon --session`), made the
// process's session bus through DBUS_SESSION_BUS_ADDRESS for its lifetime.
class PrivateBus {
 public:
  // False (and Address() empty) when the daemon is missing or did not start.
  bool Start() {
    if (!OnPath("dbus-daemon")) return false;
    int out = -1;
    if (!Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, &daemon_, &out))
      return false;
    address_ = FirstLine(out).value_or("");
    close(out);
    if (address_.empty()) return false;
    env_ = std::make_unique<EnvGuard>("DBUS_SESSION_BUS_ADDRESS", address_.c_str());
    return true;
  }
  // Ends the daemon: every connection to it closes.
  void Stop() { daemon_.Stop(); }
  const std::string& Address() const { return address_; }

 private:
  static std::optional<std::string> FirstLine(int fd) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
        return std::nullopt;
      char buf[512];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return std::nullopt;
      text.append(buf, static_cast<size_t>(n));
    }
    return text.substr(0, text.find('\n'));
  }

  ProcessGroup daemon_;
  std::string address_;
  std::unique_ptr<EnvGuard> env_;
};

}  // namespace vr::test
