// The widget's sync after a failure: its growing pauses on the loop's clock,
// and the network's return (a kernel report) bringing the next try at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "SyncMachine.h"
#include "app/CalDavSync.h"
#include "app/GlobalSetting.h"
#include "platform/DispatchLoop.h"
#include "platform/NetworkWatch.h"
#include "platform/UniqueFd.h"
#include "platform/headless/FakeLoopTime.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/WaitUntil.h"
#include "ui/host/ThreadTask.h"

namespace vr {
namespace {

using namespace std::chrono_literals;

// A loopback port bound but never listening: every connection is refused.
struct RefusingPort {
  RefusingPort() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&a), len), 0);
    EXPECT_EQ(::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&a), &len), 0);
    port = ntohs(a.sin_port);
  }
  UniqueFd fd{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  int port = 0;
};

// The kernel's report of an interface that came up.
std::vector<unsigned char> LinkUp() {
  std::vector<unsigned char> out(NLMSG_SPACE(sizeof(ifinfomsg)), 0);
  nlmsghdr header{};
  header.nlmsg_len = static_cast<uint32_t>(NLMSG_LENGTH(sizeof(ifinfomsg)));
  header.nlmsg_type = RTM_NEWLINK;
  ifinfomsg info{};
  info.ifi_flags = IFF_UP | IFF_RUNNING;
  std::memcpy(out.data(), &header, sizeof header);
  std::memcpy(out.data() + NLMSG_HDRLEN, &info, sizeof info);
  return out;
}

TEST(SyncRetryTest, FailedSync_PausesGrowAndNetworkReturnTriesAtOnce) {
  // No Secret Service is asked: the password comes from its command.
  test::EnvGuard bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  RefusingPort refusing;
  test::SyncMachine machine;
  std::ofstream(machine.path + "/cfg.ini")
      << "[VeskoRiLi]\ncaldavurl=http://127.0.0.1:" << refusing.port
      << "/\ncaldavuser=ana\ncaldavpasscmd=echo secret\n";
  GetGlobalSetting().Load(machine.path);

  FakeLoopTime time;
  DispatchLoop loop(nullptr, time);
  TaskWindow tasks(loop);
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
  UniqueFd kernel(fds[1]);
  NetworkWatch watch(loop, UniqueFd(fds[0]));

  CalDavSync sync(loop, *machine.mgr, machine.path, &watch);
  int runs = 0;
  int failures = 0;
  bool running = sync.CurrentStatus().running;
  runs = running ? 1 : 0;
  sync.AddStatusListener([&](const CalDavSync::Status& s) {
    if (s.running && !running) ++runs;
    if (!s.running && running && !s.lastOk) ++failures;
    running = s.running;
  });
  auto pumpUntilFailed = [&](int count) {
    return test::WaitUntil([&] { return failures == count; },
                           [&] {
                             if (!loop.RunUntilIdle()) std::this_thread::sleep_for(1ms);
                           });
  };
  auto advance = [&](std::chrono::milliseconds by) {
    time.Set(time.Now() + by);
    loop.RunUntilIdle();
  };

  ASSERT_EQ(runs, 1);  // at start
  ASSERT_TRUE(pumpUntilFailed(1));
  EXPECT_FALSE(sync.CurrentStatus().lastResult.empty());
  // 30 s, then twice as long.
  advance(29s);
  EXPECT_EQ(runs, 1);
  advance(1s);
  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(pumpUntilFailed(2));
  advance(50s);
  EXPECT_EQ(runs, 2);
  // The network is back: the next try comes a moment later, not at 60 s,
  // and a failure then starts the pauses over.
  const std::vector<unsigned char> up = LinkUp();
  ASSERT_EQ(::send(kernel.get(), up.data(), up.size(), 0), static_cast<ssize_t>(up.size()));
  loop.RunUntilIdle();
  advance(1s);
  EXPECT_EQ(runs, 3);
  ASSERT_TRUE(pumpUntilFailed(3));
  advance(30s);
  EXPECT_EQ(runs, 4);
  ASSERT_TRUE(pumpUntilFailed(4));
  sync.Stop();
}

}  // namespace
}  // namespace vr
