#pragma once

namespace vr {

// Slows down guessing at the vault code: the first five wrong codes in a row
// cost nothing more than the code's own derivation; each further one makes
// the keypad wait, 5 s after the sixth and twice as long after each next,
// up to 15 minutes. A right code starts the count again.
class CodeThrottle {
 public:
  static constexpr int kFreeTries = 5;
  static constexpr int kFirstWaitSeconds = 5;
  static constexpr int kLongestWaitSeconds = 15 * 60;

  // Counts a wrong code; answers the seconds to wait before the next one.
  int Failed();
  void Succeeded() { failures_ = 0; }
  int Failures() const { return failures_; }

  // The wait after `failures` wrong codes in a row.
  static int WaitSeconds(int failures);

 private:
  int failures_ = 0;
};

}  // namespace vr
