/*
 * Tests NetworkMayBeBack, which scans a batch of netlink route messages and says whether any of
 * them could mean connectivity returned, and NetworkWatch, which reads such batches from a socket
 * on a DispatchLoop and calls its subscribers. Message and Batch build bytes shaped like the
 * kernel's messages; Cut and Overlong build malformed batches, which must yield false. The fixture
 * stands in for the kernel's route socket with one end of a datagram socket pair and writes to the
 * other end.
 */
#include "platform/NetworkWatch.h"

#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstring>
#include <vector>

#include "platform/DispatchLoop.h"
#include "platform/headless/FakeLoopTime.h"
#include "tests/support/CaseName.h"

namespace vr {
namespace {

// One netlink route message as the kernel sends it: a header, then (for
// link messages) the interface's flags.
std::vector<unsigned char> Message(uint16_t type, unsigned flags = 0) {
  // Only link messages carry an ifinfomsg; the others get a zeroed rtmsg-sized payload.
  const bool link = type == RTM_NEWLINK || type == RTM_DELLINK;
  const size_t payload = link ? sizeof(ifinfomsg) : sizeof(rtmsg);
  // NLMSG_SPACE pads to netlink alignment so messages joined by Batch stay aligned, while
  // nlmsg_len records the unpadded NLMSG_LENGTH.
  std::vector<unsigned char> out(NLMSG_SPACE(payload), 0);
  nlmsghdr header{};
  header.nlmsg_len = static_cast<uint32_t>(NLMSG_LENGTH(payload));
  header.nlmsg_type = type;
  std::memcpy(out.data(), &header, sizeof header);
  if (link) {
    ifinfomsg info{};
    info.ifi_flags = flags;
    // The payload begins after the aligned header, NLMSG_HDRLEN bytes in.
    std::memcpy(out.data() + NLMSG_HDRLEN, &info, sizeof info);
  }
  return out;
}

std::vector<unsigned char> Batch(std::initializer_list<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

struct BatchCase {
  const char* name;
  std::vector<unsigned char> bytes;
  bool back;
};

class NetworkMayBeBackCase : public ::testing::TestWithParam<BatchCase> {};

TEST_P(NetworkMayBeBackCase, Batch_SaysWhetherTheNetworkMayBeBack) {
  const std::vector<unsigned char>& bytes = GetParam().bytes;
  EXPECT_EQ(NetworkMayBeBack(bytes.data(), bytes.size()), GetParam().back);
}

std::vector<unsigned char> Cut(std::vector<unsigned char> bytes, size_t keep) {
  // Drops the tail so a message ends part-way through its header or payload.
  bytes.resize(keep);
  return bytes;
}

// A header claiming more bytes than arrived.
std::vector<unsigned char> Overlong() {
  std::vector<unsigned char> bytes = Message(RTM_NEWROUTE);
  nlmsghdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  // Far more than the bytes present, so following the length would read past the batch.
  header.nlmsg_len = 4096;
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

// A link counts only with IFF_RUNNING, since IFF_UP alone is false; removals never count, and one
// added route anywhere in a batch makes it true.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkMayBeBackCase,
    ::testing::Values(BatchCase{"address_added", Message(RTM_NEWADDR), true},
                      BatchCase{"route_added", Message(RTM_NEWROUTE), true},
                      BatchCase{"link_running", Message(RTM_NEWLINK, IFF_UP | IFF_RUNNING), true},
                      BatchCase{"link_up_without_carrier", Message(RTM_NEWLINK, IFF_UP), false},
                      BatchCase{"removals",
                                Batch({Message(RTM_DELROUTE), Message(RTM_DELADDR),
                                       Message(RTM_DELLINK, IFF_RUNNING)}),
                                false},
                      BatchCase{"route_after_removals",
                                Batch({Message(RTM_DELADDR), Message(RTM_NEWLINK, IFF_UP),
                                       Message(RTM_NEWROUTE)}),
                                true},
                      BatchCase{"cut_in_the_header", Cut(Message(RTM_NEWADDR), 8), false},
                      BatchCase{"link_cut_before_flags",
                                Cut(Message(RTM_NEWLINK, IFF_RUNNING), NLMSG_HDRLEN), false},
                      BatchCase{"length_beyond_the_batch", Overlong(), false},
                      BatchCase{"empty", {}, false}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// The watch on a loop, fed through a socket pair in place of the kernel's
// route socket.
class NetworkWatchTest : public ::testing::Test {
 protected:
  NetworkWatchTest() {
    int fds[2];
    // SOCK_DGRAM keeps each Send a separate message as netlink does, and non-blocking lets the
    // watch read until the socket is empty.
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
    // `kernel_` owns the sending end; the watch owns fds[0].
    kernel_.reset(fds[1]);
    watch_.emplace(loop_, UniqueFd(fds[0]));
  }
  void Send(const std::vector<unsigned char>& bytes) {
    ASSERT_EQ(::send(kernel_.get(), bytes.data(), bytes.size(), 0),
              static_cast<ssize_t>(bytes.size()));
  }

  FakeLoopTime time_;
  // Declared after `time_`, which it uses, because members are built in declaration order.
  DispatchLoop loop_{nullptr, time_};
  UniqueFd kernel_;
  // optional so the watch is built in the constructor body, once its socket exists.
  std::optional<NetworkWatch> watch_;
};

TEST_F(NetworkWatchTest, Reports_ToldOncePerBurstOnlyWhenBack) {
  int told = 0;
  watch_->Subscribe([&] { ++told; });
  Send(Message(RTM_DELROUTE));
  loop_.RunUntilIdle();
  EXPECT_EQ(told, 0);
  // An interface coming up: link, address and route, read in one go.
  Send(Message(RTM_NEWLINK, IFF_UP | IFF_RUNNING));
  Send(Message(RTM_NEWADDR));
  Send(Message(RTM_NEWROUTE));
  loop_.RunUntilIdle();
  // Three messages read in one pass give one call, not three.
  EXPECT_EQ(told, 1);
}

TEST_F(NetworkWatchTest, Unsubscribe_DuringTheCall_OthersStillToldAndLaterNotAgain) {
  std::vector<int> calls;
  // Filled in after the first Subscribe; the lambda captures it by reference, so it sees the id by
  // the time it runs.
  NetworkWatch::ListenerId second = 0;
  watch_->Subscribe([&] {
    calls.push_back(1);
    watch_->Unsubscribe(second);
  });
  second = watch_->Subscribe([&] { calls.push_back(2); });
  watch_->Subscribe([&] { calls.push_back(3); });
  Send(Message(RTM_NEWADDR));
  loop_.RunUntilIdle();
  // The second listener, removed by the first during the same round, is skipped, and the third is
  // still called.
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace vr
