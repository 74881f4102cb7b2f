#pragma once
#include <algorithm>
#include <chrono>

namespace vr {

// The delays of a client that retries while what it needs is missing (the
// network, a tray): the first delay, then twice the one before, never more
// than the longest. Reset when it succeeded or when there is news that it may
// now, so the next failure starts over at the first delay.
class BackOff {
 public:
  BackOff(std::chrono::milliseconds first, std::chrono::milliseconds longest)
      : first_(first), longest_(std::max(first, longest)), next_(first) {}

  // The delay before the next try; the one after it is twice as long.
  std::chrono::milliseconds Next() {
    const std::chrono::milliseconds now = next_;
    next_ = std::min(next_ * 2, longest_);
    return now;
  }
  void Reset() { next_ = first_; }

 private:
  std::chrono::milliseconds first_;
  std::chrono::milliseconds longest_;
  std::chrono::milliseconds next_;
};

}  // namespace vr
