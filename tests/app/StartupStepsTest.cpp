#include "app/StartupSteps.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"

namespace vr {
namespace {

struct Trace {
  std::string failAt;  // the start step that reports failure; empty: none
  std::vector<std::string> log;
};

std::vector<StartStep<Trace>> Starts() {
  std::vector<StartStep<Trace>> steps;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    steps.push_back({name, [name](Trace& r) {
                       r.log.push_back(std::string("start ") + name);
                       return r.failAt != name;
                     }});
  }
  return steps;
}

// "c" has nothing to undo; the shutdown order is not the start order reversed.
std::vector<StopStep<Trace>> Stops() {
  std::vector<StopStep<Trace>> steps;
  for (const char* name : {"b", "a", "e", "d"}) {
    steps.push_back({name, [name](Trace& r) { r.log.push_back(std::string("stop ") + name); }});
  }
  return steps;
}

struct Case {
  const char* failAt;
  bool started;
  std::vector<std::string> log;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "fail at '" << c.failAt << "'"; }

class StartupFailure : public testing::TestWithParam<Case> {};

TEST_P(StartupFailure, StepFails_RunStartSteps_UndoesWhatRanLatestFirst) {
  const Case& tc = GetParam();
  Trace run{tc.failAt, {}};
  EXPECT_EQ(RunStartSteps(Starts(), Stops(), run), tc.started);
  EXPECT_EQ(run.log, tc.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailure,
    testing::Values(
        // The middle step fails: later steps never start; the failed step has
        // no stop, the two before it are undone in reverse.
        Case{"c", false, {"start a", "start b", "start c", "stop b", "stop a"}},
        Case{
            "d", false, {"start a", "start b", "start c", "start d", "stop d", "stop b", "stop a"}},
        Case{"a", false, {"start a", "stop a"}},
        Case{"e",
             false,
             {"start a", "start b", "start c", "start d", "start e", "stop e", "stop d", "stop b",
              "stop a"}},
        // No failure: nothing is stopped yet.
        Case{"", true, {"start a", "start b", "start c", "start d", "start e"}}),
    [](const auto& info) {
      return *info.param.failAt ? test::CaseName("fails_at", info.param.failAt)
                                : std::string("none_fails");
    });

TEST(Startup, AllStarted_RunStopSteps_FollowsTheShutdownListOrder) {
  Trace run;
  ASSERT_TRUE(RunStartSteps(Starts(), Stops(), run));
  run.log.clear();
  RunStopSteps(Stops(), run);
  EXPECT_EQ(run.log, (std::vector<std::string>{"stop b", "stop a", "stop e", "stop d"}));
}

}  // namespace
}  // namespace vr
