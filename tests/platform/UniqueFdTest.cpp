/*
 * Tests that UniqueFd owns one descriptor. It closes the descriptor when destroyed, reset, Close'd
 * or overwritten by move-assignment, returns it untouched from release, and holds -1 (testing
 * false) after a failed open. Each test makes its descriptors with Pipe, checks them with IsOpen,
 * and closes by hand any pipe end it never gave to an owner.
 */
#include "platform/UniqueFd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace vr {
namespace {

// F_GETFD only reads the descriptor flags, so the check leaves the descriptor as it is; on a
// closed number fcntl fails with -1.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// A fresh pipe; the test owns both ends through UniqueFd or closes them itself.
std::pair<int, int> Pipe() {
  int fds[2] = {-1, -1};
  // EXPECT rather than ASSERT because the helper returns a value; if pipe2 fails, both ends stay
  // -1.
  EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
  return {fds[0], fds[1]};
}

TEST(UniqueFd, Owner_GoesOutOfScope_ClosesDescriptor) {
  auto [r, w] = Pipe();
  {
    UniqueFd owner(r);
    EXPECT_EQ(owner.get(), r);
    EXPECT_TRUE(owner);
  }
  EXPECT_FALSE(IsOpen(r));
  close(w);
}

TEST(UniqueFd, Release_HandsOverWithoutClosing) {
  auto [r, w] = Pipe();
  int handed;
  {
    UniqueFd owner(r);
    handed = owner.release();
    EXPECT_FALSE(owner);
    EXPECT_EQ(owner.get(), -1);
  }
  EXPECT_EQ(handed, r);
  EXPECT_TRUE(IsOpen(r));
  close(r);
  close(w);
}

TEST(UniqueFd, Move_TransfersOwnershipOnce) {
  auto [r, w] = Pipe();
  UniqueFd first(r);
  UniqueFd second(std::move(first));
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is checked
  EXPECT_EQ(second.get(), r);

  UniqueFd third(w);
  third = std::move(second);  // closes w, takes r
  EXPECT_FALSE(IsOpen(w));
  EXPECT_TRUE(IsOpen(r));
  EXPECT_EQ(third.get(), r);
  EXPECT_FALSE(second);  // NOLINT(bugprone-use-after-move): the moved-from state is checked
}

TEST(UniqueFd, Reset_ClosesOldAndTakesNew) {
  auto [r, w] = Pipe();
  UniqueFd owner(r);
  owner.reset(w);
  EXPECT_FALSE(IsOpen(r));
  EXPECT_TRUE(IsOpen(w));
  owner.reset();
  EXPECT_FALSE(IsOpen(w));
  EXPECT_FALSE(owner);
}

TEST(UniqueFd, ResetToSameDescriptor_KeepsItOpen) {
  auto [r, w] = Pipe();
  UniqueFd owner(r);
  // Resetting to the held number must leave it open; the owner's destructor closes r at the end,
  // so only w is closed by hand.
  owner.reset(r);
  EXPECT_TRUE(IsOpen(r));
  EXPECT_EQ(owner.get(), r);
  close(w);
}

TEST(UniqueFd, FailedOpen_HoldsNothing) {
  UniqueFd owner(open("/nonexistent/for/sure", O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(owner);
  EXPECT_EQ(owner.get(), -1);
  EXPECT_TRUE(owner.Close());  // nothing to lose
}

TEST(UniqueFd, Close_ReportsResultAndLeavesNothing) {
  auto [r, w] = Pipe();
  UniqueFd owner(w);
  // Close returns true when the close succeeded, and the owner is empty afterwards.
  EXPECT_TRUE(owner.Close());
  EXPECT_FALSE(owner);
  EXPECT_FALSE(IsOpen(w));
  close(r);
}

}  // namespace
}  // namespace vr
