// HttpGet within limits: a body over the size limit, a transfer over the time
// limit and a stop flag each end the call with false and an empty body,
// without further attempts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestServer.h"
#include "net/Http.h"

namespace vr {
namespace {

using testing::TestRequest;
using testing::TestResponse;
using testing::TestServer;

class HttpBounded : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitHttpLibrary(); }
};

TEST_F(HttpBounded, BodyOverLimit_FalseEmptyOneAttempt) {
  TestServer server([](const TestRequest&) {
    TestResponse r;
    r.body = std::string(4096, 'x');
    return r;
  });
  std::string body;
  HttpGetLimits limits;
  limits.maxBytes = 4095;
  EXPECT_FALSE(HttpGet(server.Url("/big"), body, limits));
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(server.Requests().size(), 1u);
  limits.maxBytes = 4096;
  EXPECT_TRUE(HttpGet(server.Url("/big"), body, limits));
  EXPECT_EQ(body.size(), 4096u);
}

TEST_F(HttpBounded, HangingServer_TimeoutEndsIt) {
  TestServer server([](const TestRequest&) {
    TestResponse r;
    r.body = "never";
    r.sendBytes = 0;
    r.holdOpen = true;
    return r;
  });
  std::string body;
  HttpGetLimits limits;
  limits.timeoutSeconds = 1;
  EXPECT_FALSE(HttpGet(server.Url("/hang"), body, limits));
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpBounded, StopWhileHanging_Aborts) {
  TestServer server([](const TestRequest&) {
    TestResponse r;
    r.body = "never";
    r.sendBytes = 0;
    r.holdOpen = true;
    return r;
  });
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    while (server.Requests().empty()) std::this_thread::yield();
    stop = true;
  });
  std::string body;
  HttpGetLimits limits;
  limits.stop = &stop;
  EXPECT_FALSE(HttpGet(server.Url("/hang"), body, limits));
  stopper.join();
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(server.Requests().size(), 1u);
  // Already stopped: nothing is asked at all.
  EXPECT_FALSE(HttpGet(server.Url("/hang"), body, limits));
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace vr
