// The real widget with a configured server: its first sync at start, a sync
// asked for from the command line, and a local change pushed by itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DavServer.h"
#include "SyncMachine.h"
#include "net/Http.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/FileText.h"
#include "tests/support/XvfbServer.h"

namespace vr {
namespace {

using test::DavServer;

constexpr char kAtStart[] = "11111111-2222-4333-8444-00000000a001";
constexpr char kFromPhone[] = "11111111-2222-4333-8444-00000000a002";
constexpr char kImported[] = "11111111-2222-4333-8444-00000000a003";

// Polls `done` until it holds or `limit` has passed.
template <class Fn>
bool WaitFor(Fn done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return false;
}

TEST(SyncWidgetTest, RunningWidget_StartCommandAndLocalChange_EachReachesTheServer) {
  InitHttpLibrary();
  if (!test::XvfbServer::Available()) GTEST_SKIP() << "Xvfb is not installed";
  std::unique_ptr<DavServer> server = DavServer::Start(DavServer::Kind::kRadicale);
  if (!server) GTEST_SKIP() << "radicale is not installed";
  std::string error;
  std::unique_ptr<test::XvfbServer> x = test::XvfbServer::Start(&error);
  ASSERT_TRUE(x) << error;

  test::TempFolder home;
  const std::string data = home.File("data/VeskoRiLi");
  std::filesystem::create_directories(data);
  // No weather or holiday request leaves this machine.
  std::ofstream(data + "/net.ini") << "[VeskoSoft]\nweather=http://127.0.0.1:9/\nholidaysource=\n";
  std::ofstream(data + "/cfg.ini")
      << "[VeskoRiLi]\ncaldavurl=" << server->RootUrl()
      << "\ncaldavuser=ana\ncaldavpasscmd=printf '%s' '" << DavServer::kPassword << "'\n";
  {
    test::SyncMachine m(data);
    ASSERT_TRUE(m.mgr->AddNote(test::MakeNote(kAtStart, "启动时同步")));
  }
  test::EnvGuard display("DISPLAY", x->DisplayName().c_str());
  test::EnvGuard runtime("XDG_RUNTIME_DIR", home.Path().c_str());
  test::EnvGuard dataHome("XDG_DATA_HOME", home.File("data").c_str());
  test::ProcessGroup widget;
  ASSERT_TRUE(test::Spawn({std::string(VR_BIN_DIR) + "/veskorili"}, &widget));

  // The first sync at start makes the calendar and puts the note on it.
  const std::string collection = server->Url("/ana/veskorili/");
  auto onServer = [&](const char* guid) {
    std::optional<test::CurlAnswer> a = test::Curl("GET", collection + guid + ".ics");
    return a && a->status == 200;
  };
  ASSERT_TRUE(WaitFor([&] { return onServer(kAtStart); }, std::chrono::seconds(90)));

  // Another device adds a note; `veskorili --sync` has the widget fetch it.
  DavAccount account{server->RootUrl(), DavServer::kUser, DavServer::kPassword};
  {
    test::SyncMachine phone;
    ASSERT_TRUE(phone.mgr->AddNote(test::MakeNote(kFromPhone, "手机上加的")));
    ASSERT_TRUE(phone.Sync(account, 1780000000).Ok());
  }
  const std::string command = "timeout 120 " + std::string(VR_BIN_DIR) + "/veskorili --sync > " +
                              home.File("out") + " 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << test::ReadFileText(home.File("out"));
  {
    test::SyncMachine look(data);  // the widget's own records file
    ASSERT_NE(look.mgr->FindNote(kFromPhone), nullptr);
    EXPECT_EQ(look.mgr->FindNote(kFromPhone)->inf, "手机上加的");
  }

  // A change made in the running widget (here: an import it is told of)
  // goes out by itself, without waiting for the 5-minute round.
  const std::string ics = home.File("one.ics");
  std::ofstream(ics) << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:"
                     << kImported
                     << "\r\nDTSTAMP:20260501T080000Z\r\nDTSTART:20260702T080000\r\n"
                        "SUMMARY:导入后自动上传\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
  const std::string import = "timeout 60 " + std::string(VR_BIN_DIR) + "/veskorili --import-ics " +
                             ics + " --yes > " + home.File("out") + " 2>&1";
  ASSERT_EQ(WEXITSTATUS(std::system(import.c_str())), 0) << test::ReadFileText(home.File("out"));
  EXPECT_TRUE(WaitFor([&] { return onServer(kImported); }, std::chrono::seconds(60)));
  widget.Stop();
}

}  // namespace
}  // namespace vr
