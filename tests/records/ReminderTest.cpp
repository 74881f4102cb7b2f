/*
 * Checks how reminder times are worked out and delivered. It covers the NoteData and BirthdayData
 * rules for each remind code, the lunar date cache, the ReminderList that holds today's pending
 * entries, and NoteMgr driving that list one simulated second at a time through a ManualClock. The
 * fixture loads a fresh records file in a temporary folder and plugs in a RecordingPresenter, so
 * each test reads what would have been shown as "title:text" pairs. RebuildToday calls stand in
 * for the time service's start-up and new-day hooks, and CheckDue stands in for its once-a-second
 * tick.
 */
#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "records/BirthdayData.h"
#include "records/LunarDateCache.h"
#include "records/NoteData.h"
#include "records/NoteMgr.h"
#include "records/ReminderList.h"
#include "records/TimeMath.h"
#include "records/TimeText.h"
#include "tests/support/CaseName.h"

namespace vr {
namespace {

// Short builder so the tables read as dates; hour, minute and second default to midnight.
TimeRecord T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return MakeTimeRecord(y, mo, d, h, mi, s);
}

// ------------------------------------------------------------- the note rule

struct NoteRuleCase {
  TimeRecord time;
  int remind;
  bool has;
  TimeRecord expected;
};

TEST(NoteGetRemindTime, Codes0To9_Compute_CrossMidnightMonthAndYearEnds) {
  // The table expects these results. Code 0 gives no time; 1, 9 and -2 give the note's own time; 2
  // to 5 move back 5, 15, 30 and 60 minutes; 6, 7 and 8 land at 09:00, 12:00 and 18:00 the day
  // before. Rows start just after midnight so each shift crosses a day, month or year, e.g.
  // 2024/03/01 00:10 less 15 minutes is 2024/02/29 23:55.
  const NoteRuleCase cases[] = {
      {T(2024, 3, 15, 15, 0, 0), 0, false, {}},
      {T(2024, 3, 15, 15, 0, 30), 1, true, T(2024, 3, 15, 15, 0, 30)},
      {T(2024, 1, 1, 0, 2, 0), 2, true, T(2023, 12, 31, 23, 57, 0)},
      {T(2024, 3, 1, 0, 10, 0), 3, true, T(2024, 2, 29, 23, 55, 0)},
      {T(2023, 3, 1, 0, 29, 59), 4, true, T(2023, 2, 28, 23, 59, 59)},
      {T(2025, 1, 1, 0, 30, 0), 5, true, T(2024, 12, 31, 23, 30, 0)},
      {T(2024, 3, 16, 8, 0, 0), 6, true, T(2024, 3, 15, 9, 0, 0)},
      {T(2025, 1, 1, 8, 0, 0), 6, true, T(2024, 12, 31, 9, 0, 0)},
      {T(2024, 3, 1, 23, 59, 59), 7, true, T(2024, 2, 29, 12, 0, 0)},
      {T(2024, 5, 1, 0, 0, 0), 8, true, T(2024, 4, 30, 18, 0, 0)},
      {T(2024, 3, 15, 15, 4, 3), 9, true, T(2024, 3, 15, 15, 4, 3)},
      {T(2024, 3, 15, 15, 4, 3), -2, true, T(2024, 3, 15, 15, 4, 3)},
  };
  for (const NoteRuleCase& c : cases) {
    NoteData note(c.time);
    note.remind = c.remind;
    TimeRecord out;
    // Every case is asked on 2024/03/15, yet rows dated elsewhere still get their own shifted
    // time, so the note rule does not depend on the asked day.
    const bool has = note.GetRemindTime(out, MakeRemindDay(T(2024, 3, 15)));
    EXPECT_EQ(has, c.has) << FormatTime(c.time) << " code " << c.remind;
    if (has && c.has) {
      EXPECT_EQ(FormatTime(out), FormatTime(c.expected))
          << FormatTime(c.time) << " code " << c.remind;
      // The weekday is compared separately because FormatTime does not print it; a shifted time
      // must carry a recomputed weekday.
      EXPECT_EQ(out.dayOfWeek, c.expected.dayOfWeek);
    }
  }
}

// ------------------------------------------------------------- birthdays

BirthdayData Birthday(const TimeRecord& born, int remind, bool solar,
                      const std::string& name = "张三") {
  BirthdayData b;
  // The guid folds in birth time, code and calendar, so birthdays built with different settings
  // get different identities.
  b.guid = "B-" + FormatTime(born) + std::to_string(remind) + (solar ? "s" : "l");
  b.name = name;
  b.time = born;
  b.remind = remind;
  b.solar = solar;
  return b;
}

// The days of a year on which the birthday's reminder falls due, as
// "yyyy/mm/dd hh:mm:ss" texts.
std::vector<std::string> DueDaysOf(const BirthdayData& b, int year) {
  std::vector<std::string> due;
  // Steps one day at a time from 1 January until the year changes, covering 365 or 366 days.
  for (TimeRecord day = T(year, 1, 1); day.year == year; day = ShiftSeconds(day, 86400)) {
    TimeRecord at;
    // SameDate keeps only reminders that land on the asked day. A code whose time falls the day
    // before is therefore counted on that earlier day.
    if (b.GetRemindTime(at, MakeRemindDay(day)) && at.SameDate(day)) due.push_back(FormatTime(at));
  }
  return due;
}

using Texts = std::vector<std::string>;

TEST(BirthdayGetRemindTime, GregorianCodes_Compute_ThisYearsDate) {
  // Asked on the last day of 2024, so Gregorian codes still give that year's date, even for a May
  // birthday already past.
  const RemindDay day = MakeRemindDay(T(2024, 12, 31));
  // Code 5 is an hour early and code 12 acts like code 1. Code 6 on 31 December gives 09:00 that
  // day for a 1 January birthday, the day before the coming birthday.
  struct Case {
    TimeRecord born;
    int remind;
    TimeRecord expected;
  } cases[] = {
      {T(1990, 5, 12, 8, 0, 0), 1, T(2024, 5, 12, 8, 0, 0)},
      {T(1990, 5, 12, 8, 0, 0), 5, T(2024, 5, 12, 7, 0, 0)},
      {T(1990, 1, 1, 8, 0, 0), 6, T(2024, 12, 31, 9, 0, 0)},
      {T(1960, 5, 12, 0, 3, 0), 2, T(2024, 5, 11, 23, 58, 0)},  // born before 1970
      {T(1990, 5, 12, 8, 0, 0), 12, T(2024, 5, 12, 8, 0, 0)},
  };
  for (const auto& c : cases) {
    TimeRecord out;
    ASSERT_TRUE(Birthday(c.born, c.remind, true).GetRemindTime(out, day)) << FormatTime(c.born);
    EXPECT_EQ(FormatTime(out), FormatTime(c.expected))
        << FormatTime(c.born) << " code " << c.remind;
  }
  TimeRecord out;
  // Code 0 gives no time for birthdays too.
  EXPECT_FALSE(Birthday(T(1990, 5, 12), 0, true).GetRemindTime(out, day));
}

TEST(BirthdayGetRemindTime, GregorianLeapDay_SweepYears_OnlyLeapYearsMatch) {
  // A 29 February birthday is expected only in leap years. 2100 is divisible by 100 but not by
  // 400, so it has no such day.
  const BirthdayData b = Birthday(T(1992, 2, 29, 8, 0, 0), 1, true);
  EXPECT_EQ(DueDaysOf(b, 2023), Texts{});
  EXPECT_EQ(DueDaysOf(b, 2024), Texts{"2024/02/29 08:00:00"});
  EXPECT_EQ(DueDaysOf(b, 2100), Texts{});  // not a leap year
  EXPECT_EQ(DueDaysOf(Birthday(T(1990, 5, 12, 8, 0, 0), 1, true), 2025),
            Texts{"2025/05/12 08:00:00"});
}

TEST(BirthdayGetRemindTime, LunarBirthday_SweepYear_MatchesTheLunarDate) {
  // Born 2023-03-01, lunar 2/10. In 2024 lunar 2/10 is 19 March.
  const BirthdayData b = Birthday(T(2023, 3, 1, 7, 30, 0), 1, false);
  EXPECT_EQ(DueDaysOf(b, 2024), Texts{"2024/03/19 07:30:00"});
  // Code 3 moves the lunar birthday back 15 minutes, from 07:30 to 07:15, on the same day.
  EXPECT_EQ(DueDaysOf(Birthday(T(2023, 3, 1, 7, 30, 0), 3, false), 2024),
            Texts{"2024/03/19 07:15:00"});
}

TEST(BirthdayGetRemindTime, LunarBirthdayCode7_SweepYear_NoonTheDayBefore) {
  // Code 7 gives noon and code 6 gives 09:00 on 18 March, the day before the lunar date. Code 9,
  // which for notes keeps the note's time, gives no day at all here.
  EXPECT_EQ(DueDaysOf(Birthday(T(2023, 3, 1, 7, 30, 0), 7, false), 2024),
            Texts{"2024/03/18 12:00:00"});
  EXPECT_EQ(DueDaysOf(Birthday(T(2023, 3, 1, 7, 30, 0), 6, false), 2024),
            Texts{"2024/03/18 09:00:00"});
  EXPECT_EQ(DueDaysOf(Birthday(T(2023, 3, 1, 7, 30, 0), 9, false), 2024), Texts{});
}

TEST(BirthdayGetRemindTime, LunarBirthdayOnLeapMonthNumber_SweepYear_ComesTwice) {
  // 2023 has a leap second month: lunar 2/10 falls on 1 March and, in the
  // leap month, on 31 March.
  EXPECT_EQ(DueDaysOf(Birthday(T(2023, 3, 1, 8, 0, 0), 1, false), 2023),
            (Texts{"2023/03/01 08:00:00", "2023/03/31 08:00:00"}));
}

TEST(BirthdayGetRemindTime, LunarThirtiethInShortMonth_SweepYear_NeverComes) {
  // 2023-01-21 was the 30th of the twelfth lunar month. That month has 30
  // days at the 2023/24 year end (New Year's Eve 2024-02-09) but only 29 at
  // the 2024/25 one (New Year's Eve 2025-01-28, the 29th).
  const BirthdayData b = Birthday(T(2023, 1, 21, 8, 0, 0), 1, false);
  // For 2025 the sweep expects nothing rather than moving the reminder to the 29th.
  EXPECT_EQ(DueDaysOf(b, 2024), Texts{"2024/02/09 08:00:00"});
  EXPECT_EQ(DueDaysOf(b, 2025), Texts{});
}

TEST(LunarDateCache, SweptDates_Add_AgreeWithDirectComputation) {
  // Every third day across 1990 and 1991, stored as yyyymmdd integers, e.g. 19900104 for 4 January
  // 1990.
  std::vector<int32_t> dates;
  for (TimeRecord d = T(1990, 1, 1); d.year < 1992; d = ShiftSeconds(d, 86400 * 3))
    dates.push_back(DateKey(d.year, d.month, d.day));
  LunarDateCache cache;
  // The dates are added in reverse order; every one must still be found and agree with LunarOf.
  cache.Add(std::vector<int32_t>(dates.rbegin(), dates.rend()));
  EXPECT_EQ(cache.Size(), dates.size());
  for (int32_t d : dates) {
    // Splits the key back into its parts: 19900104 / 10000 is 1990, / 100 % 100 is 1, and % 100 is
    // 4.
    const auto hit = cache.Find(d / 10000, d / 100 % 100, d % 100);
    ASSERT_TRUE(hit) << d;
    EXPECT_EQ(*hit, LunarOf(d / 10000, d / 100 % 100, d % 100)) << d;
  }
  // A date that was never added is not found.
  EXPECT_FALSE(cache.Find(1992, 1, 1));
  EXPECT_EQ(LunarOf(2024, 2, 10), (LunarMonthDay{1, 1}));  // 正月初一 2024
}

// ------------------------------------------------------------- today's list

// "guid" for one on time, "guid late" for one shown late.
Texts TakeDue(ReminderList& list, const TimeRecord& now) {
  Texts out;
  for (const ReminderList::Due& d : list.TakeDue(now))
    out.push_back(d.guid + (d.late ? " late" : ""));
  return out;
}

TEST(ReminderList, TwoDueInOneSecond_TakeDue_LaterScheduledFirst) {
  ReminderList list;
  list.Append("A", T(2024, 3, 15, 15, 0, 0));
  list.Append("B", T(2024, 3, 15, 15, 0, 0));
  list.Append("C", T(2024, 3, 15, 15, 1, 0));
  EXPECT_EQ(TakeDue(list, T(2024, 3, 15, 14, 59, 59)), Texts{});
  // Both 15:00:00 entries come out in one call, the one appended later first; C stays until its
  // own minute.
  EXPECT_EQ(TakeDue(list, T(2024, 3, 15, 15, 0, 0)), (Texts{"B", "A"}));
  // Taken entries leave the list, so the next second finds nothing due.
  EXPECT_EQ(TakeDue(list, T(2024, 3, 15, 15, 0, 1)), Texts{});
  ASSERT_EQ(list.Entries().size(), 1u);
  list.Drop("C");
  EXPECT_TRUE(list.Entries().empty());
}

// The clock as the time service sees it across a sleep, a wall clock moved
// forward or back, and a start after the minute. Each row: the times the
// list is asked at, in order, and what each shows.
struct ClockCase {
  const char* what;
  std::vector<std::pair<TimeRecord, Texts>> steps;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.what; }

class ReminderClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ReminderClock, ListedAt150030_ClockMoves_ShowsAsExpected) {
  ReminderList list;
  list.Append("A", T(2024, 3, 15, 15, 0, 30));
  for (const auto& [now, expected] : GetParam().steps) {
    EXPECT_EQ(TakeDue(list, now), expected)
        << GetParam().what << " at " << now.hour << ":" << now.minute << ":" << now.second;
    // A rebuild of the day lists it again (unless it was shown).
    if (list.Entries().empty()) list.Append("A", T(2024, 3, 15, 15, 0, 30));
  }
}

// The rows expect these rules. A look before the due second followed by one after it shows the
// entry late, provided less than a day has passed. With no earlier look, a first look still inside
// the due minute shows it on time, while one after that minute never does. Once an entry has been
// shown, putting the clock back does not show it again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderClock,
    ::testing::Values(
        ClockCase{"on time", {{T(2024, 3, 15, 15, 0, 29), {}}, {T(2024, 3, 15, 15, 0, 30), {"A"}}}},
        ClockCase{"slept across it",
                  {{T(2024, 3, 15, 15, 0, 29), {}},
                   {T(2024, 3, 15, 15, 1, 39), {"A late"}},
                   {T(2024, 3, 15, 15, 1, 40), {}}}},
        ClockCase{"slept past midnight",
                  {{T(2024, 3, 15, 14, 0, 0), {}}, {T(2024, 3, 16, 9, 0, 0), {"A late"}}}},
        ClockCase{"missed by more than a day",
                  {{T(2024, 3, 15, 14, 0, 0), {}}, {T(2024, 3, 16, 15, 0, 31), {}}}},
        ClockCase{"clock set back after it",
                  {{T(2024, 3, 15, 15, 0, 30), {"A"}},
                   {T(2024, 3, 15, 14, 0, 0), {}},
                   {T(2024, 3, 15, 15, 0, 30), {}},
                   {T(2024, 3, 15, 16, 0, 0), {}}}},
        ClockCase{"started after its minute",
                  {{T(2024, 3, 15, 15, 1, 31), {}}, {T(2024, 3, 15, 15, 2, 0), {}}}},
        ClockCase{"first look late in its minute", {{T(2024, 3, 15, 15, 0, 45), {"A"}}}}),
    [](const auto& info) { return test::NamePart(info.param.what); });

// ------------------------------------------------------------- the manager, driven second by
// second

class RemindersTest : public ::testing::Test {
 protected:
  // Each test starts from an empty records file in its own temporary folder; a load that does not
  // open stops the test.
  void SetUp() override {
    ASSERT_EQ(mgr.LoadFile(tmp.File("NoteMgr.db")).status, OpenStatus::Opened);
    mgr.SetReminderPresenter(&shown);
  }

  // Runs the due check once per second from the clock's time up to `until`,
  // as the time service does.
  void RunUntil(const TimeRecord& until) {
    // until must lie on a whole second after the clock's time, or the loop never meets it. If it
    // equals now, nothing runs.
    while (!(clock.Now() == until)) {
      clock.Advance(1000);
      // The due check sees each second exactly once, as the time service would.
      mgr.CheckDue(clock.Now());
    }
  }
  Texts Shown() const {
    Texts texts;
    for (const ReminderContent& c : shown.shown) texts.push_back(c.title + ":" + c.text);
    return texts;
  }

  test::TempFolder tmp;
  // Declared before mgr, which takes it in its constructor, so member order makes the clock exist
  // first. 14:59:00 sits a minute before most due times.
  ManualClock clock{T(2024, 3, 15, 14, 59, 0)};
  NoteMgr mgr{clock};
  test::RecordingPresenter shown;
};

TEST_F(RemindersTest, NoteAt1500Code1_TickThroughMinute_ShowsOnceAt150000) {
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G1", T(2024, 3, 15, 15, 0, 0), 1, "开会")));
  RunUntil(T(2024, 3, 15, 14, 59, 59));
  EXPECT_TRUE(shown.shown.empty());
  RunUntil(T(2024, 3, 15, 15, 0, 0));
  // Title and text are joined by ':' as built in Shown; the title marks a note reminder.
  EXPECT_EQ(Shown(), Texts{"记事提醒:开会"});
  EXPECT_EQ(shown.shown[0].kind, ReminderContent::kNote);
  // Two more minutes of ticks add nothing, so a reminder shows only once.
  RunUntil(T(2024, 3, 15, 15, 2, 0));
  EXPECT_EQ(shown.shown.size(), 1u);
}

TEST_F(RemindersTest, NoteAt150030_TickThroughMinute_ShowsAt150030) {
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G1", T(2024, 3, 15, 15, 0, 30), 1, "half")));
  RunUntil(T(2024, 3, 15, 15, 0, 29));
  EXPECT_TRUE(shown.shown.empty());
  RunUntil(T(2024, 3, 15, 15, 0, 30));
  EXPECT_EQ(Shown(), Texts{"记事提醒:half"});
}

// A laptop that sleeps across the due minute shows the reminder when it
// wakes, marked with the time it was due, once.
TEST_F(RemindersTest, SleptAcrossTheMinute_Wake_ShowsItLateOnce) {
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G1", T(2024, 3, 15, 15, 0, 0), 1, "开会")));
  RunUntil(T(2024, 3, 15, 14, 59, 50));
  clock.Set(T(2024, 3, 15, 15, 1, 0));  // 70 s asleep
  mgr.CheckDue(clock.Now());
  // The late form adds the due time to the title and also fills the missed field.
  EXPECT_EQ(Shown(), Texts{"记事提醒（已错过 15:00）:开会"});
  ASSERT_EQ(shown.shown.size(), 1u);
  EXPECT_EQ(shown.shown[0].missed, "已错过 15:00");
  mgr.RebuildToday(clock.Now());  // a rebuild of the same day does not bring it back
  RunUntil(T(2024, 3, 15, 15, 3, 0));
  EXPECT_EQ(shown.shown.size(), 1u);
}

// A crafted note of 20 MB due now: the reminder shows a preview of it, never
// the whole text (laid out whole, it took a core and 1.5 GB).
TEST_F(RemindersTest, HugeNoteDue_CheckDue_ShowsAPreview) {
  // 20 << 20 is 20,971,520 characters.
  ASSERT_TRUE(
      mgr.AddNote(test::MakeNote("G1", T(2024, 3, 15, 15, 0, 0), 1, std::string(20 << 20, 'x'))));
  RunUntil(T(2024, 3, 15, 15, 0, 0));
  ASSERT_EQ(shown.shown.size(), 1u);
  // kNoteReminderChars characters are kept, and an ellipsis marks the cut.
  EXPECT_EQ(shown.shown[0].text, std::string(kNoteReminderChars, 'x') + "…");
  EXPECT_EQ(NotePreview("短文", 5), "短文");
  // The limit counts characters, not bytes: each of these characters takes three bytes in UTF-8,
  // yet three whole characters are kept.
  EXPECT_EQ(NotePreview("一二三四五六", 3), "一二三…");
}

TEST_F(RemindersTest, FirstTickLateInMinute_CheckDue_StillShows) {
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G1", T(2024, 3, 15, 15, 0, 0), 1, "late")));
  // A single check seven seconds into the due minute, with no earlier tick, still shows the note
  // on time.
  mgr.CheckDue(T(2024, 3, 15, 15, 0, 7));
  EXPECT_EQ(Shown(), Texts{"记事提醒:late"});
}

TEST_F(RemindersTest, StartAt1501_RebuildAndTick_NeverShowsThe1500Reminder) {
  {
    // The note was saved in an earlier run.
    NoteMgr earlier(clock);
    ASSERT_EQ(earlier.LoadFile(tmp.File("earlier.db")).status, OpenStatus::Opened);
    ASSERT_TRUE(earlier.AddNote(test::MakeNote("G1", T(2024, 3, 15, 15, 0, 0), 1)));
  }
  // The earlier manager was destroyed at the closing brace. A fresh manager reopens the same file
  // one minute past the due time.
  clock.Set(T(2024, 3, 15, 15, 1, 0));
  NoteMgr started(clock);
  ASSERT_EQ(started.LoadFile(tmp.File("earlier.db")).status, OpenStatus::Opened);
  started.SetReminderPresenter(&shown);
  started.RebuildToday();
  EXPECT_EQ(started.TodayReminders().Entries().size(), 1u);  // listed, but its minute is gone
  // An hour of ticks, 3600 seconds, shows the listed entry is never released.
  for (int s = 0; s < 3600; ++s) {
    clock.Advance(1000);
    started.CheckDue(clock.Now());
  }
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(RemindersTest, TwoNotesSameSecond_CheckDue_LaterScheduledShownFirst) {
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G1", T(2024, 3, 15, 15, 0, 0), 1, "first")));
  // G2's code 2 moves 15:05 back five minutes to 15:00:00, the same second as G1. G2 was added
  // later and is expected first.
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G2", T(2024, 3, 15, 15, 5, 0), 2, "second")));
  RunUntil(T(2024, 3, 15, 15, 0, 0));
  EXPECT_EQ(Shown(), (Texts{"记事提醒:second", "记事提醒:first"}));
}

TEST_F(RemindersTest, DeletedNote_TickPastItsTime_NeverShows) {
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G1", T(2024, 3, 15, 16, 0, 0), 1)));
  ASSERT_EQ(mgr.TodayReminders().Entries().size(), 1u);
  // Deleting removes the pending entry at once, not only at the next rebuild.
  ASSERT_TRUE(mgr.DeleteNote("G1"));
  EXPECT_TRUE(mgr.TodayReminders().Entries().empty());
  RunUntil(T(2024, 3, 15, 16, 1, 0));
  EXPECT_TRUE(shown.shown.empty());
  mgr.ShowReminder("G1");  // a stale identity finds nothing
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(RemindersTest, CodeChangedTo0_Update_DropsThePendingEntry) {
  NoteData note = test::MakeNote("G1", T(2024, 3, 15, 15, 0, 0), 1);
  ASSERT_TRUE(mgr.AddNote(note));
  note.remind = 0;
  // Code 0 has no reminder time, so the update drops the entry.
  ASSERT_TRUE(mgr.UpdateNote(note));
  EXPECT_TRUE(mgr.TodayReminders().Entries().empty());
  note.remind = 2;  // moved to 14:55, already past: listed, never due
  ASSERT_TRUE(mgr.UpdateNote(note));
  ASSERT_EQ(mgr.TodayReminders().Entries().size(), 1u);
  // 15:00 less five minutes is 14:55, and the clock already reads 14:59, so the entry is past.
  EXPECT_EQ(mgr.TodayReminders().Entries()[0].time, T(2024, 3, 15, 14, 55, 0));
  RunUntil(T(2024, 3, 15, 15, 10, 0));
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(RemindersTest, NoteTomorrowCode6_Schedule_ShowsTodayAt0900) {
  clock.Set(T(2024, 3, 15, 8, 59, 0));
  // Code 6 gives 09:00 the day before. G1's 16 March 08:00 time gives 09:00 today, while G2's 15
  // March note gives 09:00 on 14 March, which is not today.
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G1", T(2024, 3, 16, 8, 0, 0), 6, "明天")));
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G2", T(2024, 3, 15, 8, 0, 0), 6, "今天的不算")));
  RunUntil(T(2024, 3, 15, 9, 0, 30));
  EXPECT_EQ(Shown(), Texts{"记事提醒:明天"});
}

TEST_F(RemindersTest, Midnight_RebuildForNewDay_PicksUpTheNewDaysReminders) {
  clock.Set(T(2023, 12, 31, 23, 56, 0));
  // Code 2 puts 00:02 on 1 January back to 23:57 on 31 December, which is today. Jan's 00:01 time
  // is tomorrow, and Eve's code 6 gives 31 December 2024, a year away.
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("New", T(2024, 1, 1, 0, 2, 0), 2, "五分钟前")));
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("Jan", T(2024, 1, 1, 0, 1, 0), 1, "零点一分")));
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("Eve", T(2025, 1, 1, 8, 0, 0), 6, "明年")));
  EXPECT_EQ(mgr.TodayReminders().Entries().size(), 1u);  // only the 23:57 one is today's
  TimeRecord lastDate = clock.Now();
  while (!(clock.Now() == T(2024, 1, 1, 0, 2, 0))) {
    clock.Advance(1000);
    const TimeRecord now = clock.Now();
    mgr.CheckDue(now);
    // CheckDue runs before the rebuild, so the midnight tick is checked against the old day's
    // list. The new list is first checked at 00:00:01.
    if (!now.SameDate(lastDate)) {  // what the time service's new-day hook does
      lastDate = now;
      mgr.RebuildToday(now);
    }
  }
  // Only the midnight rebuild lists Jan, which was not today's when it was added.
  EXPECT_EQ(Shown(), (Texts{"记事提醒:五分钟前", "记事提醒:零点一分"}));
}

TEST_F(RemindersTest, GregorianBirthday_OnItsDay_ShowsBirthdayText) {
  clock.Set(T(2024, 5, 12, 7, 59, 0));
  ASSERT_TRUE(mgr.AddBirthday(Birthday(T(1990, 5, 12, 8, 0, 0), 1, true, "李四")));
  RunUntil(T(2024, 5, 12, 8, 0, 0));
  // The birthday text carries the birth date and the name.
  EXPECT_EQ(Shown(), Texts{"生日提醒:1990/05/12 是 李四 的生日"});
  EXPECT_EQ(shown.shown[0].kind, ReminderContent::kBirthday);
}

TEST_F(RemindersTest, LunarBirthdays_RebuildOnTheDay_ShowAtBirthTimeAndNoonBefore) {
  clock.Set(T(2024, 3, 18, 6, 0, 0));
  ASSERT_TRUE(mgr.AddBirthday(Birthday(T(2023, 3, 1, 7, 30, 0), 1, false, "农历")));
  ASSERT_TRUE(mgr.AddBirthday(Birthday(T(2023, 3, 1, 7, 30, 0), 7, false, "前一天")));
  // Both birthdays were added on 18 March; the rebuild is called without a time and takes its time
  // from the clock's 06:00.
  mgr.RebuildToday();
  RunUntil(T(2024, 3, 18, 12, 0, 0));
  // Only code 7's noon on 18 March is due today; code 1's 07:30 belongs to 19 March, the lunar
  // date.
  EXPECT_EQ(Shown(), Texts{"生日提醒:2023/03/01 是 前一天 的生日"});
  clock.Set(T(2024, 3, 19, 0, 0, 0));
  // The new day's rebuild lists the code 1 birthday; the code 7 one, due the day before, is not
  // shown again.
  mgr.RebuildToday(clock.Now());
  RunUntil(T(2024, 3, 19, 7, 30, 0));
  EXPECT_EQ(Shown(),
            (Texts{"生日提醒:2023/03/01 是 前一天 的生日", "生日提醒:2023/03/01 是 农历 的生日"}));
}

TEST_F(RemindersTest, LoadedRecords_RebuildToday_SchedulesNotesThenBirthdays) {
  clock.Set(T(2024, 5, 12, 6, 0, 0));
  ASSERT_TRUE(mgr.AddBirthday(Birthday(T(1990, 5, 12, 8, 0, 0), 1, true)));
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("N1", T(2024, 5, 12, 8, 0, 0), 1)));
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("N2", T(2024, 5, 13, 8, 0, 0), 1)));
  // The birthday was added first, yet after the rebuild the notes come before the birthdays. N2 is
  // tomorrow's and is not listed.
  mgr.RebuildToday();
  const auto& entries = mgr.TodayReminders().Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].guid, "N1");
  EXPECT_EQ(entries[1].guid, mgr.Birthdays()[0]->guid);
}

TEST_F(RemindersTest, NoPresenter_CheckDue_RemovesEntryQuietly) {
  mgr.SetReminderPresenter(nullptr);
  ASSERT_TRUE(mgr.AddNote(test::MakeNote("G1", T(2024, 3, 15, 15, 0, 0), 1)));
  RunUntil(T(2024, 3, 15, 15, 0, 0));
  // With no presenter the due entry is still taken off the list, so it cannot show later.
  EXPECT_TRUE(mgr.TodayReminders().Entries().empty());
  EXPECT_TRUE(shown.shown.empty());
}

}  // namespace
}  // namespace vr
