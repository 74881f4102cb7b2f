// The subscribable feed of computed days: stable identities, 休 and 班 told
// apart with the right free/busy, solar terms at their moments in UTC.
#include "interop/CalendarFeed.h"

#include <gtest/gtest.h>

#include <map>

#include "calendar/CalendarData.h"
#include "calendar/LunarCalendar.h"
#include "interop/IcsText.h"

namespace vr {
namespace {

// Fields read back from one VEVENT of the feed. A missing CATEGORIES leaves the category empty and
// a missing TRANSP leaves ICAL_TRANSP_NONE, so an event lacking either fails the comparisons in
// the tests.
struct FeedEvent {
  std::string summary, category;
  icaltimetype start{};
  icalproperty_transp transp = ICAL_TRANSP_NONE;
};

// Parses feed text and keys its events by UID. A parse failure is recorded as a test failure and
// gives an empty map, which the callers' size assertions then catch. A UID seen twice fails the
// test, because subscribers match events by UID.
std::map<std::string, FeedEvent> EventsByUid(const std::string& text) {
  std::map<std::string, FeedEvent> events;
  IcsParsed parsed = ParseIcsText(text);
  EXPECT_TRUE(parsed.calendar) << parsed.error;
  if (!parsed.calendar) return events;
  for (icalcomponent* e =
           icalcomponent_get_first_component(parsed.calendar.get(), ICAL_VEVENT_COMPONENT);
       e; e = icalcomponent_get_next_component(parsed.calendar.get(), ICAL_VEVENT_COMPONENT)) {
    FeedEvent f;
    f.summary = icalcomponent_get_summary(e);
    icalproperty* cat = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY);
    f.category = cat ? icalproperty_get_categories(cat) : "";
    f.start = icalcomponent_get_dtstart(e);
    icalproperty* transp = icalcomponent_get_first_property(e, ICAL_TRANSP_PROPERTY);
    f.transp = transp ? icalproperty_get_transp(transp) : ICAL_TRANSP_NONE;
    const std::string uid = icalcomponent_get_uid(e);
    EXPECT_TRUE(events.emplace(uid, f).second) << "UID twice: " << uid;
  }
  return events;
}

class CalendarFeedTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before any test, so that BuildDayInfo and SolarTermMoment have
  // the holiday and festival data to answer from.
  static void SetUpTestSuite() {
    // The shipped holiday file and festival table, as veskorili-cal loads them.
    LoadCalendarData(std::string(VR_BIN_DIR), "/nonexistent");
  }
};

TEST_F(CalendarFeedTest, HolidaysOf2026_Feed_RestTransparentWorkOpaque) {
  CalendarFeedOptions o;
  o.firstYear = o.lastYear = 2026;
  o.holidays = true;
  const auto events = EventsByUid(BuildCalendarFeed(o));
  ASSERT_FALSE(events.empty());
  int rest = 0, work = 0;
  // Each event is checked against the engine's own day record for its date, so the feed cannot
  // mark a day the engine does not also mark.
  for (const auto& [uid, e] : events) {
    EXPECT_TRUE(e.start.is_date) << uid;
    DayInfo info{};
    BuildDayInfo(e.start.year, e.start.month, e.start.day, info);
    // rfind(prefix, 0) == 0 is a starts-with test. Every event that is not "rest-" must then be
    // "work-", so any third kind fails the test.
    if (uid.rfind("rest-", 0) == 0) {
      ++rest;
      EXPECT_TRUE(info.restDay) << uid;
      EXPECT_EQ(e.category, "休");
      // A rest day's summary only has to begin with 休, while a work day's summary must be exactly
      // 班.
      EXPECT_EQ(e.summary.rfind("休", 0), 0u);
      EXPECT_EQ(e.transp, ICAL_TRANSP_TRANSPARENT);
    } else {
      ++work;
      EXPECT_EQ(uid.rfind("work-", 0), 0u);
      EXPECT_TRUE(info.workDay) << uid;
      EXPECT_EQ(e.summary, "班");
      EXPECT_EQ(e.transp, ICAL_TRANSP_OPAQUE);
    }
  }
  // These are lower bounds rather than exact counts, so they still hold if the holiday file's 2026
  // arrangement changes.
  EXPECT_GT(rest, 20);
  EXPECT_GT(work, 3);
}

TEST_F(CalendarFeedTest, SolarTerms_Feed_TwentyFourAtTheirMomentsInUtc) {
  CalendarFeedOptions o;
  o.firstYear = o.lastYear = 2025;
  o.terms = true;
  const auto events = EventsByUid(BuildCalendarFeed(o));
  // One year of solar terms gives exactly 24 events, none of them duplicated.
  ASSERT_EQ(events.size(), 24u);
  for (const auto& [uid, e] : events) {
    EXPECT_TRUE(icaltime_is_utc(e.start)) << uid;
    EXPECT_EQ(e.transp, ICAL_TRANSP_TRANSPARENT);
    // Back to Beijing time: the engine's moment on that date.
    const icaltimetype beijing = icaltime_add(e.start, icaldurationtype_from_int(8 * 3600));
    CivilTime moment;
    ASSERT_TRUE(SolarTermMoment(beijing.year, beijing.month, beijing.day, moment)) << uid;
    EXPECT_EQ(beijing.hour, moment.hour) << uid;
    EXPECT_EQ(beijing.minute, moment.minute) << uid;
  }
  // 冬至 2025 fell at 23:03 Beijing time on 21 December.
  const FeedEvent& dongzhi = events.at("term-20251221@veskorili");
  EXPECT_EQ(dongzhi.summary, "冬至");
  // Here 23:03 in Beijing minus 8 hours is 15:03 UTC on the same day, 21 December.
  EXPECT_EQ(dongzhi.start.hour, 15);
  EXPECT_EQ(dongzhi.start.minute, 3);
}

TEST_F(CalendarFeedTest, TwoBuilds_Feed_SameUidsSoSubscribersReplace) {
  CalendarFeedOptions o;
  o.firstYear = 2026;
  o.lastYear = 2027;
  o.holidays = o.terms = o.festivals = o.lunar = true;
  // Only the build time changes between the two builds. The UID sets must match, so UIDs cannot
  // depend on when the feed was made.
  o.now = 1;
  const auto first = EventsByUid(BuildCalendarFeed(o));
  o.now = 2000000000;
  const auto second = EventsByUid(BuildCalendarFeed(o));
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [uid, e] : first) EXPECT_TRUE(second.count(uid)) << uid;
  // One lunar-date event a day.
  int lunar = 0;
  for (const auto& [uid, e] : first) lunar += uid.rfind("lunar-", 0) == 0;
  // Each of 2026 and 2027 has 365 days, so the feed has 730 lunar-date events.
  EXPECT_EQ(lunar, 365 * 2);
  EXPECT_EQ(first.at("lunar-20260217@veskorili").summary, "正月初一");
  bool nationalDay = false;
  // Festival UIDs carry a suffix after the date, so the festival is found by scanning for its
  // prefix rather than by looking up an exact key.
  for (const auto& [uid, e] : first)
    nationalDay |= uid.rfind("fest-20261001-", 0) == 0 && e.summary == "国庆节" &&
                   e.start.is_date && e.start.month == 10 && e.start.day == 1;
  EXPECT_TRUE(nationalDay);
}

}  // namespace
}  // namespace vr
