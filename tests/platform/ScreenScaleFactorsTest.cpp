// Per-monitor factors as KDE hands them to Qt programs: by output name, by
// place in the monitor list, and what is left out.
#include "platform/ScreenScaleFactors.h"

#include <gtest/gtest.h>

#include <optional>

namespace vr {
namespace {

constexpr std::nullopt_t kNone = std::nullopt;

TEST(ScreenScaleFactors, VariableForms_PercentFor_ByNameThenPlace) {
  const struct {
    const char* text;
    const char* name;
    int order;
    std::optional<int> percent;
  } rows[] = {
      {"eDP-1=2;HDMI-1=1", "eDP-1", 1, 200},
      {"eDP-1=2;HDMI-1=1", "HDMI-1", 0, 100},
      {"eDP-1=2;HDMI-1=1;", "DP-3", 0, kNone},  // unknown name: a named list has no places
      {"1;2", "DP-1", 0, 100},
      {"1;2", "DP-2", 1, 200},
      {"1;2", "DP-3", 2, kNone},           // more monitors than entries
      {"1;2", "", -1, kNone},              //
      {"1.5;abc;2", "x", 1, kNone},        // not a number: only that place is left out
      {"1.5;abc;2", "x", 2, 200},          //
      {"1.3;1.4", "x", 0, 125},            // whole 25 %, as every other source
      {"1.3;1.4", "x", 1, 150},            //
      {"HDMI-1=0.5", "HDMI-1", 0, kNone},  // below 100 %
      {"HDMI-1=-2;2", "HDMI-1", 1, 200},   //
      {"HDMI-1=2x", "HDMI-1", 0, kNone},   //
      {"HDMI-1=", "HDMI-1", 0, kNone},     //
      {"=2", "", 0, kNone},                // no name
      {"HDMI-1=nan;inf", "HDMI-1", 1, kNone},
      {"HDMI-1=2;HDMI-1=1.75", "HDMI-1", 0, 175},  // the last one counts
      {" HDMI-1 = 1.5 ; 2 ", "HDMI-1", 0, 150},    // spaces around
      {" HDMI-1 = 1.5 ; 2 ", "DP-1", 1, 200},      //
      {"DP-1=2;1.25", "eDP-1", 1, 125},            // mixed forms
      {"a=b=2", "a=b", 0, 200},                    // the last '=' separates
      {"9", "x", 0, 400},                          // at most the largest scale
      {"", "x", 0, kNone},
      {";;", "x", 0, kNone},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << '"' << r.text << "\" for " << r.name << " #" << r.order);
    EXPECT_EQ(ScreenScaleFactors::Parse(r.text).PercentFor(r.name, r.order), r.percent);
  }
}

TEST(ScreenScaleFactors, NothingUsable_Parse_IsEmpty) {
  EXPECT_TRUE(ScreenScaleFactors::Parse("").Empty());
  EXPECT_FALSE(ScreenScaleFactors::Parse("HDMI-1=2").Empty());
}

}  // namespace
}  // namespace vr
