/*
 * Tests the background services: the startup worker that downloads the holiday schedule, the usage
 * report thread that sends a fixed-layout UDP datagram, BackgroundServices starting and stopping
 * its threads, and net.ini settings read from two folders. Service threads take a wait function
 * instead of sleeping; FakeWaits records each pause, returns at once and tells the thread to stop
 * after a set number of rounds, so retry and report intervals are checked without real time
 * passing. Servers are local TestServers, a refusing port or a loopback UDP socket, and files go
 * into temporary folders, so each test can check exactly which requests were made and what was
 * left on disk.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <future>
#include <vector>

#include "TestServer.h"
#include "net/BackgroundServices.h"
#include "net/HolidayFile.h"
#include "net/Http.h"
#include "net/NetSettings.h"
#include "net/StartupWorker.h"
#include "net/UsageReport.h"
#include "platform/UniqueFd.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace vr {
namespace {

using std::chrono::milliseconds;
using test::ReadFileText;
using test::TempFolder;
using testing::TestRequest;
using testing::TestResponse;
using testing::TestServer;

// A fake clock for the service threads: every pause is recorded and returns
// at once; after `rounds` pauses the thread is told to stop.
struct FakeWaits {
  explicit FakeWaits(size_t rounds) : rounds(rounds) {}
  ServiceWait Wait() {
    return [this](milliseconds pause) {
      pauses.push_back(pause);
      // Returns true to stop once more than rounds pauses are recorded: FakeWaits(2) lets two
      // pauses pass and stops the thread on the third. The lambda captures this, so the FakeWaits
      // must outlive the thread that calls it.
      return pauses.size() > rounds;
    };
  }
  size_t rounds;
  std::vector<milliseconds> pauses;
};

class Services : public ::testing::Test {
 protected:
  // The HTTP library is set up once for the suite, before any server or worker runs.
  static void SetUpTestSuite() { InitHttpLibrary(); }
  void SetUp() override { SetNetSettings(NetSettings{}); }
};

// ---- The holiday download ----

// A small schedule that passes the download's checks.
constexpr const char* kGoodSchedule =
    "<Holiday><Fests><Fest ID=\"1\" Day=\"20270101\" Desc=\"元旦\"/></Fests>"
    "<Duty><Day ID=\"1\">20270104</Day></Duty>"
    "<Free><Day ID=\"1\">20270101</Day><Day ID=\"2\">20270102</Day></Free></Holiday>";

TEST_F(Services, FileMissingServerFailsTwice_RunStartupWorker_RetriesEveryFiveSecondsUntilIn) {
  int answers = 0;
  TestServer server([&answers](const TestRequest&) {
    TestResponse r;
    // answers counts requests: the first two get 404 and the third the schedule.
    r.status = ++answers <= 2 ? 404 : 200;
    r.body = answers <= 2 ? "not yet" : kGoodSchedule;
    return r;
  });
  TempFolder folder;
  const std::string path = folder.File("data/holiday.xml");  // the folder is made on the way
  StopSignal stop;
  FakeWaits waits(100);
  EXPECT_TRUE(RunStartupWorker(server.Url(""), path, stop, waits.Wait()));
  EXPECT_EQ(ReadFileText(path), kGoodSchedule);
  // Three attempts, each with a pause of kHolidayRetry; no pause is lengthened after a failure.
  EXPECT_EQ(waits.pauses, std::vector<milliseconds>(3, kHolidayRetry));
  const std::vector<TestRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const TestRequest& r : requests) {
    EXPECT_EQ(r.method, "GET");
    // Only the path and the start of the p= query are compared, so the query value may vary.
    EXPECT_EQ(r.path.rfind("/file/clock/holiday.xml?p=", 0), 0u) << r.path;
  }
}

// A schedule already on disk: the worker makes one HEAD request, no body is sent, and the stored
// file stays as it was though the server offers a different one.
TEST_F(Services, FilePresentServerReportsLength_RunStartupWorker_EndsAfterOneHeadRequest) {
  TestServer server([](const TestRequest&) {
    TestResponse r;
    r.body = "<holiday>a newer and longer file</holiday>";
    return r;
  });
  TempFolder folder;
  const std::string path = folder.Write("holiday.xml", kGoodSchedule);
  StopSignal stop;
  FakeWaits waits(100);
  EXPECT_TRUE(RunStartupWorker(server.Url("/"), path, stop, waits.Wait()));
  EXPECT_EQ(ReadFileText(path), kGoodSchedule);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "HEAD");
  EXPECT_EQ(server.BodyBytesSent(), 0u);
}

// What a server may send in place of a schedule: none of it is ever stored,
// so the worker keeps asking, and a file once in place is good. (An error
// page with status 200 used to be stored and hid every 休/班 day for good; a
// 1 GB answer was stored and read at every start.)
struct BadScheduleCase {
  const char* what;
  std::string body;
};

// gtest prints a case through this, so failure messages show what instead of raw bytes.
void PrintTo(const BadScheduleCase& c, std::ostream* os) { *os << c.what; }

class BadSchedule : public Services, public ::testing::WithParamInterface<BadScheduleCase> {};

TEST_P(BadSchedule, ServerSendsIt_RunStartupWorker_StoresNothingAndAsksAgain) {
  TestServer server([](const TestRequest&) {
    TestResponse r;
    r.body = GetParam().body;
    // Chunked framing sends no length ahead, so the worker has to judge the body as it reads it.
    r.framing = TestResponse::Framing::kChunked;
    return r;
  });
  TempFolder folder;
  StopSignal stop;
  FakeWaits waits(2);
  // FakeWaits(2) allows two attempts; false because no schedule was ever stored.
  EXPECT_FALSE(RunStartupWorker(server.Url(""), folder.File("holiday.xml"), stop, waits.Wait()));
  EXPECT_TRUE(folder.Names().empty()) << GetParam().what;
  EXPECT_EQ(server.Requests().size(), 2u);
}

std::string Schedule(const std::string& days) {
  return "<Holiday><Fests><Fest ID=\"1\" Day=\"20270101\" Desc=\"元旦\"/></Fests>" + days +
         "</Holiday>";
}

// 28 days in each of January and February 2027, 56 real rest days in all, so the count alone is
// what is wrong.
std::string ManyRestDays() {
  std::string free = "<Free>";
  for (int d = 1; d <= 28; ++d)
    for (int m : {1, 2})
      free += "<Day>2027" + std::string(m == 1 ? "01" : "02") + (d < 10 ? "0" : "") +
              std::to_string(d) + "</Day>";
  return Schedule(free + "</Free>");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BadSchedule,
    ::testing::Values(
        BadScheduleCase{"an error page", "<html><body>502 Bad Gateway</body></html>"},
        BadScheduleCase{"an empty schedule", "<Holiday></Holiday>"},
        BadScheduleCase{"a date that does not exist", Schedule("<Free><Day>20270230</Day></Free>")},
        BadScheduleCase{
            "a day both off and on",
            Schedule("<Duty><Day>20270102</Day></Duty><Free><Day>20270102</Day></Free>")},
        BadScheduleCase{
            "an unknown holiday",
            "<Holiday><Fests><Fest Day=\"20270101\" Desc=\"免费领奖\"/></Fests></Holiday>"},
        BadScheduleCase{"56 rest days in a year", ManyRestDays()},
        BadScheduleCase{"larger than the limit",
                        Schedule("<!--" + std::string(kMaxDownloadedHolidayBytes, 'x') + "-->")}),
    [](const auto& info) { return test::NamePart(info.param.what); });

TEST_F(Services, ServerUnreachable_RunStartupWorker_TriesEachRoundAndChangesNothing) {
  // A port that refuses connections, so every attempt fails at once.
  testing::RefusingPort port;
  TempFolder folder;
  StopSignal stop;
  FakeWaits waits(3);
  EXPECT_FALSE(RunStartupWorker("http://127.0.0.1:" + std::to_string(port.Port()),
                                folder.File("holiday.xml"), stop, waits.Wait()));
  EXPECT_EQ(waits.pauses.size(), 4u);  // three attempts, then told to stop
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(Services, DownloadHanging_Stop_AbortsAtOnceAndLeavesNoFile) {
  std::promise<void> asked;
  TestServer server([&asked](const TestRequest&) {
    asked.set_value();
    TestResponse r;
    r.body = std::string(100000, 'x');
    // Only 10 of the 100000 bytes are sent and the connection is then kept open, so the download
    // is in progress when Stop is called.
    r.sendBytes = 10;
    r.holdOpen = true;  // a server that never finishes
    return r;
  });
  TempFolder folder;
  BackgroundServices services;
  ServicesConfig config;
  config.downloadBase = server.Url("");
  config.holidayPath = folder.File("holiday.xml");
  // This wait never says stop, so only Stop can end the worker.
  config.workerWait = [](milliseconds) { return false; };
  config.stopGrace = std::chrono::minutes(5);  // wait for the thread itself
  services.Start(config);
  ASSERT_EQ(asked.get_future().wait_for(test::kWaitLimit), std::future_status::ready);
  EXPECT_TRUE(services.WorkerRunning());
  EXPECT_TRUE(services.Stop());
  EXPECT_FALSE(services.WorkerRunning());
  EXPECT_TRUE(folder.Names().empty());  // neither the file nor a temporary one
  EXPECT_EQ(server.Requests().size(), 1u);
}

// A holiday path and a version alone start nothing: with no download base and no report host,
// neither thread runs.
TEST_F(Services, NothingConfigured_Start_RunsNoThread) {
  BackgroundServices services;
  ServicesConfig config;
  config.holidayPath = "/tmp/never-written.xml";
  config.report.version = "1.0.0.0";
  services.Start(config);
  EXPECT_FALSE(services.WorkerRunning());
  EXPECT_FALSE(services.ReportRunning());
  EXPECT_TRUE(services.Stop());
}

// ---- The usage report ----

// A UDP socket on 127.0.0.1 at an ephemeral port.
class UdpReceiver {
 public:
  // sin_port is left zero, so bind takes a free port the system picks, and getsockname reads it
  // back into port_.
  UdpReceiver() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd_.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    timeval tv{10, 0};  // only so a missing datagram fails instead of hanging
    setsockopt(fd_.get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  uint16_t Port() const { return port_; }
  // One datagram (up to 2048 bytes); empty when none came.
  std::vector<uint8_t> Receive() {
    std::vector<uint8_t> data(2048);
    const ssize_t n = recv(fd_.get(), data.data(), data.size(), 0);
    // recv gives -1 on the timeout or an error; that and 0 both leave an empty vector.
    data.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return data;
  }

 private:
  UniqueFd fd_;
  uint16_t port_ = 0;
};

// The datagram as the server expects it, written out field by field.
std::vector<uint8_t> ExpectedReport(const std::string& version, const std::string& deviceId,
                                    int32_t unionId, int32_t installDate) {
  // Seven 32-bit little-endian fields, the version padded to 32 bytes with NULs, the device id, a
  // NUL, the install date and a final NUL: 28 + 32 + 32 + 1 + 4 + 1 = 98 bytes for a 32-character
  // id.
  std::vector<uint8_t> d;
  auto le32 = [&d](uint32_t v) {
    // The lowest byte goes first.
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  le32(0x6D7AB9C8);
  le32(0);
  le32(1);
  le32(98);
  le32(3);
  le32(104);
  le32(static_cast<uint32_t>(unionId));
  std::string v = version;
  // Pads with NULs, or cuts, to exactly 32 bytes.
  v.resize(32, '\0');
  d.insert(d.end(), v.begin(), v.end());
  d.insert(d.end(), deviceId.begin(), deviceId.end());
  d.push_back(0);
  le32(static_cast<uint32_t>(installDate));
  d.push_back(0);
  return d;
}

TEST_F(Services, ReportHostSet_RunUsageReportThread_SendsThe98BytesEveryMinute) {
  UdpReceiver receiver;
  ReportContext context;
  context.host = "localhost";
  context.port = receiver.Port();
  context.version = "0.1.0.0";
  context.appId = 104;
  context.unionId = 2047;
  context.installDate = 20250128;
  StopSignal stop;
  // Two pauses pass and the third stops the thread, so two datagrams are expected, each after a
  // pause of kUsageReportInterval.
  FakeWaits waits(2);
  int computed = 0;
  RunUsageReportThread(context, stop, waits.Wait(), [&computed] {
    ++computed;
    return std::string("0123456789abcdef0123456789abcdef");
  });
  EXPECT_EQ(waits.pauses, std::vector<milliseconds>(3, kUsageReportInterval));
  EXPECT_EQ(computed, 1);  // once, then kept
  // "localhost" is looked up once and the address found is kept in the context.
  EXPECT_EQ(context.address, "127.0.0.1");
  const std::vector<uint8_t> expected =
      ExpectedReport("0.1.0.0", "0123456789abcdef0123456789abcdef", 2047, 20250128);
  ASSERT_EQ(expected.size(), 98u);
  EXPECT_EQ(receiver.Receive(), expected);
  EXPECT_EQ(receiver.Receive(), expected);
}

TEST_F(Services, LongVersion_BuildUsageReport_CutsTo31BytesAndKeepsTheNul) {
  ReportContext context;
  context.version = ReportVersionText(std::string(40, '9'));
  context.deviceId = std::string(32, 'a');
  const UsageReport r = BuildUsageReport(context);
  // Bytes 28 to 58 follow the seven header fields: 40 nines are cut to 31, byte 59 is the NUL
  // ending the version, and the device id starts at byte 60.
  EXPECT_EQ(std::string(r.begin() + 28, r.begin() + 59), std::string(31, '9'));
  EXPECT_EQ(r[59], 0);
  EXPECT_EQ(r[60], 'a');
  // A character is never split: "版" (3 bytes) across byte 31 goes whole.
  EXPECT_EQ(ReportVersionText(std::string(30, '1') + "版"), std::string(30, '1'));
}

TEST_F(Services, StoppedBeforeFirstMinute_RunUsageReportThread_SendsNothing) {
  UdpReceiver receiver;
  ReportContext context;
  context.host = "127.0.0.1";
  context.port = receiver.Port();
  StopSignal stop;
  // FakeWaits(0) stops the thread at its first pause, so the device id is never computed and no
  // address is looked up.
  FakeWaits waits(0);
  int computed = 0;
  RunUsageReportThread(context, stop, waits.Wait(), [&computed] {
    ++computed;
    return std::string(32, '0');
  });
  EXPECT_EQ(computed, 0);
  EXPECT_TRUE(context.address.empty());
}

// ---- Configuration ----

TEST_F(Services, TwoNetIni_LoadNetSettingsLayered_DataFolderWinsKeyByKey) {
  TempFolder program, data;
  program.Write("net.ini",
                "[VeskoSoft]\ndownload=https://dl.example\napi=https://api.example\n"
                "report=report.example\n");
  data.Write("net.ini", "[VeskoSoft]\nreport=\nusercenter=https://me.example\n");
  // The later folder wins key by key: report is set empty there and stays empty, usercenter is
  // added, and download and api come from the program folder.
  LoadNetSettingsLayered({program.Path(), data.Path()});
  const NetSettings s = CurrentNetSettings();
  EXPECT_EQ(s.download, "https://dl.example");
  EXPECT_EQ(s.api, "https://api.example");
  EXPECT_EQ(s.usercenter, "https://me.example");
  EXPECT_EQ(s.report, "");  // the user turned the report off
}

}  // namespace
}  // namespace vr
