#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vr {

class UIWindowImp;

// What a finished child process left: its exit status (the value passed to
// exit, or 128 + the signal that ended it) and everything it wrote to its
// standard output.
struct ChildResult {
  int exitStatus = 0;
  std::string output;
};

// Runs `argv` (argv[0] looked up in PATH) with its standard output captured
// and its standard error discarded. Meanwhile a nested loop on `owner`'s
// window system keeps every window painting and its timers running, while
// `owner` itself takes no input, as under a modal dialog; the loop ends when
// the child closes its output, that is when it exits. nullopt when the
// program cannot be started. When the loop is told to quit meanwhile, the
// child is ended and its result is what it wrote so far.
std::optional<ChildResult> RunChildInNestedLoop(UIWindowImp& owner,
                                                const std::vector<std::string>& argv);

}  // namespace vr
