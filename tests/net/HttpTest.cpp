/*
 * Runs HttpGet, HttpDownload, HttpEnsureFile and the net.ini loader against local TestServer
 * instances and checks what each call returns, what it leaves in the body or folder, and what the
 * server saw. Each test gives a TestServer a handler that builds a TestResponse per request, so
 * the test controls status, framing, truncation, stalls and dropped connections. Afterwards it
 * inspects the server's recorded requests, connection count and body bytes sent, plus the names
 * left in a TempFolder. The net settings are process-wide state, so the Http fixture resets them
 * around every test, and InitHttpLibrary runs once per suite before any request.
 */
#include "net/Http.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "TestCa.h"
#include "TestServer.h"
#include "net/NetSettings.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

// Only the DNS list and CA file are set; every other field keeps the NetSettings default.
NetSettings Net(const std::string& dns, const std::string& caFile) {
  NetSettings s;
  s.dnsServers = dns;
  s.caFile = caFile;
  return s;
}

using test::ReadFileText;
using test::TempFolder;
using test::WriteFileText;
using testing::Pem;
using testing::RefusingPort;
using testing::TestCa;
using testing::TestRequest;
using testing::TestResponse;
using testing::TestServer;

// The status is left at TestResponse's default, so tests that expect success rely on that default.
TestResponse Ok(std::string body) {
  TestResponse r;
  r.body = std::move(body);
  return r;
}

// This builds an answer with an explicit status and an optional body, which the 404 cases use to
// check that the body still comes back.
TestResponse Status(int status, std::string body = "") {
  TestResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// The location is sent unchanged, so it can be a path on the same server or a full URL to another
// server or scheme.
TestResponse Redirect(const std::string& location) {
  TestResponse r;
  r.status = 302;
  r.headers.push_back("Location: " + location);
  return r;
}

// Each request becomes "METHOD path" in arrival order, query string included, so a comparison
// checks the exact sequence as well as the count.
std::vector<std::string> Paths(const TestServer& server) {
  std::vector<std::string> out;
  for (const TestRequest& r : server.Requests()) out.push_back(r.method + " " + r.path);
  return out;
}

// Net settings are global, so clearing them before and after each test keeps a CA file or DNS list
// set in one test out of the next.
class Http : public ::testing::Test {
 protected:
  // The library is initialised once for the whole suite, before any test issues a request.
  static void SetUpTestSuite() { InitHttpLibrary(); }
  void SetUp() override { SetNetSettings(NetSettings{}); }
  void TearDown() override { SetNetSettings(NetSettings{}); }
};

// ---- HttpGet over plain HTTP ----

TEST_F(Http, Answer200_Get_ReturnsTrueAndBody) {
  // Non-ASCII text in the body checks that the bytes come back unchanged.
  TestServer server([](const TestRequest&) { return Ok("hello 北京"); });
  // The body is prefilled so the check shows it is replaced, not appended to.
  std::string body = "stale";
  EXPECT_TRUE(HttpGet(server.Url("/weather?city=1"), body));
  EXPECT_EQ(body, "hello 北京");
  EXPECT_EQ(Paths(server), std::vector<std::string>{"GET /weather?city=1"});
}

struct StatusCase {
  int status;
  bool result;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.status; }

class HttpStatus : public Http, public ::testing::WithParamInterface<StatusCase> {};

// Whatever the status, the body the server sent is returned, and a single connection shows that an
// HTTP error status is not retried.
TEST_P(HttpStatus, Answer_Get_IsNotRetriedAndKeepsBody) {
  TestServer server([](const TestRequest&) { return Status(GetParam().status, "page"); });
  std::string body;
  EXPECT_EQ(HttpGet(server.Url("/x"), body), GetParam().result);
  EXPECT_EQ(body, "page");
  EXPECT_EQ(server.Connections(), 1);
}

// 299 is the top of the success range. 301 here has no Location header, so there is nothing to
// follow and it counts as a failure.
INSTANTIATE_TEST_SUITE_P(Cases, HttpStatus,
                         ::testing::Values(StatusCase{200, true}, StatusCase{299, true},
                                           StatusCase{404, false}, StatusCase{500, false},
                                           StatusCase{301, false}),
                         [](const auto& info) {
                           return test::CaseName("status", info.param.status);
                         });

// Every framing must give back the full 300000 bytes: Content-Length, chunked, and body ended by
// closing the connection.
TEST_F(Http, BodyFramings_Get_ReadWholeBody) {
  const std::string big(300000, 'z');
  for (auto framing : {TestResponse::Framing::kLength, TestResponse::Framing::kChunked,
                       TestResponse::Framing::kClose}) {
    // A fresh server per framing keeps each pass's request counts separate.
    TestServer server([&](const TestRequest&) {
      TestResponse r = Ok(big);
      r.framing = framing;
      return r;
    });
    std::string body;
    EXPECT_TRUE(HttpGet(server.Url("/"), body));
    EXPECT_EQ(body, big);
  }
}

TEST_F(Http, ConnectionRefused_Get_ReturnsFalseWithEmptyBody) {
  RefusingPort port;
  // A stale value must be cleared when the call fails.
  std::string body = "stale";
  EXPECT_FALSE(HttpGet("http://127.0.0.1:" + std::to_string(port.Port()) + "/", body));
  EXPECT_TRUE(body.empty());
}

// When the connection drops every time, the call gives up after three connections and leaves the
// body empty.
TEST_F(Http, ConnectionDroppedEveryTime_Get_TriesThreeTimesThenFalse) {
  TestServer server([](const TestRequest&) {
    TestResponse r;
    r.dropConnection = true;
    return r;
  });
  std::string body = "stale";
  EXPECT_FALSE(HttpGet(server.Url("/"), body));
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(server.Connections(), 3);
}

// Only 5 of the 16 promised bytes arrive on the first connection. The retry must start the body
// afresh, so the result is 16 bytes, not 5 partial bytes followed by the whole answer.
TEST_F(Http, FirstTransferCutShort_Get_RetriesAndKeepsOnlyTheWholeAnswer) {
  std::atomic<int> calls{0};
  TestServer server([&](const TestRequest&) {
    TestResponse r = Ok("0123456789abcdef");
    // The counter is atomic because the handler runs on the server's side, and the post-increment
    // makes only the first call see 0.
    if (calls++ == 0) r.sendBytes = 5;  // Content-Length promises 16
    return r;
  });
  std::string body;
  EXPECT_TRUE(HttpGet(server.Url("/"), body));
  EXPECT_EQ(body, "0123456789abcdef");
  EXPECT_EQ(server.Connections(), 2);
}

// Two hops with relative Locations are followed, each one as a GET.
TEST_F(Http, Redirect_Get_FollowsToTarget) {
  TestServer server([](const TestRequest& r) {
    if (r.path == "/start") return Redirect("/middle");
    if (r.path == "/middle") return Redirect("/final");
    return Ok("arrived");
  });
  std::string body;
  EXPECT_TRUE(HttpGet(server.Url("/start"), body));
  EXPECT_EQ(body, "arrived");
  EXPECT_EQ(Paths(server), (std::vector<std::string>{"GET /start", "GET /middle", "GET /final"}));
}

// An endless redirect must end. Each attempt may send its first request plus at most
// kHttpMaxRedirects redirected ones, which bounds the total requests.
TEST_F(Http, RedirectLoop_Get_GivesUp) {
  TestServer server([](const TestRequest&) { return Redirect("/again"); });
  std::string body;
  EXPECT_FALSE(HttpGet(server.Url("/again"), body));
  EXPECT_TRUE(body.empty());
  EXPECT_LE(server.Requests().size(),
            static_cast<size_t>(kHttpGetAttempts * (kHttpMaxRedirects + 1)));
}

// A redirect to a file: URL fails instead of reading a local file.
TEST_F(Http, RedirectToLocalFile_Get_IsRefused) {
  TestServer server([](const TestRequest&) { return Redirect("file:///etc/passwd"); });
  std::string body;
  EXPECT_FALSE(HttpGet(server.Url("/"), body));
  EXPECT_TRUE(body.empty());
}

// A non-HTTP scheme and a string that is not a URL both fail, and the body is emptied.
TEST_F(Http, NonHttpUrl_Get_IsRefused) {
  std::string body;
  EXPECT_FALSE(HttpGet("file:///etc/passwd", body));
  EXPECT_TRUE(body.empty());
  EXPECT_FALSE(HttpGet("not a url", body));
}

// Six concurrent calls each expect the answer for their own path, which shows that threads do not
// swap bodies. The success counter is atomic because the threads update it together.
TEST_F(Http, ManyThreads_Get_EachGetsItsOwnAnswer) {
  TestServer server([](const TestRequest& r) { return Ok("answer" + r.path); });
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&, i] {
      std::string body;
      if (HttpGet(server.Url("/" + std::to_string(i)), body) &&
          body == "answer/" + std::to_string(i))
        ++good;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(good.load(), 6);
}

// ---- TLS ----

class HttpTls : public Http {
 protected:
  // The test CA's certificate is written to disk for each test, but it is trusted only after
  // TrustTestCa points the settings at it.
  void SetUp() override {
    Http::SetUp();
    WriteFileText(dir_.File("ca.pem"), ca_.CertPem());
  }
  // This sets the CA file only. The DNS list is empty.
  void TrustTestCa() { SetNetSettings(Net("", dir_.File("ca.pem"))); }

  TempFolder dir_;
  TestCa ca_;
};

// The CA is not configured, so the handshake fails before any HTTP request reaches the server. The
// three connections show it is retried like a dropped connection.
TEST_F(HttpTls, CertificateFromUnknownCa_Get_IsRefused) {
  Pem pem = ca_.Issue("IP:127.0.0.1");
  TestServer server([](const TestRequest&) { return Ok("secret"); }, &pem);
  std::string body;
  EXPECT_FALSE(HttpGet(server.Url("/"), body));
  EXPECT_TRUE(body.empty());
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(server.Connections(), 3);
}

TEST_F(HttpTls, CertificateFromConfiguredCa_Get_Succeeds) {
  // The certificate names both the IP and localhost, so the URL by address and the URL by host
  // name both verify.
  Pem pem = ca_.Issue("IP:127.0.0.1,DNS:localhost");
  TestServer server([](const TestRequest&) { return Ok("secret"); }, &pem);
  TrustTestCa();
  std::string body;
  EXPECT_TRUE(HttpGet(server.Url("/"), body));
  EXPECT_EQ(body, "secret");
  EXPECT_TRUE(HttpGet(server.UrlFor("localhost", "/"), body));
}

// A trusted CA is not enough: the certificate must name the host being contacted.
TEST_F(HttpTls, CertificateForAnotherHost_Get_IsRefusedEvenFromConfiguredCa) {
  Pem pem = ca_.Issue("DNS:other.example");
  TestServer server([](const TestRequest&) { return Ok("secret"); }, &pem);
  TrustTestCa();
  std::string body;
  EXPECT_FALSE(HttpGet(server.Url("/"), body));
  EXPECT_TRUE(body.empty());
  EXPECT_TRUE(server.Requests().empty());
}

// A self-signed certificate is refused even though a CA file is configured, because it was not
// issued by that CA.
TEST_F(HttpTls, SelfSignedCertificate_Get_IsRefused) {
  Pem pem = TestCa::SelfSigned("IP:127.0.0.1");
  TestServer server([](const TestRequest&) { return Ok("secret"); }, &pem);
  TrustTestCa();
  std::string body;
  EXPECT_FALSE(HttpGet(server.Url("/"), body));
  EXPECT_TRUE(server.Requests().empty());
}

// A CA file that does not exist makes neither kind of call unusable. TLS to the test CA still
// fails, since only the configured file trusts it, while plain HTTP works.
TEST_F(HttpTls, MissingCaFile_Requests_StillWorkWithSystemStore) {
  SetNetSettings(Net("", dir_.File("no-such-ca.pem")));
  Pem pem = ca_.Issue("IP:127.0.0.1");
  TestServer tls([](const TestRequest&) { return Ok("secret"); }, &pem);
  TestServer plain([](const TestRequest&) { return Ok("open"); });
  std::string body;
  EXPECT_FALSE(HttpGet(tls.Url("/"), body));
  EXPECT_TRUE(HttpGet(plain.Url("/"), body));
  EXPECT_EQ(body, "open");
}

// Moving from http to https on a trusted server is allowed.
TEST_F(HttpTls, RedirectFromHttpToTrustedHttps_Get_Follows) {
  Pem pem = ca_.Issue("IP:127.0.0.1");
  TestServer tls([](const TestRequest&) { return Ok("moved here"); }, &pem);
  TestServer plain([&](const TestRequest&) { return Redirect(tls.Url("/x")); });
  TrustTestCa();
  std::string body;
  EXPECT_TRUE(HttpGet(plain.Url("/"), body));
  EXPECT_EQ(body, "moved here");
}

// Once encrypted, a request never goes on in plain text: a redirect from
// https to http is refused before anything is sent there.
TEST_F(HttpTls, RedirectFromHttpsToHttp_Get_IsRefused) {
  // The https-to-http redirect fails both with and without sameOriginOnly, and the plain server
  // never gets a request.
  Pem pem = ca_.Issue("IP:127.0.0.1");
  TestServer plain([](const TestRequest&) { return Ok("in the clear"); });
  TestServer tls([&](const TestRequest&) { return Redirect(plain.Url("/x")); }, &pem);
  TrustTestCa();
  std::string body;
  EXPECT_FALSE(HttpGet(tls.Url("/"), body));
  HttpGetLimits limits;
  limits.sameOriginOnly = true;
  EXPECT_FALSE(HttpGet(tls.Url("/"), body, limits));
  EXPECT_TRUE(plain.Requests().empty());
}

// A request that carries private data follows redirects on its own server
// only: another host or port never sees it.
TEST_F(Http, PrivateRequestRedirectedElsewhere_Get_IsRefused) {
  // Handler routes by path prefix. /same redirects on the same server. /host redirects to the
  // other server under the name localhost. Everything else, here /port, redirects to the other
  // server's address URL, which differs only in port.
  TestServer other([](const TestRequest&) { return Ok("elsewhere"); });
  TestServer server([&](const TestRequest& r) {
    // rfind with start position 0 is a prefix test.
    if (r.path.rfind("/same", 0) == 0) return Redirect("/final?id=1");
    if (r.path.rfind("/final", 0) == 0) return Ok("here");
    if (r.path.rfind("/host", 0) == 0) return Redirect(other.UrlFor("localhost", "/x"));
    return Redirect(other.Url("/x"));
  });
  HttpGetLimits limits;
  limits.sameOriginOnly = true;
  std::string body;
  EXPECT_TRUE(HttpGet(server.Url("/same?id=1"), body, limits));
  EXPECT_EQ(body, "here");
  EXPECT_FALSE(HttpGet(server.Url("/port?id=1"), body, limits));
  EXPECT_FALSE(HttpGet(server.Url("/host?id=1"), body, limits));
  // The last failed call must have cleared the body left by the successful one.
  EXPECT_TRUE(body.empty());
  EXPECT_TRUE(other.Requests().empty());
}

// A download refused at the TLS step creates neither the file nor any temporary file.
TEST_F(HttpTls, DownloadOverUntrustedTls_LeavesNothing) {
  Pem pem = ca_.Issue("IP:127.0.0.1");
  TestServer server([](const TestRequest&) { return Ok("forged holidays"); }, &pem);
  TempFolder out;
  EXPECT_FALSE(HttpDownload(server.Url("/holiday.xml"), nullptr, 0, out.File("holiday.xml")));
  EXPECT_TRUE(out.Names().empty());
}

// ---- net.ini ----

TEST_F(Http, NetIni_Load_ReadsDnsAndCaFile) {
  // Only the [VeskoSoft] section counts, spaces around the key and value are trimmed, and a
  // relative cafile is resolved against the ini's folder.
  TempFolder dir;
  WriteFileText(
      dir.File("net.ini"),
      "[Other]\ndns=9.9.9.9\n[VeskoSoft]\ndns = 1.1.1.1:53,8.8.8.8 \ncafile=certs/private.pem\n");
  LoadNetSettingsFrom(dir.File("net.ini"));
  EXPECT_EQ(CurrentNetSettings().dnsServers, "1.1.1.1:53,8.8.8.8");
  EXPECT_EQ(CurrentNetSettings().caFile, dir.File("certs/private.pem"));
  // A second load replaces everything: the absent dns key becomes empty, and an absolute cafile is
  // kept as written.
  WriteFileText(dir.File("net.ini"), "[VeskoSoft]\ncafile=/etc/x.pem\n");
  LoadNetSettingsFrom(dir.File("net.ini"));
  EXPECT_EQ(CurrentNetSettings().dnsServers, "");
  EXPECT_EQ(CurrentNetSettings().caFile, "/etc/x.pem");
}

// A missing net.ini clears settings set earlier instead of keeping them.
TEST_F(Http, NoNetIni_Load_LeavesSettingsEmpty) {
  TempFolder dir;
  SetNetSettings(Net("1.2.3.4", "/x.pem"));
  LoadNetSettingsFrom(dir.File("net.ini"));
  EXPECT_EQ(CurrentNetSettings().dnsServers, "");
  EXPECT_EQ(CurrentNetSettings().caFile, "");
}

TEST_F(Http, DnsServersConfigured_GetByAddress_StillWorks) {
  TestServer server([](const TestRequest&) { return Ok("ok"); });
  SetNetSettings(Net("127.0.0.1:1", ""));
  std::string body;
  EXPECT_TRUE(HttpGet(server.Url("/"), body));
  EXPECT_EQ(body, "ok");
}

// ---- HttpDownload ----

std::atomic<int> gProgressCalls{0};
// The progress callback is a plain function pointer with no captures, so it records into globals.
// They are atomic in case the transfer reports from another thread, and a test resets them before
// use.
std::atomic<int32_t> gProgressUser{0};
std::atomic<double> gProgressMaxNow{0};

// This counts calls, keeps the last user value and the largest dlNow seen, and returns 0 so the
// transfer continues.
int32_t RecordProgress(int32_t user, double, double dlNow, double, double) {
  ++gProgressCalls;
  gProgressUser = user;
  if (dlNow > gProgressMaxNow) gProgressMaxNow = dlNow;
  return 0;
}

// Returning non-zero once any byte has arrived asks the transfer to abort.
int32_t AbortOnFirstByte(int32_t, double, double dlNow, double, double) {
  return dlNow > 0 ? 1 : 0;
}

// The user value 4242 must reach the callback unchanged, and the largest reported byte count must
// equal the 200000-byte body.
TEST_F(Http, NewFile_Download_WritesItAndLeavesNoTemporary) {
  const std::string content(200000, 'h');
  TestServer server([&](const TestRequest&) { return Ok(content); });
  TempFolder dir;
  gProgressCalls = 0;
  gProgressMaxNow = 0;
  ASSERT_TRUE(
      HttpDownload(server.Url("/holiday.xml"), &RecordProgress, 4242, dir.File("holiday.xml")));
  EXPECT_EQ(ReadFileText(dir.File("holiday.xml")), content);
  // Only the final name remains, which shows no temporary file was left behind.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"holiday.xml"});
  EXPECT_GT(gProgressCalls.load(), 0);
  EXPECT_EQ(gProgressUser.load(), 4242);
  EXPECT_EQ(gProgressMaxNow.load(), static_cast<double>(content.size()));
}

// An existing target is never overwritten: the call fails without even connecting, and the old
// content stays.
TEST_F(Http, ExistingFile_Download_FailsWithoutAnyRequest) {
  TestServer server([](const TestRequest&) { return Ok("new"); });
  TempFolder dir;
  WriteFileText(dir.File("holiday.xml"), "old");
  EXPECT_FALSE(HttpDownload(server.Url("/holiday.xml"), nullptr, 0, dir.File("holiday.xml")));
  EXPECT_EQ(ReadFileText(dir.File("holiday.xml")), "old");
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"holiday.xml"});
}

// "what" is both the failure message and, through NamePart, the test name suffix.
struct FailedDownloadCase {
  const char* what;
  TestResponse response;
  DownloadProgressFn progress;
};

void PrintTo(const FailedDownloadCase& c, std::ostream* os) { *os << c.what; }

class HttpFailedDownload : public Http, public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(HttpFailedDownload, BadTransfer_Download_LeavesNothingBehind) {
  // Each request gets a copy of the case's prepared response.
  TestServer server([](const TestRequest&) { return GetParam().response; });
  TempFolder dir;
  EXPECT_FALSE(HttpDownload(server.Url("/f"), GetParam().progress, 0, dir.File("f.xml")))
      << GetParam().what;
  EXPECT_TRUE(dir.Names().empty()) << GetParam().what;
}

// The server sends only 30000 of the 100000 bytes.
TestResponse CutShort() {
  TestResponse r = Ok(std::string(100000, 'c'));
  r.sendBytes = 30000;
  return r;
}

TestResponse CutShortChunked() {
  TestResponse r = CutShort();
  r.framing = TestResponse::Framing::kChunked;
  return r;
}

// 65536 bytes are sent and then the connection is held open, so the transfer never finishes by
// itself and only an abort or stop ends it.
TestResponse StallsAfterFirstPart() {
  TestResponse r = Ok(std::string(1000000, 's'));
  r.sendBytes = 65536;
  r.holdOpen = true;
  return r;
}

TestResponse Dropped() {
  TestResponse r;
  r.dropConnection = true;
  return r;
}

// Each case must fail and leave the folder empty: two error statuses, truncation under both
// framings, a dropped connection, and an abort requested by the progress callback.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailedDownload,
    ::testing::Values(FailedDownloadCase{"404", Status(404, "missing"), nullptr},
                      FailedDownloadCase{"500", Status(500, "broken"), nullptr},
                      FailedDownloadCase{"cut short", CutShort(), nullptr},
                      FailedDownloadCase{"chunks cut short", CutShortChunked(), nullptr},
                      FailedDownloadCase{"no answer", Dropped(), nullptr},
                      FailedDownloadCase{"aborted by progress", StallsAfterFirstPart(),
                                         &AbortOnFirstByte}),
    [](const auto& info) { return test::NamePart(info.param.what); });

TEST_F(Http, ConnectionRefused_Download_LeavesNothingBehind) {
  RefusingPort port;
  TempFolder dir;
  EXPECT_FALSE(HttpDownload("http://127.0.0.1:" + std::to_string(port.Port()) + "/f", nullptr, 0,
                            dir.File("f")));
  EXPECT_TRUE(dir.Names().empty());
}

// A target in a folder that does not exist fails before any connection is made.
TEST_F(Http, MissingFolder_Download_FailsWithoutRequest) {
  TestServer server([](const TestRequest&) { return Ok("x"); });
  TempFolder dir;
  EXPECT_FALSE(HttpDownload(server.Url("/f"), nullptr, 0, dir.File("no/f")));
  EXPECT_EQ(server.Connections(), 0);
}

// The redirect target's body is saved under the requested file name.
TEST_F(Http, Redirect_Download_SavesTarget) {
  TestServer server(
      [](const TestRequest& r) { return r.path == "/f" ? Redirect("/g") : Ok("target"); });
  TempFolder dir;
  EXPECT_TRUE(HttpDownload(server.Url("/f"), nullptr, 0, dir.File("f")));
  EXPECT_EQ(ReadFileText(dir.File("f")), "target");
}

// ---- HttpEnsureFile ----

TestResponse WithFraming(TestResponse r, TestResponse::Framing framing) {
  // The response is taken by value, so the caller's copy keeps its framing.
  r.framing = framing;
  return r;
}

// A missing file is fetched with a single GET whose path and query are sent unchanged.
TEST_F(Http, MissingFile_EnsureFile_DownloadsIt) {
  TestServer server([](const TestRequest&) { return Ok("<holidays/>"); });
  TempFolder dir;
  EXPECT_TRUE(HttpEnsureFile(dir.File("holiday.xml"), server.Url("/file/clock/holiday.xml?p=5")));
  EXPECT_EQ(ReadFileText(dir.File("holiday.xml")), "<holidays/>");
  EXPECT_EQ(Paths(server), std::vector<std::string>{"GET /file/clock/holiday.xml?p=5"});
}

// A present file is kept with only a HEAD request: no body bytes are sent, even though the
// server's length (5000) differs from the file's (4).
TEST_F(Http, PresentFileAndPositiveLength_EnsureFile_KeepsItWithoutBody) {
  TestServer server([](const TestRequest&) { return Ok(std::string(5000, 'n')); });
  TempFolder dir;
  WriteFileText(dir.File("holiday.xml"), "mine");
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(HttpEnsureFile(dir.File("holiday.xml"), server.Url("/h")));
  // Header text must not be written to stdout, which is captured here.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "headers must not reach the console";
  EXPECT_EQ(ReadFileText(dir.File("holiday.xml")), "mine");  // kept even though the sizes differ
  EXPECT_EQ(Paths(server), std::vector<std::string>{"HEAD /h"});
  EXPECT_EQ(server.BodyBytesSent(), 0u);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"holiday.xml"});
}

// What the server says of its length (none, chunked, 0) says nothing against
// the complete file in place: it is kept, and no body is fetched.
TEST_F(Http, PresentFileAndNoLength_EnsureFile_KeepsIt) {
  // Chunked and close framing give the HEAD answer no Content-Length.
  for (auto framing : {TestResponse::Framing::kChunked, TestResponse::Framing::kClose}) {
    TestServer server([&](const TestRequest&) { return WithFraming(Ok("<fresh/>"), framing); });
    TempFolder dir;
    WriteFileText(dir.File("holiday.xml"), "old");
    EXPECT_TRUE(HttpEnsureFile(dir.File("holiday.xml"), server.Url("/h")));
    EXPECT_EQ(ReadFileText(dir.File("holiday.xml")), "old");
    EXPECT_EQ(Paths(server), std::vector<std::string>{"HEAD /h"});
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"holiday.xml"});
  }
}

// Only "<good/>" counts as a file here, as a real schedule check would judge.
EnsureFileChecks OnlyGood(size_t maxBytes = 0) {
  // maxBytes 0 is the default passed when no limit is wanted. The valid callback reads the file at
  // the given path and accepts only the exact text "<good/>".
  EnsureFileChecks checks;
  checks.maxBytes = maxBytes;
  checks.valid = [](const std::string& path) { return ReadFileText(path) == "<good/>"; };
  return checks;
}

// A present file that fails the check is replaced by a download that passes, and no temporary file
// remains.
TEST_F(Http, PresentFileKnownBroken_EnsureFile_ReplacesItWithAGoodCopy) {
  TestServer server([&](const TestRequest&) {
    return WithFraming(Ok("<good/>"), TestResponse::Framing::kChunked);
  });
  TempFolder dir;
  WriteFileText(dir.File("holiday.xml"), "<html>error</html>");
  EXPECT_TRUE(HttpEnsureFile(dir.File("holiday.xml"), server.Url("/h"), nullptr, OnlyGood()));
  EXPECT_EQ(ReadFileText(dir.File("holiday.xml")), "<good/>");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"holiday.xml"});
}

// A download that fails the checks or the size limit never takes the place
// of the file, missing or present.
struct RefusedCase {
  // The answer is a full handler, so each case can choose status, body and framing.
  const char* what;
  std::function<TestResponse(const TestRequest&)> answer;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class HttpEnsureRefuses : public Http, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(HttpEnsureRefuses, AnswerNotAGoodFile_EnsureFile_FailsAndLeavesTheFolder) {
  // Each case runs with the file missing and with a broken file present. The broken file must
  // survive untouched, and a missing one must stay missing.
  for (bool present : {false, true}) {
    TestServer server(GetParam().answer);
    TempFolder dir;
    if (present) WriteFileText(dir.File("holiday.xml"), "broken");
    // The limit is 64 bytes. The two oversized cases send 1 << 20 = 1048576 bytes, and "<good/>"
    // itself fits.
    EXPECT_FALSE(HttpEnsureFile(dir.File("holiday.xml"), server.Url("/h"), nullptr, OnlyGood(64)))
        << GetParam().what;
    if (present) {
      EXPECT_EQ(ReadFileText(dir.File("holiday.xml")), "broken") << GetParam().what;
      EXPECT_EQ(dir.Names(), std::vector<std::string>{"holiday.xml"}) << GetParam().what;
    } else {
      EXPECT_TRUE(dir.Names().empty()) << GetParam().what;
    }
  }
}

// Refused: a 200 page that fails the check, an empty body, oversize with and without a length, a
// 404 whose body would pass, and a chunked body cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpEnsureRefuses,
    ::testing::Values(RefusedCase{"error page with 200",
                                  [](const TestRequest&) { return Ok("<html/>"); }},
                      RefusedCase{"empty", [](const TestRequest&) { return Ok(""); }},
                      RefusedCase{"over the limit with a length",
                                  [](const TestRequest&) { return Ok(std::string(1 << 20, 'x')); }},
                      RefusedCase{"over the limit without a length",
                                  [](const TestRequest&) {
                                    return WithFraming(Ok(std::string(1 << 20, 'x')),
                                                       TestResponse::Framing::kChunked);
                                  }},
                      RefusedCase{"404", [](const TestRequest&) { return Status(404, "<good/>"); }},
                      RefusedCase{"cut short",
                                  [](const TestRequest&) {
                                    return WithFraming(CutShort(), TestResponse::Framing::kChunked);
                                  }}),
    [](const auto& info) { return test::NamePart(info.param.what); });

// When the server cannot be reached, the call fails but the file already in place is kept.
TEST_F(Http, PresentFileAndServerDown_EnsureFile_FailsAndKeepsIt) {
  RefusingPort port;
  TempFolder dir;
  WriteFileText(dir.File("holiday.xml"), "old");
  EXPECT_FALSE(HttpEnsureFile(dir.File("holiday.xml"),
                              "http://127.0.0.1:" + std::to_string(port.Port()) + "/h"));
  EXPECT_EQ(ReadFileText(dir.File("holiday.xml")), "old");
}

// A stop flag already set makes the call fail and write nothing.
TEST_F(Http, StopFlagSet_EnsureFile_AbortsAndLeavesNothing) {
  TestServer server([](const TestRequest&) { return StallsAfterFirstPart(); });
  TempFolder dir;
  std::atomic<bool> stop{true};
  EXPECT_FALSE(HttpEnsureFile(dir.File("holiday.xml"), server.Url("/h"), &stop));
  EXPECT_TRUE(dir.Names().empty());
}

// The flag is set from the handler, so it flips while the stalled transfer is under way. The call
// must then abort rather than wait, and leave no file.
TEST_F(Http, StopFlagSetDuringTransfer_EnsureFile_Aborts) {
  std::atomic<bool> stop{false};
  TestServer server([&](const TestRequest&) {
    stop = true;  // the worker is told to stop while the answer is on its way
    return StallsAfterFirstPart();
  });
  TempFolder dir;
  EXPECT_FALSE(HttpEnsureFile(dir.File("holiday.xml"), server.Url("/h"), &stop));
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace vr
