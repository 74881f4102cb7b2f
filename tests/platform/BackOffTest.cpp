/*
 * Checks that BackOff hands out its first delay, doubles it on each Next() up to the longest
 * delay, then repeats the longest, and that Reset() starts the series over. The table gives the
 * expected delays in milliseconds for each case: in the weather case 160000 would double to 320000
 * but is cut to 300000, and when the longest is below the first, every delay stays at the first.
 */
#include "platform/BackOff.h"

#include <gtest/gtest.h>

#include <vector>

namespace vr {
namespace {

using std::chrono::milliseconds;

struct BackOffCase {
  const char* name;
  milliseconds first;
  milliseconds longest;
  std::vector<long> delays;  // the first Next() calls, in milliseconds
};

class BackOffTable : public ::testing::TestWithParam<BackOffCase> {};

TEST_P(BackOffTable, Next_DoublesUpToTheLongest_ResetStartsOver) {
  BackOff delays(GetParam().first, GetParam().longest);
  std::vector<long> got;
  // Takes exactly as many delays as the case lists, so any cases may differ in length.
  for (size_t i = 0; i < GetParam().delays.size(); ++i) got.push_back(delays.Next().count());
  EXPECT_EQ(got, GetParam().delays);
  delays.Reset();
  // Runs after the series has reached the longest delay, so a Reset() that left the delay at the
  // cap would fail here.
  EXPECT_EQ(delays.Next(), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackOffTable,
    ::testing::Values(BackOffCase{"weather",
                                  milliseconds(5000),
                                  milliseconds(300000),
                                  {5000, 10000, 20000, 40000, 80000, 160000, 300000, 300000}},
                      BackOffCase{"tray",
                                  milliseconds(1000),
                                  milliseconds(60000),
                                  {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}},
                      BackOffCase{"longest_below_first",
                                  milliseconds(5000),
                                  milliseconds(1000),
                                  {5000, 5000, 5000}}),
    [](const ::testing::TestParamInfo<BackOffCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vr
