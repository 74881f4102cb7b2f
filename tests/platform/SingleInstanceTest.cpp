#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/DispatchLoop.h"
#include "platform/SingleInstance.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

using test::TempFolder;

TEST(SingleInstance, SecondAcquire_WhileFirstHolds_Fails) {
  TempFolder dir;
  SingleInstance first(dir.Path());
  ASSERT_TRUE(first.Acquire());
  SingleInstance second(dir.Path());
  EXPECT_FALSE(second.Acquire());
}

// Two starts on the same records, one with XDG_RUNTIME_DIR and one without,
// must meet at one lock (they used to lock in two places and both ran).
TEST(SingleInstance, WithAndWithoutRuntimeFolder_DefaultLock_IsTheSame) {
  TempFolder data, runtime;
  test::EnvGuard xdgData("XDG_DATA_HOME", data.Path().c_str());
  std::string withRuntime, without;
  {
    test::EnvGuard run("XDG_RUNTIME_DIR", runtime.Path().c_str());
    SingleInstance first;
    withRuntime = first.LockPath();
    ASSERT_TRUE(first.Acquire());
    test::EnvGuard noRun("XDG_RUNTIME_DIR", nullptr);
    SingleInstance second;
    without = second.LockPath();
    EXPECT_FALSE(second.Acquire());
  }
  EXPECT_EQ(withRuntime, without);
  EXPECT_EQ(withRuntime, data.Path() + "/VeskoRiLi/veskorili.lock");
}

TEST(SingleInstance, LockReleased_NextAcquireSucceeds) {
  TempFolder dir;
  {
    SingleInstance first(dir.Path());
    ASSERT_TRUE(first.Acquire());
  }
  SingleInstance again(dir.Path());
  EXPECT_TRUE(again.Acquire());
}

TEST(SingleInstance, StaleLockAndSocketFiles_DoNotBlock) {
  TempFolder dir;
  SteadyLoopTime time;
  DispatchLoop loop(nullptr, time);
  SingleInstance probe(dir.Path());
  // What a crashed instance leaves: a lock file nobody holds and a socket
  // file nobody listens on.
  close(open(probe.LockPath().c_str(), O_CREAT | O_RDWR, 0644));
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, probe.SocketPath().c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(s);

  ASSERT_TRUE(probe.Acquire());
  int shows = 0;
  probe.ListenForShow(loop, [&] {
    ++shows;
    loop.Quit();
  });
  SingleInstance second(dir.Path());
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(second.SendShow());
  loop.Run();
  EXPECT_EQ(shows, 1);
}

// The command line's import tells the running widget to read the records
// file again; that message is not taken for "show".
TEST(SingleInstance, RecordsChanged_FromAnotherProcess_ReachesItsOwnHandler) {
  TempFolder dir;
  SteadyLoopTime time;
  DispatchLoop loop(nullptr, time);
  SingleInstance running(dir.Path());
  ASSERT_TRUE(running.Acquire());
  int shows = 0, records = 0;
  running.ListenForShow(loop, [&] { ++shows; });
  running.SetOnRecordsChanged([&] {
    ++records;
    loop.Quit();
  });
  EXPECT_TRUE(SingleInstance(dir.Path()).SendRecordsChanged());
  loop.Run();
  EXPECT_EQ(records, 1);
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(SingleInstance(TempFolder().Path()).SendRecordsChanged());
}

TEST(SingleInstance, ShowWithNoListener_ReportsUnreachable) {
  TempFolder dir;
  SingleInstance nobody(dir.Path());
  EXPECT_FALSE(nobody.SendShow());
}

}  // namespace
}  // namespace vr
