// net.ini's `dns` with a libcurl that cannot use it itself: the program asks
// the named servers. A DNS server on 127.0.0.1 is played here (it answers A
// questions for names under .test with 127.0.0.1 and refuses the rest).
#include "net/DnsResolve.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "net/Http.h"
#include "net/NetSettings.h"

namespace vr {
namespace {

// A DNS server on a UDP port of 127.0.0.1, recording the names it is asked.
class TestDnsServer {
 public:
  TestDnsServer() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TestDnsServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      unsigned char q[512];
      sockaddr_in from{};
      socklen_t fromLen = sizeof from;
      const ssize_t n = recvfrom(fd_, q, sizeof q, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
      if (n < 12) continue;
      // The question's name, label by label, then its type and class.
      std::string name;
      size_t at = 12;
      while (at < static_cast<size_t>(n) && q[at] != 0) {
        if (!name.empty()) name += '.';
        name.append(reinterpret_cast<const char*>(q + at + 1), q[at]);
        at += q[at] + 1u;
      }
      const size_t questionEnd = at + 5;
      if (questionEnd > static_cast<size_t>(n)) continue;
      const bool typeA = q[at + 1] == 0 && q[at + 2] == 1;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.push_back(name);
      }
      const bool known = typeA && name.size() > 5 && name.substr(name.size() - 5) == ".test";
      std::vector<unsigned char> r(q, q + questionEnd);
      r[2] = 0x85;                 // an answer, authoritative, recursion wanted as asked
      r[3] = known ? 0x80 : 0x83;  // recursion available; NXDOMAIN for the rest
      r[6] = 0;
      r[7] = known ? 1 : 0;  // answers
      r[8] = r[9] = r[10] = r[11] = 0;
      if (known) {
        const unsigned char record[] = {0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
        r.insert(r.end(), record, record + sizeof record);
      }
      sendto(fd_, r.data(), r.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    }
  }

  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> asked_;
  std::thread thread_;
};

TEST(DnsServersTest, List_IPv4AddressesWithOptionalPort) {
  std::vector<std::string> refused;
  const auto servers = ParseDnsServers(
      " 1.1.1.1:5353, 8.8.8.8 ,::1,host.example,1.2.3.4:0,1.2.3.4:,9.9.9.9:x", &refused);
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(ntohs(servers[0].sin_port), 5353);
  EXPECT_EQ(ntohl(servers[0].sin_addr.s_addr), 0x01010101u);
  EXPECT_EQ(ntohs(servers[1].sin_port), 53);
  EXPECT_EQ(refused, (std::vector<std::string>{"::1", "host.example", "1.2.3.4:0",
                                               "1.2.3.4:", "9.9.9.9:x"}));
  EXPECT_TRUE(ParseDnsServers("").empty());
}

class NamedDnsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitHttpLibrary(); }
  void TearDown() override { SetNetSettings(NetSettings{}); }
  void UseDns(const std::string& servers) {
    NetSettings s;
    s.dnsServers = servers;
    SetNetSettings(s);
  }
  TestDnsServer dns_;
  testing::TestServer web_{[](const testing::TestRequest&) {
    testing::TestResponse r;
    r.body = "found";
    return r;
  }};
};

TEST_F(NamedDnsTest, NameOnlyTheNamedServerKnows_Get_ReachesItsAddress) {
  const std::string url = web_.UrlFor("tools.test", "/x");
  std::string body;
  UseDns(dns_.Address());
  ASSERT_TRUE(HttpGet(url, body));
  EXPECT_EQ(body, "found");
  EXPECT_EQ(dns_.Asked().back(), "tools.test");
}

TEST_F(NamedDnsTest, NameTheNamedServerRefuses_Get_FailsWithoutAsking) {
  UseDns(dns_.Address());
  std::string body;
  EXPECT_FALSE(HttpGet(web_.UrlFor("localhost.invalid", "/x"), body));
  EXPECT_TRUE(web_.Requests().empty());
  EXPECT_FALSE(dns_.Asked().empty());
  // An address needs nobody.
  EXPECT_TRUE(HttpGet(web_.Url("/y"), body));
}

TEST(DnsResolveTest, Answer_AddressesOfTheName) {
  TestDnsServer dns;
  const auto servers = ParseDnsServers(dns.Address());
  EXPECT_EQ(ResolveWith(servers, "a.test"), std::vector<std::string>{"127.0.0.1"});
  EXPECT_TRUE(ResolveWith(servers, "a.example").empty());
}

}  // namespace
}  // namespace vr
