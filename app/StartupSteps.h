#pragma once
#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <vector>

namespace vr {

// A process's start-up as a list of named steps run in order, and its
// shutdown as a list of named steps, each undoing the start step of the same
// name. The shutdown list keeps an order of its own (it need not be the
// start-up order reversed); start steps without anything to undo have no
// entry there.
template <typename Context>
struct StartStep {
  const char* name;
  // False ends start-up: no later step runs.
  std::function<bool(Context&)> run;
};

template <typename Context>
struct StopStep {
  const char* name;  // the start step it undoes
  // Must cope with its start step having stopped half-way (the one that failed).
  std::function<void(Context&)> run;
};

// Runs `start` in order. When a step fails, the stop steps of every step that
// ran, the failed one included, run latest first, so nothing is left half
// built; then false.
template <typename Context>
[[nodiscard]] bool RunStartSteps(const std::vector<StartStep<Context>>& start,
                                 const std::vector<StopStep<Context>>& stop, Context& context) {
  for ([[maybe_unused]] const StopStep<Context>& s : stop) {
    assert(std::any_of(start.begin(), start.end(),
                       [&](const StartStep<Context>& step) {
                         return std::strcmp(step.name, s.name) == 0;
                       }) &&
           "a stop step names no start step");
  }
  for (size_t ran = 0; ran < start.size(); ++ran) {
    if (start[ran].run(context)) continue;
    for (size_t i = ran + 1; i-- > 0;) {
      for (const StopStep<Context>& s : stop)
        if (std::strcmp(s.name, start[i].name) == 0) s.run(context);
    }
    return false;
  }
  return true;
}

// After a start-up that succeeded: every stop step, in the list's order.
template <typename Context>
void RunStopSteps(const std::vector<StopStep<Context>>& stop, Context& context) {
  for (const StopStep<Context>& s : stop) s.run(context);
}

}  // namespace vr
