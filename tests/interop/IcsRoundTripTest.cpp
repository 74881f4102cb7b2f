// Export and import of the records as iCalendar: every record kind comes back
// the same through a file, also lunar birthdays on leap months and on day 30;
// the lunar rule written for other programs expands, in libical's own
// RSCALE implementation (ICU's Chinese calendar), to the dates our engine
// reminds on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "interop/IcsExport.h"
#include "interop/IcsImport.h"
#include "interop/IcsText.h"
#include "interop/LunarYears.h"
#include "interop/RemindAlarm.h"
#include "platform/Clock.h"
#include "records/NoteMgr.h"
#include "records/VaultLock.h"
#include "tests/interop/IcsTestRecords.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

using test::GeneratedRecords;
using test::GenerateRecords;

// 2026-06-01 12:00 UTC.
constexpr std::time_t kNow = 1780315200;

std::string Export(const GeneratedRecords& r) {
  std::vector<const NoteData*> notes;
  std::vector<const BirthdayData*> birthdays;
  for (const NoteData& n : r.notes) notes.push_back(&n);
  for (const BirthdayData& b : r.birthdays) birthdays.push_back(&b);
  IcsExportOptions options;
  options.now = kNow;
  return ExportIcs(notes, birthdays, options);
}

IcsImportPlan Import(const std::string& text, const KnownRecords& known = {}) {
  IcsParsed parsed = ParseIcsText(text);
  EXPECT_TRUE(parsed.calendar) << parsed.error;
  if (!parsed.calendar) return {};
  return PlanIcsImport(parsed.calendar.get(), known);
}

void ExpectSameNote(const NoteData& a, const NoteData& b) {
  EXPECT_EQ(a.guid, b.guid);
  EXPECT_EQ(a.inf, b.inf) << a.guid;
  EXPECT_EQ(a.time, b.time) << a.guid;
  EXPECT_EQ(a.remind, b.remind) << a.guid;
  EXPECT_EQ(a.attr, b.attr) << a.guid;
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.uid, b.uid);
  EXPECT_EQ(a.param, b.param) << a.guid;
}

void ExpectSameBirthday(const BirthdayData& a, const BirthdayData& b) {
  EXPECT_EQ(a.guid, b.guid);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.time, b.time) << a.guid;
  EXPECT_EQ(a.category, b.category) << a.guid;
  EXPECT_EQ(a.solar, b.solar) << a.guid;
  // A lunar birthday's codes above 8 remind of nothing and come back as 0.
  EXPECT_EQ(a.remind, b.remind) << a.guid;
}

class IcsRoundTripTest : public ::testing::Test {
 protected:
  // Local time is the wall clock the records keep; UTC times in a file are
  // converted to it, so fix it.
  test::EnvGuard tz_{"TZ", "Asia/Shanghai"};
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
};

TEST_F(IcsRoundTripTest, GeneratedRecords_ExportImport_SameRecords) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const GeneratedRecords records = GenerateRecords(seed, 200);
    const IcsImportPlan plan = Import(Export(records));
    ASSERT_EQ(plan.notes.size(), records.notes.size()) << seed;
    ASSERT_EQ(plan.birthdays.size(), records.birthdays.size()) << seed;
    EXPECT_TRUE(plan.refused.empty());
    EXPECT_EQ(plan.expandedEvents, 0u);
    for (size_t i = 0; i < records.notes.size(); ++i)
      ExpectSameNote(records.notes[i], plan.notes[i]);
    for (size_t i = 0; i < records.birthdays.size(); ++i)
      ExpectSameBirthday(records.birthdays[i], plan.birthdays[i]);
  }
}

TEST_F(IcsRoundTripTest, ExportedFile_ImportIntoEmptyDataFolder_ReloadsTheSameRecords) {
  const GeneratedRecords records = GenerateRecords(7, 50);
  const std::string text = Export(records);
  test::TempFolder folder;
  ManualClock clock(MakeTimeRecord(2026, 6, 1, 12));
  {
    NoteMgr mgr(clock);
    ASSERT_EQ(mgr.LoadFile(folder.File("NoteMgr.db")).status, OpenStatus::Opened);
    const IcsImportPlan plan = Import(text, KnownRecords::From(mgr.Notes(), mgr.Birthdays()));
    ASSERT_TRUE(mgr.AddRecords(plan.notes, plan.birthdays));
  }
  NoteMgr reloaded(clock);
  ASSERT_EQ(reloaded.LoadFile(folder.File("NoteMgr.db")).status, OpenStatus::Opened);
  ASSERT_EQ(reloaded.Notes().size(), records.notes.size());
  ASSERT_EQ(reloaded.Birthdays().size(), records.birthdays.size());
  for (size_t i = 0; i < records.notes.size(); ++i)
    ExpectSameNote(records.notes[i], *reloaded.Notes()[i]);
  for (size_t i = 0; i < records.birthdays.size(); ++i)
    ExpectSameBirthday(records.birthdays[i], *reloaded.Birthdays()[i]);

  // The same file again: everything is there already, nothing to add.
  const IcsImportPlan again =
      Import(text, KnownRecords::From(reloaded.Notes(), reloaded.Birthdays()));
  EXPECT_TRUE(again.Empty());
  EXPECT_EQ(again.existing.size(), records.notes.size() + records.birthdays.size());
}

TEST_F(IcsRoundTripTest, LunarBirthday_DroppedRscaleRule_RestoredFromOwnProperty) {
  GeneratedRecords records = GenerateRecords(5, 0);
  std::string text = Export(records);
  // A server that drops what it does not understand: RSCALE rules and RDATEs.
  std::string stripped;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    std::string line = text.substr(pos, end - pos);
    pos = end + 2;
    if (line.rfind("RRULE:RSCALE", 0) == 0 || line.rfind("RDATE", 0) == 0) continue;
    stripped += line + "\r\n";
  }
  const IcsImportPlan plan = Import(stripped);
  ASSERT_EQ(plan.birthdays.size(), records.birthdays.size());
  for (size_t i = 0; i < records.birthdays.size(); ++i)
    ExpectSameBirthday(records.birthdays[i], plan.birthdays[i]);
}

TEST_F(IcsRoundTripTest, DayFlagsAndVault_Export_NeverWritten) {
  // The export takes notes and birthdays only; a records manager with flags
  // and passwords gives the same text as one without.
  test::TempFolder folder;
  ManualClock clock(MakeTimeRecord(2026, 6, 1, 12));
  NoteMgr mgr(clock);
  mgr.SetKdfCost(CheapestKdfCost());
  ASSERT_EQ(mgr.LoadFile(folder.File("NoteMgr.db")).status, OpenStatus::Opened);
  const GeneratedRecords records = GenerateRecords(9, 3);
  ASSERT_TRUE(mgr.AddRecords(records.notes, records.birthdays));
  IcsExportOptions options;
  options.now = kNow;
  const std::string before = ExportIcs(mgr.Notes(), mgr.Birthdays(), options);
  ASSERT_TRUE(mgr.AddFlag(20260315, 1));
  PassData secret;
  secret.guid = "P-1";
  secret.name = "银行";
  secret.pass = "hunter2";
  ASSERT_EQ(mgr.OpenVault("480915"), NoteMgr::VaultResult::kOpened);
  ASSERT_TRUE(mgr.AddPass(secret));
  ASSERT_TRUE(mgr.SetLockCode("135790"));
  const std::string after = ExportIcs(mgr.Notes(), mgr.Birthdays(), options);
  EXPECT_EQ(before, after);
  EXPECT_EQ(after.find("hunter2"), std::string::npos);
  EXPECT_EQ(after.find("银行"), std::string::npos);
}

// The lunar rule, expanded by libical's RSCALE support (ICU's Chinese
// calendar, an implementation independent of our engine), gives the dates on
// which the program reminds (LunarYears), and the RDATEs are exactly those.
// ICU computes new moons more coarsely: when one falls near midnight in
// Beijing it starts the month a day off (2027: 正月初一 on 7 February, where
// the official calendar and our engine have the 6th), which also moves or
// drops a 30th. So the two agree on nearly every date, and each date of
// ICU's has ours within a day, except a 30th that one month length lacks.
TEST_F(IcsRoundTripTest, LunarRule_ExpandedByLibical_SameDatesAsEngineAndRdates) {
  const GeneratedRecords records = GenerateRecords(11, 0);
  IcsParsed parsed = ParseIcsText(Export(records));
  ASSERT_TRUE(parsed.calendar);
  std::tm local{};
  const std::time_t now = kNow;
  localtime_r(&now, &local);
  const int first = local.tm_year + 1900, last = first + 29;
  const LunarYears years(first, last);
  int lunarChecked = 0;
  for (icalcomponent* e =
           icalcomponent_get_first_component(parsed.calendar.get(), ICAL_VEVENT_COMPONENT);
       e; e = icalcomponent_get_next_component(parsed.calendar.get(), ICAL_VEVENT_COMPONENT)) {
    icalproperty* rule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
    ASSERT_TRUE(rule);
    const icalrecurrencetype r = icalproperty_get_rrule(rule);
    if (!r.rscale) continue;
    ++lunarChecked;
    const icaltimetype start = icalcomponent_get_dtstart(e);
    std::set<int64_t> fromLibical, fromRdates, fromEngine;
    icalrecur_iterator* it = icalrecur_iterator_new(r, start);
    ASSERT_TRUE(it) << icalproperty_as_ical_string(rule);
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && t.year <= last;
         t = icalrecur_iterator_next(it))
      if (t.year >= first) fromLibical.insert(DaysFromCivil(t.year, t.month, t.day));
    icalrecur_iterator_free(it);
    for (icalproperty* p = icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(e, ICAL_RDATE_PROPERTY)) {
      const icaltimetype t = icalproperty_get_rdate(p).time;
      EXPECT_TRUE(t.is_date);
      fromRdates.insert(DaysFromCivil(t.year, t.month, t.day));
    }
    DayInfo birth{};
    BuildDayInfo(start.year, start.month, start.day, birth);
    for (const CivilDate& d : years.DatesOf(birth.lunarMonth, birth.lunarDay))
      fromEngine.insert(DaysFromCivil(d));
    const std::string summary = icalcomponent_get_summary(e);
    ASSERT_FALSE(fromEngine.empty()) << summary;
    EXPECT_EQ(fromRdates, fromEngine) << summary;
    size_t shared = 0;
    for (int64_t day : fromEngine) shared += fromLibical.count(day);
    EXPECT_GE(shared * 10, fromEngine.size() * 8)
        << summary << " " << icalproperty_as_ical_string(rule);
    for (int64_t day : fromLibical) {
      const bool near =
          fromEngine.count(day) || fromEngine.count(day - 1) || fromEngine.count(day + 1);
      EXPECT_TRUE(near || birth.lunarDay == 30)
          << summary << ": libical gives " << day << " far from every date of ours";
    }
  }
  EXPECT_EQ(lunarChecked, 5);
}

// The leap birth month is written both as the month and its leap twin, and
// day 30 is omitted in short months: the program's own rule.
TEST_F(IcsRoundTripTest, LeapMonthBirthday_Export_RuleNamesMonthAndLeapTwin) {
  const CivilDate leap = test::LunarBirthDates()[0];
  DayInfo info{};
  BuildDayInfo(leap.year, leap.month, leap.day, info);
  ASSERT_TRUE(info.leapMonth);
  GeneratedRecords records;
  BirthdayData b;
  b.guid = "11111111-2222-3333-4444-555555555555";
  b.name = "闰月生";
  b.solar = false;
  b.time = MakeTimeRecord(leap.year, leap.month, leap.day, 8);
  records.birthdays.push_back(b);
  const std::string text = Export(records);
  const std::string m = std::to_string(info.lunarMonth);
  EXPECT_NE(text.find("RSCALE=CHINESE;FREQ=YEARLY;BYMONTHDAY=15;BYMONTH=" + m + "," + m + "L"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("X-VESKORILI-LUNAR:MONTH=" + m + ";DAY=15;LEAP=1"), std::string::npos);
}

// An independent reader (python3-icalendar) accepts the exported file: CRLF,
// folding, escaping, UIDs, alarms and the expanded dates.
TEST_F(IcsRoundTripTest, ExportedFile_IndependentReader_Valid) {
  test::TempFolder folder;
  const std::string path = folder.Write("export.ics", Export(GenerateRecords(13, 300)));
  const std::string command = std::string("/usr/bin/python3 ") + VR_SOURCE_DIR +
                              "/tests/interop/validate_ics.py " + path + " > " +
                              folder.File("out.txt") + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string out = test::ReadFileText(folder.File("out.txt"));
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("VTODO=300"), std::string::npos) << out;
  EXPECT_NE(out.find("VALARM="), std::string::npos) << out;
}

// libical's own validator (the RFC 5545 property restrictions of each
// component) finds nothing to flag in an exported file.
TEST_F(IcsRoundTripTest, ExportedFile_LibicalRestrictions_NoErrors) {
  IcsParsed parsed = ParseIcsText(Export(GenerateRecords(17, 100)));
  ASSERT_TRUE(parsed.calendar);
  EXPECT_EQ(icalrestriction_check(parsed.calendar.get()), 1);
  int errors = 0, components = 0;
  for (icalcomponent* c =
           icalcomponent_get_first_component(parsed.calendar.get(), ICAL_ANY_COMPONENT);
       c; c = icalcomponent_get_next_component(parsed.calendar.get(), ICAL_ANY_COMPONENT)) {
    ++components;
    errors += icalcomponent_count_errors(c);
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY))
      ADD_FAILURE() << icalcomponent_get_uid(c) << ": " << icalproperty_get_xlicerror(p);
  }
  EXPECT_EQ(components, 108);
  EXPECT_EQ(errors, 0);
}

struct AlarmCase {
  int code;
  int hour, minute;
  int64_t offset;  // seconds from the record's time
};

TEST(RemindAlarmTest, EveryCode_OffsetAndBack_SameCode) {
  const AlarmCase cases[] = {
      {1, 10, 0, 0},         {2, 10, 0, -300},
      {3, 10, 0, -900},      {4, 10, 0, -1800},
      {5, 0, 2, -3600},      {6, 14, 30, -(14 * 3600 + 1800 + 15 * 3600)},
      {7, 8, 0, -20 * 3600}, {8, 23, 59, -(23 * 3600 + 59 * 60 + 6 * 3600)},
  };
  for (const AlarmCase& c : cases) {
    const TimeRecord t = MakeTimeRecord(2026, 1, 1, c.hour, c.minute);
    int64_t offset = 0;
    ASSERT_TRUE(AlarmOffset(t, t, c.code, offset)) << c.code;
    EXPECT_EQ(offset, c.offset) << c.code;
    EXPECT_EQ(RemindCodeFor(t, t, offset), c.code);
  }
  int64_t none = 0;
  EXPECT_FALSE(AlarmOffset(MakeTimeRecord(2026, 1, 1), MakeTimeRecord(2026, 1, 1), 0, none));
  // Another program's "2 hours before" is the nearest code: 60 minutes before.
  const TimeRecord t = MakeTimeRecord(2026, 1, 1, 15);
  EXPECT_EQ(RemindCodeFor(t, t, -7200), kSixtyMinutesBefore);
}

}  // namespace
}  // namespace vr
