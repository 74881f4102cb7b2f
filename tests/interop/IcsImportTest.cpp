// Import of calendar files as other programs write them, and of broken ones:
// each is either taken correctly or refused with a message; nothing is ever
// half written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <random>

#include "interop/IcsImport.h"
#include "interop/IcsText.h"
#include "platform/Clock.h"
#include "records/NoteMgr.h"
#include "tests/records/RecordsTestSupport.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/FileText.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

// Reads a test file from the ics folder under VR_TEST_FIXTURES.
std::string Fixture(const std::string& name) {
  return test::ReadFileText(std::string(VR_TEST_FIXTURES) + "/ics/" + name);
}

class IcsImportTest : public ::testing::Test {
 protected:
  // tzset makes the C library reread TZ, which the tz_ member has already set to Asia/Shanghai
  // before SetUp runs.
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }

  // Parses the text and then plans the import. On a parse error it records a failure and returns
  // an empty plan, so the size assertions that follow fail instead of the test crashing.
  IcsImportPlan Plan(const std::string& text, const KnownRecords& known = {}) {
    IcsParsed parsed = ParseIcsText(text);
    EXPECT_TRUE(parsed.calendar) << parsed.error;
    if (!parsed.calendar) return {};
    return PlanIcsImport(parsed.calendar.get(), known);
  }

  // Finds a note by the beginning of its text, because an imported note keeps the summary followed
  // by the description lines. It returns null and adds a failure when no note matches, so callers
  // assert on the result before using it.
  const NoteData* NoteTitled(const IcsImportPlan& plan, const std::string& start) {
    for (const NoteData& n : plan.notes)
      if (n.inf.rfind(start, 0) == 0) return &n;
    ADD_FAILURE() << "no note " << start;
    return nullptr;
  }

  // The sentinel "<not refused>" lets a test check that an item was refused by comparing the
  // reason against the sentinel with EXPECT_NE.
  std::string ReasonFor(const IcsImportPlan& plan, const std::string& title) {
    for (const IcsImportItem& i : plan.refused)
      if (i.title == title) return i.reason;
    return "<not refused>";
  }

  // The records keep the wall clock of the machine they live on.
  test::EnvGuard tz_{"TZ", "Asia/Shanghai"};
};

TEST_F(IcsImportTest, ThunderbirdExport_Plan_ZonedTimesConvertedAndWeeklyRefused) {
  const IcsImportPlan plan = Plan(Fixture("thunderbird.ics"));
  ASSERT_EQ(plan.notes.size(), 2u);
  ASSERT_EQ(plan.birthdays.size(), 1u);
  // 14:00 in Berlin (CET, +1) is 21:00 in Shanghai; the alarm 15 minutes before.
  const NoteData* meeting = NoteTitled(plan, "Team meeting 团队会议");
  ASSERT_TRUE(meeting);
  EXPECT_EQ(meeting->time, MakeTimeRecord(2026, 3, 10, 21, 0, 0));
  EXPECT_EQ(meeting->remind, kFifteenMinutesBefore);
  EXPECT_FALSE(meeting->IsFinished());
  // A finished to-do due 18:00 CEST (+2) = 00:00 next day in Shanghai.
  const NoteData* tax = NoteTitled(plan, "Steuererklärung abgeben");
  ASSERT_TRUE(tax);
  EXPECT_EQ(tax->time, MakeTimeRecord(2026, 6, 1, 0, 0, 0));
  EXPECT_TRUE(tax->IsFinished());
  EXPECT_EQ(AttrInt(tax->attr, "np"), 0);  // PRIORITY:1, 重要且紧急
  EXPECT_EQ(tax->remind, kNoRemind);
  const BirthdayData& anniversary = plan.birthdays[0];
  EXPECT_EQ(anniversary.name, "Hochzeitstag");
  EXPECT_TRUE(anniversary.solar);
  // SameDate compares the date only, since a birthday's time may also carry an hour.
  EXPECT_TRUE(anniversary.time.SameDate(MakeTimeRecord(2015, 6, 20)));
  // Only the weekly event is refused, and its reason quotes the rule it could not take.
  ASSERT_EQ(plan.refused.size(), 1u);
  EXPECT_NE(ReasonFor(plan, "Yoga").find("FREQ=WEEKLY"), std::string::npos);
}

TEST_F(IcsImportTest, EvolutionExport_Plan_AllDayAndOwnZoneTakenCancelledAndOverrideRefused) {
  const IcsImportPlan plan = Plan(Fixture("evolution.ics"));
  ASSERT_EQ(plan.notes.size(), 2u);
  const NoteData* dinner = NoteTitled(plan, "端午节聚餐");
  ASSERT_TRUE(dinner);
  EXPECT_EQ(dinner->time, MakeTimeRecord(2026, 6, 19));
  const NoteData* dentist = NoteTitled(plan, "看牙医");
  ASSERT_TRUE(dentist);
  EXPECT_EQ(dentist->time, MakeTimeRecord(2026, 4, 2, 9, 30));
  // The summary and the description lines are joined with line breaks into one note text.
  EXPECT_EQ(dentist->inf, "看牙医\n带上医保卡\n记得空腹");
  EXPECT_EQ(ReasonFor(plan, "取消的旅行"), "已取消");
  EXPECT_EQ(ReasonFor(plan, "周会（改期）"), "这是重复事件中单独修改的一次");
}

TEST_F(IcsImportTest, GoogleExport_Plan_UtcFoldedYearlyAndExpandedDates) {
  const IcsImportPlan plan = Plan(Fixture("google.ics"));
  const NoteData* review = NoteTitled(plan, "项目评审");
  ASSERT_TRUE(review);
  EXPECT_EQ(review->time, MakeTimeRecord(2026, 1, 15, 10, 0));
  EXPECT_EQ(review->remind, kThirtyMinutesBefore);
  EXPECT_NE(review->inf.find("请大家提前阅读附件中的材料，并准备好问题。"), std::string::npos);
  ASSERT_EQ(plan.birthdays.size(), 1u);
  const BirthdayData& wang = plan.birthdays[0];
  EXPECT_EQ(wang.name, "王五 生日");
  EXPECT_TRUE(wang.solar);
  EXPECT_TRUE(wang.time.SameDate(MakeTimeRecord(1988, 3, 4)));
  EXPECT_EQ(wang.remind, kDayBeforeAt9);  // 15 hours before the day: 09:00 the day before
  EXPECT_NE(ReasonFor(plan, "还信用卡").find("FREQ=MONTHLY"), std::string::npos);
  // Dates written out without a rule: one note per date, and the summary says so.
  EXPECT_EQ(plan.expandedEvents, 1u);
  int mothers = 0;
  for (const NoteData& n : plan.notes) mothers += n.inf == "妈妈农历生日";
  EXPECT_EQ(mothers, 3);
  EXPECT_NE(PlanSummary(plan).find("没有农历规则"), std::string::npos);
}

TEST_F(IcsImportTest, KOrganizerExport_Plan_BirthdayFinishedTodoAndDailyRefused) {
  const IcsImportPlan plan = Plan(Fixture("korganizer.ics"));
  ASSERT_EQ(plan.birthdays.size(), 1u);
  EXPECT_EQ(plan.birthdays[0].name, "Birthday of 赵六");
  EXPECT_TRUE(plan.birthdays[0].time.SameDate(MakeTimeRecord(1975, 11, 3)));
  EXPECT_EQ(plan.birthdays[0].remind, kNoRemind);
  ASSERT_EQ(plan.notes.size(), 1u);
  const NoteData& passport = plan.notes[0];
  EXPECT_EQ(passport.inf, "续签护照\n带两张照片");
  EXPECT_EQ(passport.time, MakeTimeRecord(2026, 4, 15));  // a date-only DUE
  EXPECT_TRUE(passport.IsFinished());                     // PERCENT-COMPLETE:100
  EXPECT_EQ(AttrInt(passport.attr, "np"), 2);             // PRIORITY:5, medium
  EXPECT_EQ(AttrInt(passport.attr, "nc"), 3);             // 个人事项
  EXPECT_NE(ReasonFor(plan, "晨跑").find("FREQ=DAILY"), std::string::npos);
}

TEST_F(IcsImportTest, SameFileTwice_Plan_SecondTimeEverythingExisting) {
  const IcsImportPlan first = Plan(Fixture("google.ics"));
  KnownRecords known;
  // Feeding the first plan's records back as known records makes the second plan match every item,
  // so it adds nothing.
  for (const NoteData& n : first.notes) known.Add(n);
  for (const BirthdayData& b : first.birthdays) known.Add(b);
  const IcsImportPlan second = Plan(Fixture("google.ics"), known);
  EXPECT_TRUE(second.Empty());
  EXPECT_EQ(second.existing.size(), first.added.size());
}

TEST_F(IcsImportTest, SameDateAndText_Plan_CountsAsExisting) {
  KnownRecords known;
  // This note has its own guid yet is still matched: the all-day 端午节聚餐 on 2026-06-19 equals this
  // record's date and text.
  NoteData mine(MakeTimeRecord(2026, 6, 19, 0, 0));
  mine.guid = "mine";
  mine.inf = "端午节聚餐";
  known.Add(mine);
  const IcsImportPlan plan = Plan(Fixture("evolution.ics"), known);
  ASSERT_EQ(plan.existing.size(), 1u);
  EXPECT_EQ(plan.existing[0].title, "端午节聚餐");
}

// Broken files: each refused with a message, quickly.
struct BrokenCase {
  const char* name;
  std::string text;
  const char* message;
};

// The first half of a valid file, which therefore lacks the closing END:VCALENDAR.
std::string Truncated() {
  const std::string good = Fixture("google.ics");
  return good.substr(0, good.size() / 2);
}

// The fixed seed makes the bytes the same on every run. The valid first line gets past the check
// on how the file starts, so only the non-text check can refuse it.
std::string Binary() {
  std::mt19937 rng(42);
  std::string bytes(4096, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return "BEGIN:VCALENDAR\r\n" + bytes;
}

std::string ManyEvents(size_t count) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
  // Each empty event appends exactly 26 bytes ("BEGIN:VEVENT\r\n" is 14 and "END:VEVENT\r\n" is
  // 12), and 20 covers the closing line. Reserving that space avoids repeated reallocation across
  // a million appends.
  text.reserve(text.size() + count * 26 + 20);
  for (size_t i = 0; i < count; ++i) text += "BEGIN:VEVENT\r\nEND:VEVENT\r\n";
  return text + "END:VCALENDAR\r\n";
}

// The BEGIN and END lines pair up correctly, so only the nesting depth is wrong.
std::string Nested(size_t depth) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
  for (size_t i = 0; i < depth; ++i) text += "BEGIN:VTIMEZONE\r\n";
  for (size_t i = 0; i < depth; ++i) text += "END:VTIMEZONE\r\n";
  return text + "END:VCALENDAR\r\n";
}

TEST_F(IcsImportTest, BrokenFiles_Parse_RefusedWithMessage) {
  const BrokenCase cases[] = {
      {"empty", "", "文件是空的"},
      {"html", "<html><body>404</body></html>\n", "这不是日历文件（应以 BEGIN:VCALENDAR 开头）"},
      {"truncated", Truncated(), "文件不完整（缺少 END:VCALENDAR）"},
      {"binary", Binary(), "这不是日历文件（含有非文本内容）"},
      {"a million events", ManyEvents(1000000), "文件中的条目过多"},
      {"nested time zones", Nested(100000), "组件嵌套过深"},
      {"stray end", "BEGIN:VCALENDAR\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
       "文件结构错误（BEGIN 与 END 不配对）"},
  };
  for (const BrokenCase& c : cases) {
    const IcsParsed parsed = ParseIcsText(c.text);
    EXPECT_FALSE(parsed.calendar) << c.name;
    EXPECT_EQ(parsed.error, c.message) << c.name;
  }
}

TEST_F(IcsImportTest, HugeFile_Read_RefusedBeforeReading) {
  test::TempFolder folder;
  const std::string path = folder.File("huge.ics");
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // 100 << 20 is 104857600 bytes. ftruncate gives the file that size without writing any data, so
  // the check must go by the size and refuse the file before reading it.
  ASSERT_EQ(ftruncate(fd, 100LL << 20), 0);  // 100 MB, sparse
  close(fd);
  const IcsImportPlan plan = PlanIcsFile(path, {});
  EXPECT_EQ(plan.error, "文件太大");
  EXPECT_TRUE(plan.Empty());
  EXPECT_EQ(PlanIcsFile(folder.File("missing.ics"), {}).error, "无法打开文件");
  // A directory is refused as not a regular file, which is a different message from a file that is
  // missing.
  EXPECT_EQ(PlanIcsFile(folder.Path(), {}).error, "这不是普通文件");
}

// A FIFO or device given to the import (by the command line, or picked) is
// refused without being opened: opening a FIFO would wait for a writer.
TEST_F(IcsImportTest, NotARegularFile_Read_RefusedAtOnce) {
  for (test::HostileKind kind : {test::HostileKind::kFifo, test::HostileKind::kCharDevice}) {
    SCOPED_TRACE(test::HostileKindName(kind));
    test::TempFolder folder;
    const std::string path = folder.File("feed.ics");
    if (!test::MakeHostile(path, kind)) continue;  // devices need root
    IcsImportPlan plan;
    EXPECT_TRUE(
        test::FinishesWithin([&] { plan = PlanIcsFile(path, {}); }, std::chrono::seconds(5), path));
    EXPECT_EQ(plan.error, "这不是普通文件");
    // The path must be left as it was: still a FIFO or device, and not replaced.
    EXPECT_TRUE(test::StillHostile(path, kind));
  }
}

TEST_F(IcsImportTest, BadValueInOneEvent_Plan_ThatEventRefusedOthersTaken) {
  // Three events: one with an unreadable start, one with a floating 08:00 start, and one yearly
  // rule whose BYMONTH=2 differs from its January start.
  const std::string text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:not-a-date\r\nSUMMARY:坏的\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20260101T080000\r\nSUMMARY:好的\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20260101\r\nRRULE:FREQ=YEARLY;BYMONTH=2\r\n"
      "SUMMARY:不固定\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  const IcsImportPlan plan = Plan(text);
  ASSERT_EQ(plan.notes.size(), 1u);
  EXPECT_EQ(plan.notes[0].inf, "好的");
  // A floating time is taken as local wall time, so 08:00 stays 08:00 with no zone conversion.
  EXPECT_EQ(plan.notes[0].time, MakeTimeRecord(2026, 1, 1, 8));
  EXPECT_NE(ReasonFor(plan, "坏的"), "<not refused>");
  EXPECT_EQ(ReasonFor(plan, "不固定"), "每年重复的日期不固定");
}

// GuidForUid must give the same output for the same UID and a different output when one character
// changes. The output is 36 characters, and a UID already in that shape passes through unchanged.
TEST(IcsGuidTest, ForeignUid_Guid_StableAndOwnShape) {
  const std::string a = GuidForUid("6kq3c1e8p0r4s7t2@google.com");
  EXPECT_EQ(a, GuidForUid("6kq3c1e8p0r4s7t2@google.com"));
  EXPECT_NE(a, GuidForUid("6kq3c1e8p0r4s7t3@google.com"));
  EXPECT_EQ(a.size(), 36u);
  EXPECT_EQ(GuidForUid(a), a);  // our own shape stays as it is
}

// The write is one transaction: when any row fails, no row is in the file and
// nothing is in memory or announced.
TEST(IcsAddRecordsTest, OneRowFails_AddRecords_NothingWrittenNothingAnnounced) {
  test::TempFolder folder;
  const std::string path = folder.File("NoteMgr.db");
  ManualClock clock(MakeTimeRecord(2026, 6, 1, 12));
  NoteMgr mgr(clock);
  ASSERT_EQ(mgr.LoadFile(path).status, OpenStatus::Opened);
  test::RecordingObserver heard;
  heard.WatchAll(mgr);
  test::RawDb raw(path);
  // The trigger is added over a separate connection to the same file. It aborts any insert of a
  // note whose text is "boom", which here is note 40 of 50.
  ASSERT_TRUE(
      raw.Exec("CREATE TRIGGER boom BEFORE INSERT ON NoteRecord WHEN NEW.inf='boom' "
               "BEGIN SELECT RAISE(ABORT,'boom'); END"));
  std::vector<NoteData> notes;
  for (int i = 0; i < 50; ++i)
    notes.push_back(test::MakeNote("G" + std::to_string(i), MakeTimeRecord(2026, 6, 2, 9), 1,
                                   i == 40 ? "boom" : "fine"));
  BirthdayData b;
  b.guid = "B1";
  b.name = "张三";
  b.time = MakeTimeRecord(1990, 1, 1);
  // The failure comes after 40 good notes are inserted, yet the table, memory and observers all
  // stay empty.
  EXPECT_FALSE(mgr.AddRecords(notes, {b}));
  EXPECT_EQ(raw.One("SELECT count(*) FROM NoteRecord"), "0");
  EXPECT_EQ(raw.One("SELECT count(*) FROM BirthDayRecord"), "0");
  EXPECT_TRUE(mgr.Notes().empty());
  EXPECT_TRUE(mgr.Birthdays().empty());
  EXPECT_TRUE(heard.notes.empty());
  // A repeated identity is refused before anything is written.
  notes[40].inf = "fine";
  // A guid used twice in one batch is refused before any insert is made.
  notes[41].guid = notes[0].guid;
  EXPECT_FALSE(mgr.AddRecords(notes, {b}));
  EXPECT_EQ(raw.One("SELECT count(*) FROM NoteRecord"), "0");
  notes[41].guid = "G41";
  ASSERT_TRUE(mgr.AddRecords(notes, {b}));
  EXPECT_EQ(raw.One("SELECT count(*) FROM NoteRecord"), "50");
  EXPECT_EQ(heard.notes.size(), 50u);
  EXPECT_EQ(heard.birthdays.size(), 1u);
  // The notes fall at 2026-06-02 09:00 while the clock reads 2026-06-01 12:00, so none of them is
  // due today.
  EXPECT_EQ(mgr.TodayReminders().Entries().size(), 0u);  // due tomorrow, not today
}

// Another process (the command line) added rows: the running manager takes
// in exactly those and announces them.
TEST(IcsAddRecordsTest, RowsAddedElsewhere_TakeIn_NewOnesAnnounced) {
  test::TempFolder folder;
  const std::string path = folder.File("NoteMgr.db");
  ManualClock clock(MakeTimeRecord(2026, 6, 1, 12));
  NoteMgr running(clock);
  ASSERT_EQ(running.LoadFile(path).status, OpenStatus::Opened);
  ASSERT_TRUE(running.AddNote(test::MakeNote("OLD", MakeTimeRecord(2026, 6, 1, 15), 1)));
  test::RecordingObserver heard;
  heard.WatchAll(running);
  {
    NoteMgr other(clock);
    ASSERT_EQ(other.LoadFile(path).status, OpenStatus::Opened);
    ASSERT_TRUE(other.AddRecords({test::MakeNote("NEW", MakeTimeRecord(2026, 6, 1, 16), 1)}, {}));
  }
  EXPECT_EQ(running.TakeInExternalAdditions(), 1u);
  ASSERT_EQ(running.Notes().size(), 2u);
  ASSERT_EQ(heard.notes.size(), 1u);
  EXPECT_EQ(heard.notes[0].identity, "NEW|text");
  // With the clock at 12:00, OLD at 15:00 and NEW at 16:00 are both due later the same day.
  EXPECT_EQ(running.TodayReminders().Entries().size(), 2u);  // the new one is due today too
  // A second call finds nothing, so rows already taken in are not announced again.
  EXPECT_EQ(running.TakeInExternalAdditions(), 0u);
}

}  // namespace
}  // namespace vr
