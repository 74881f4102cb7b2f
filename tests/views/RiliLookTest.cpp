// How a day's texts are coloured and which marks it shows.
#include <gtest/gtest.h>

#include "calendar/HolidayTable.h"
#include "views/RiliLook.h"

namespace vr {
namespace {

// Both entries share the same ID and date. kHoliday supplies a holiday pointer for Day, and
// kScheduleDay serves only as a non-null pointer for the rest and work slots in the badge test.
const HolidayEntry kHoliday{1, "劳动节", 20210502};
const HolidayEntry kScheduleDay{1, "", 20210502};

// Picks the single marker that Day attaches. kPlain attaches neither a holiday nor a solar term.
enum class Kind { kPlain, kHoliday, kSolarTerm };

// Always builds 2 May 2021, with the caller choosing weekDay, so one date can act as a Sunday (0),
// a Wednesday (3) or a Saturday (6). The `{}` value-initialisation leaves every field not set here
// zeroed or null, so only the marker picked by `kind` is present.
DayInfo Day(int weekDay, Kind kind) {
  DayInfo info{};
  info.year = 2021;
  info.month = 5;
  info.day = 2;
  info.weekDay = weekDay;
  if (kind == Kind::kHoliday) info.holiday = &kHoliday;
  if (kind == Kind::kSolarTerm) info.solarTerm = 9;
  return info;
}

// `rules` is aggregate-initialised in the order its comment gives, and `expected` is compared as a
// whole, so both DayTextColours values must match.
struct ColourCase {
  const char* name;
  int weekDay;
  Kind kind;
  RiliTextRules rules;  // themeclr, weekred, jiered
  bool inMonth;
  DayTextColours expected;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class DayColoursTest : public ::testing::TestWithParam<ColourCase> {};

// Each case feeds one built day, one rule set and the in-month flag straight into DayColours.
TEST_P(DayColoursTest, DayAndRules_DayColours_AsTheRulesSay) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(DayColours(Day(c.weekDay, c.kind), c.rules, c.inMonth), c.expected);
}

// The three Sunday-holiday cases differ only in the rule flags: with no flags only the second
// colour changes, weekred changes both, and jiered changes only the second. The two out-of-month
// cases keep an A0 alpha byte where in-month cases have FF. The name lambda uses each case name
// unchanged as the test name, so names must stay valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Rules, DayColoursTest,
                         ::testing::Values(ColourCase{"SundayHolidayPlainRules",
                                                      0,
                                                      Kind::kHoliday,
                                                      {false, false, false},
                                                      true,
                                                      {0xFF3C3C3C, 0xFFFF0000}},
                                           ColourCase{"SundayHolidayWeekRed",
                                                      0,
                                                      Kind::kHoliday,
                                                      {false, true, false},
                                                      true,
                                                      {0xFFEB3333, 0xFFEB3333}},
                                           ColourCase{"SundayHolidayJieRed",
                                                      0,
                                                      Kind::kHoliday,
                                                      {false, false, true},
                                                      true,
                                                      {0xFF3C3C3C, 0xFFEB3333}},
                                           ColourCase{"WeekdayPlainDarkSchemeOutOfMonth",
                                                      3,
                                                      Kind::kPlain,
                                                      {true, true, true},
                                                      false,
                                                      {0xA0FFFFFF, 0xA0FFFFFF}},
                                           ColourCase{"WeekdayTermJieRed",
                                                      3,
                                                      Kind::kSolarTerm,
                                                      {true, false, true},
                                                      true,
                                                      {0xFFFFFFFF, 0xFFEB3333}},
                                           ColourCase{"WeekdayTermPlain",
                                                      3,
                                                      Kind::kSolarTerm,
                                                      {true, false, false},
                                                      true,
                                                      {0xFFFFFFFF, 0xFFFFFFFF}},
                                           ColourCase{"SaturdayWeekRedOutOfMonth",
                                                      6,
                                                      Kind::kPlain,
                                                      {false, true, false},
                                                      false,
                                                      {0xA0EB3333, 0xA0EB3333}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A day carrying both a rest and a work entry gets the rest badge. The bool picks the "1" or "2"
// file variant. A holiday with neither entry gets no badge image at all.
TEST(RiliLook, ScheduleDays_BadgeImage_RestBeforeWorkInTheMonthsVariant) {
  DayInfo rest = Day(1, Kind::kPlain);
  rest.restDay = &kScheduleDay;
  rest.workDay = &kScheduleDay;  // a broken schedule listing both: rest wins
  DayInfo work = Day(1, Kind::kPlain);
  work.workDay = &kScheduleDay;
  EXPECT_EQ(BadgeImage(rest, true), "img\\calendar\\icon_xiu1.png");
  EXPECT_EQ(BadgeImage(rest, false), "img\\calendar\\icon_xiu2.png");
  EXPECT_EQ(BadgeImage(work, true), "img\\calendar\\icon_ban1.png");
  EXPECT_EQ(BadgeImage(work, false), "img\\calendar\\icon_ban2.png");
  EXPECT_EQ(BadgeImage(Day(1, Kind::kHoliday), true), "");
  EXPECT_EQ(NoteIcon(false), "img\\calendar\\icon_note2.png");
  EXPECT_EQ(BirthdayIcon(true), "img\\calendar\\icon_birthday1.png");
}

// Always eight digits after '#': 0x05000000 becomes "#05000000", so a small alpha byte keeps its
// leading zero.
TEST(RiliLook, Colour_ColourText_EightLowerCaseDigits) {
  EXPECT_EQ(ColourText(0xA0EB3333), "#a0eb3333");
  EXPECT_EQ(ColourText(0x05000000), "#05000000");
}

}  // namespace
}  // namespace vr
