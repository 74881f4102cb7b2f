#pragma once
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"

namespace vr::test {

// A session bus of the test's own (`dbus-daemon --session`), made the
// process's session bus through DBUS_SESSION_BUS_ADDRESS for its lifetime.
class PrivateBus {
 public:
  // False (and Address() empty) when the daemon is missing or did not start.
  // kNoServiceFiles: a bus that starts no service on demand, so a name no
  // client owns stays unowned whatever this machine has installed.
  enum class Services { kInstalled, kNoServiceFiles };
  bool Start(Services services = Services::kInstalled) {
    if (!OnPath("dbus-daemon")) return false;
    std::string config = "--session";
    if (services == Services::kNoServiceFiles) {
      config = "--config-file=" + folder_.Write("bus.conf", kBareSessionConfig);
    }
    int out = -1;
    if (!Spawn({"dbus-daemon", config, "--nofork", "--print-address=1"}, &daemon_, &out))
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
  // A session bus as dbus-daemon's own session configuration makes it, less
  // the folders of service files.
  static constexpr const char* kBareSessionConfig = R"xml(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)xml";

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

  TempFolder folder_;
  ProcessGroup daemon_;
  std::string address_;
  std::unique_ptr<EnvGuard> env_;
};

}  // namespace vr::test
