/*
 * Tests the update check: that ConfigureUpdateCheck makes the library's calls in a fixed order,
 * that the check and feedback URLs are built and encoded as expected, how a check reports each
 * kind of server answer, and how versions compare. Live checks run against a TestServer on
 * loopback and read results through Reports, which installs itself as the update reporter and lets
 * a test wait for the report the user asked for. The fixture initialises the HTTP library once per
 * suite, resets network settings before each test and shuts the update library down after each, so
 * no check carries into the next test.
 */
#include "net/UpdateCheck.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "TestServer.h"
#include "net/AppIdentity.h"
#include "net/DeviceId.h"
#include "net/Http.h"
#include "net/NetSettings.h"
#include "tests/support/CaseName.h"
#include "tests/support/WaitUntil.h"

namespace vr {
namespace {

using testing::TestRequest;
using testing::TestResponse;
using testing::TestServer;

// Collects what the update library reports, from its thread.
class Reports {
 public:
  // The reporter is called from the library's thread, so each report is appended under the mutex
  // and waiters are woken.
  Reports() {
    SetUpdateReporter([this](const UpdateResult& r, bool asked) {
      std::lock_guard<std::mutex> lock(mutex_);
      got_.push_back({r, asked});
      changed_.notify_all();
    });
  }
  // Unhooks the reporter when this object goes away.
  ~Reports() { SetUpdateReporter(nullptr); }
  // The first report the user asked for (waits for it).
  UpdateResult Asked() {
    std::unique_lock<std::mutex> lock(mutex_);
    // One deadline covers the whole wait: each wake rescans all reports, and once the limit passes
    // the test fails and gets an empty result instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + test::kWaitLimit;
    for (;;) {
      for (const auto& [result, asked] : got_)
        if (asked) return result;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
        ADD_FAILURE() << "no report the user asked for";
        return {};
      }
    }
  }
  // A copy taken under the lock, so the caller can iterate while reports still arrive.
  std::vector<std::pair<UpdateResult, bool>> All() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<UpdateResult, bool>> got_;
};

class UpdateCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitHttpLibrary(); }
  void SetUp() override { SetNetSettings(NetSettings{}); }
  void TearDown() override { GetIVeskoUpdate()->Shutdown(); }
};

// ---- The library's calls ----

// Records each call as text, in order.
class RecordingUpdate final : public IVeskoUpdate {
 public:
  std::vector<std::string> calls;
  void Init(const std::string& d) override { calls.push_back("Init " + d); }
  void Shutdown() override { calls.push_back("Shutdown"); }
  // MustExit is not recorded and always answers false.
  bool MustExit() override { return false; }
  void CheckNow(WindowHandle) override { calls.push_back("CheckNow"); }
  void SetAppId(int32_t id) override { calls.push_back("SetAppId " + std::to_string(id)); }
  void SetUnionId(int32_t id) override { calls.push_back("SetUnionId " + std::to_string(id)); }
  void SetVersion(const std::string& v) override { calls.push_back("SetVersion " + v); }
  void SetOption(int32_t o) override { calls.push_back("SetOption " + std::to_string(o)); }
  void SetDeviceId(const std::string& d) override { calls.push_back("SetDeviceId " + d); }
  void Start(WindowHandle w) override { calls.push_back("Start " + std::to_string(w)); }
  void SetCheckUrl(const std::string& u) override { calls.push_back("SetCheckUrl " + u); }
  void SetOwnerWindow(WindowHandle w) override {
    calls.push_back("SetOwnerWindow " + std::to_string(w));
  }
  void SetProductName(const std::string& n) override { calls.push_back("SetProductName " + n); }
};

// The check URL comes first and Start last; the URL carries the version, app id 104 and the union
// id as query parameters, and window handle 77 goes to both SetOwnerWindow and Start.
TEST_F(UpdateCheck, ApiConfigured_ConfigureUpdateCheck_MakesTheNineCallsInOrder) {
  RecordingUpdate update;
  ConfigureUpdateCheck(update, 77, "https://api.example/");
  const std::string v = VersionString();
  const std::vector<std::string> expected = {
      "SetCheckUrl https://api.example/?ct=api&ac=updatecheck&version=" + v +
          "&appid=104&unionid=" + std::to_string(UnionId()),
      "SetAppId 104",
      "SetUnionId " + std::to_string(UnionId()),
      "SetVersion " + v,
      "SetOption 64",
      "SetDeviceId " + CachedDeviceId(),
      "SetOwnerWindow 77",
      "SetProductName VeskoRiLi",
      "Start 77"};
  EXPECT_EQ(update.calls, expected);
}

// The base has no trailing slash yet "/?" comes out, as it does for a base ending in a slash, so
// exactly one slash precedes the query; an empty base gives an empty URL.
TEST_F(UpdateCheck, NoInstallIni_BuildUpdateCheckUrl_CarriesUnion1001) {
  EXPECT_EQ(BuildUpdateCheckUrl("http://h:8080", "1.2.3.4", 1001),
            "http://h:8080/?ct=api&ac=updatecheck&version=1.2.3.4&appid=104&unionid=1001");
  EXPECT_EQ(BuildUpdateCheckUrl("", "1.2.3.4", 1001), "");
}

// Spaces in the OS text become '+' and '/' becomes %2F, form-style, and the app name's non-ASCII
// bytes are percent-encoded one byte at a time.
TEST_F(UpdateCheck, FeedbackSite_BuildFeedbackUrlFrom_EncodesNameAndOs) {
  EXPECT_EQ(
      BuildFeedbackUrlFrom("https://fb.example", "0.1.0.0", 1001, "Linux Debian GNU/Linux 12 x64"),
      "https://fb.example/?appname=Vesko%E6%97%A5%E5%8E%86&version=0.1.0.0&appid=104&"
      "unionid=1001&osinfo=Linux+Debian+GNU%2FLinux+12+x64");
  EXPECT_EQ(BuildFeedbackUrlFrom("", "0.1.0.0", 1001, "Linux"), "");
}

// ---- The check against a real server ----

struct AnswerCase {
  std::string name;
  int status;
  std::string body;
  UpdateOutcome outcome;
  std::string message;  // the start of the text the user reads
};

class Answer : public UpdateCheck, public ::testing::WithParamInterface<AnswerCase> {};

// Each case serves a fixed status and body; the outcome, the start of the user's message and the
// open button, 2 for kNewer and 0 otherwise, are compared with the case.
TEST_P(Answer, ServerAnswer_CheckNow_ReportsOutcomeInPlainWords) {
  const AnswerCase& c = GetParam();
  TestServer server([&c](const TestRequest&) {
    TestResponse r;
    r.status = c.status;
    r.body = c.body;
    return r;
  });
  Reports reports;
  ConfigureUpdateCheck(*GetIVeskoUpdate(), 1, server.Url(""));
  // Configuring already calls Start, which may run a background check; CheckNow asks as the user,
  // and Asked picks that report out among any background ones.
  GetIVeskoUpdate()->CheckNow(1);
  const UpdateResult result = reports.Asked();
  EXPECT_EQ(result.outcome, c.outcome);
  const UpdateMessage m = MessageForUpdate(result, VersionString());
  // rfind with position 0 equal to 0 means the text starts with the expected words.
  EXPECT_EQ(m.text.rfind(c.message, 0), 0u) << m.text;
  EXPECT_EQ(m.openButton, c.outcome == UpdateOutcome::kNewer ? 2 : 0);
  ASSERT_FALSE(server.Requests().empty());
  // The first request's path shows the check went to this server with the check query at its
  // start.
  EXPECT_EQ(server.Requests()[0].path.rfind("/?ct=api&ac=updatecheck&version=", 0), 0u);
  // The background check tells the user only of a newer version.
  for (const auto& [r, asked] : reports.All())
    if (!asked) {
      EXPECT_EQ(r.outcome, UpdateOutcome::kNewer);
    }
}

// The "same" case builds its body from VersionString so it matches the running version; failures
// cover a non-success status, non-JSON, an unparsable version, pages with non-web schemes, a JSON
// array and 5000 levels of nesting, each expected as kFailed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Answer,
    ::testing::Values(
        AnswerCase{"newer", 200,
                   R"({"version":"99.1","page":"https://example.org/dl","notes":"新的节日表"})",
                   UpdateOutcome::kNewer, "发现新版本 99.1"},
        AnswerCase{"same", 200, R"({"version":")" + VersionString() + R"("})",
                   UpdateOutcome::kCurrent, "已是最新版本"},
        AnswerCase{"older", 200, R"({"version":"0.0.1","page":"https://example.org/dl"})",
                   UpdateOutcome::kCurrent, "已是最新版本"},
        AnswerCase{"server_error", 503, "busy", UpdateOutcome::kFailed,
                   "检查更新失败：无法连接更新服务器"},
        AnswerCase{"not_json", 200, "<html>hello</html>", UpdateOutcome::kFailed,
                   "检查更新失败：更新服务器的回答无法识别"},
        AnswerCase{"bad_version", 200, R"({"version":"2.x","page":"https://e.org"})",
                   UpdateOutcome::kFailed, "检查更新失败：更新服务器的回答无法识别"},
        AnswerCase{"script_page", 200, R"j({"version":"99","page":"javascript:alert(1)"})j",
                   UpdateOutcome::kFailed, "检查更新失败：更新服务器的回答无法识别"},
        AnswerCase{"file_page", 200, R"({"version":"99","page":"file:///etc/passwd"})",
                   UpdateOutcome::kFailed, "检查更新失败：更新服务器的回答无法识别"},
        AnswerCase{"array", 200, R"([1,2,3])", UpdateOutcome::kFailed,
                   "检查更新失败：更新服务器的回答无法识别"},
        AnswerCase{"deep_nesting", 200, std::string(5000, '[') + std::string(5000, ']'),
                   UpdateOutcome::kFailed, "检查更新失败：更新服务器的回答无法识别"}),
    test::ByName());

// Connecting to a bound but non-listening port is refused at once, and that must come back as
// kFailed.
TEST_F(UpdateCheck, ServerUnreachable_CheckNow_ReportsFailure) {
  testing::RefusingPort port;
  Reports reports;
  ConfigureUpdateCheck(*GetIVeskoUpdate(), 1, "http://127.0.0.1:" + std::to_string(port.Port()));
  GetIVeskoUpdate()->CheckNow(1);
  EXPECT_EQ(reports.Asked().outcome, UpdateOutcome::kFailed);
}

// An answer far larger than any update notice is given up on after a bounded
// read (it used to be held whole in memory: 1 GB took 1.5 GB).
TEST_F(UpdateCheck, HugeAnswer_CheckNow_StopsReadingEarly) {
  // Both framings are tried, one announcing 32 MiB up front and one ending only when the
  // connection closes; under 8 MiB of body may leave the server before the check gives up, and the
  // library is shut down inside the loop so each round starts fresh.
  for (auto framing : {TestResponse::Framing::kLength, TestResponse::Framing::kClose}) {
    TestServer server([framing](const TestRequest&) {
      TestResponse r;
      r.body = "{\"version\":\"99\",\"notes\":\"" + std::string(32 << 20, 'x') + "\"}";
      r.framing = framing;
      return r;
    });
    Reports reports;
    ConfigureUpdateCheck(*GetIVeskoUpdate(), 1, server.Url(""));
    GetIVeskoUpdate()->CheckNow(1);
    EXPECT_EQ(reports.Asked().outcome, UpdateOutcome::kFailed);
    EXPECT_LT(server.BodyBytesSent(), size_t{8} << 20);
    GetIVeskoUpdate()->Shutdown();
  }
}

// The check's URL carries the installation's identity: a redirect to
// another host is not followed.
TEST_F(UpdateCheck, RedirectToAnotherHost_CheckNow_FailsAndTellsItNothing) {
  // This server would give a valid newer answer; it must see no request at all.
  TestServer other([](const TestRequest&) {
    TestResponse r;
    r.body = R"({"version":"99.1","page":"https://example.org/dl"})";
    return r;
  });
  TestServer server([&](const TestRequest&) {
    TestResponse r;
    r.status = 302;
    r.headers.push_back("Location: " + other.UrlFor("localhost", "/steal"));
    return r;
  });
  Reports reports;
  ConfigureUpdateCheck(*GetIVeskoUpdate(), 1, server.Url(""));
  GetIVeskoUpdate()->CheckNow(1);
  EXPECT_EQ(reports.Asked().outcome, UpdateOutcome::kFailed);
  EXPECT_TRUE(other.Requests().empty());
}

// With no API base the check contacts nothing and reports kNotConfigured, whose message mentions
// "api".
TEST_F(UpdateCheck, NoApiServer_CheckNow_SaysSoAndAsksNobody) {
  Reports reports;
  ConfigureUpdateCheck(*GetIVeskoUpdate(), 1, "");
  GetIVeskoUpdate()->CheckNow(1);
  const UpdateResult r = reports.Asked();
  EXPECT_EQ(r.outcome, UpdateOutcome::kNotConfigured);
  EXPECT_NE(MessageForUpdate(r, "0.1.0.0").text.find("api"), std::string::npos);
}

// The server sends one byte of a 5000-byte body and keeps the connection open, so the check stays
// in its read; the promise shows the request has arrived before Shutdown, and the stopped check
// must give no report.
TEST_F(UpdateCheck, CheckHanging_Shutdown_StopsItWithoutReport) {
  std::promise<void> asked;
  TestServer server([&asked](const TestRequest&) {
    asked.set_value();
    TestResponse r;
    r.body = std::string(5000, ' ');
    r.sendBytes = 1;
    r.holdOpen = true;
    return r;
  });
  Reports reports;
  ConfigureUpdateCheck(*GetIVeskoUpdate(), 1, server.Url(""));
  ASSERT_EQ(asked.get_future().wait_for(test::kWaitLimit), std::future_status::ready);
  GetIVeskoUpdate()->Shutdown();  // returns once the check has ended
  EXPECT_TRUE(reports.All().empty());
}

// ---- Versions ----

TEST_F(UpdateCheck, VersionPairs_CompareVersions_OrdersByNumbers) {
  bool ok = false;
  EXPECT_EQ(CompareVersions("1.10", "1.9.9.9", &ok), 1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CompareVersions("1.2", "1.2.0.0", &ok), 0);
  EXPECT_EQ(CompareVersions("0.9.0.1", "1", &ok), -1);
  CompareVersions("1..2", "1", &ok);
  EXPECT_FALSE(ok);
  CompareVersions("1.2.3.4.5", "1", &ok);
  EXPECT_FALSE(ok);
  CompareVersions("", "1", &ok);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace vr
