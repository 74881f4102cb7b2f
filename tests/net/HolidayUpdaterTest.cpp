#include "net/HolidayUpdater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <map>

#include "TestServer.h"
#include "calendar/HolidayTable.h"
#include "net/BackgroundServices.h"
#include "net/Http.h"
#include "net/NetSettings.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

using test::ReadFileText;
using test::TempFolder;
using testing::TestRequest;
using testing::TestResponse;
using testing::TestServer;

// A 2026 file in the published format, made from the shipped schedule.
std::string Published2026() {
  return ReadFileText(VR_TEST_FIXTURES "/net/holiday-source/2026.json");
}

// A shipped file that ends with 2025.
constexpr const char* kShipped2025 = R"(<?xml version="1.0" encoding="utf-8"?>
<Holiday>
  <Fests><Fest ID="1" Day="20250101" Desc="元旦"/><Fest ID="2" Day="20250129" Desc="春节 &amp; more"/></Fests>
  <Duty><Day ID="1">20250126</Day></Duty>
  <Free><Day ID="1">20250101</Day><Day ID="2">20250128</Day></Free>
</Holiday>
)";

int32_t FestivalDay2026(const std::string& name, int year) {
  static const std::map<std::string, int32_t> days = {
      {"元旦", 20260101},   {"春节", 20260217},   {"清明节", 20260405}, {"劳动节", 20260501},
      {"端午节", 20260619}, {"中秋节", 20260925}, {"国庆节", 20261001}};
  auto it = days.find(name);
  return year == 2026 && it != days.end() ? it->second : 0;
}

class HolidayUpdater : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitHttpLibrary(); }
  void SetUp() override {
    SetNetSettings(NetSettings{});
    program_.Write("holiday.xml", kShipped2025);
  }

  HolidayUpdaterConfig Config(const TestServer& server, int32_t today) {
    HolidayUpdaterConfig c;
    c.sourceTemplate = server.Url("/holiday-cn/{year}.json");
    c.shippedPath = program_.File("holiday.xml");
    c.dataPath = data_.File("VeskoRiLi/holiday.xml");
    c.stampPath = data_.File("VeskoRiLi/holiday-source.stamp");
    c.today = [today] { return today; };
    c.festivalDay = &FestivalDay2026;
    return c;
  }

  TempFolder program_, data_;
};

TestServer::Handler Serve(std::string body, int status = 200) {
  return [body, status](const TestRequest&) {
    TestResponse r;
    r.status = status;
    r.body = body;
    return r;
  };
}

// ---- When a year is due ----

struct DueCase {
  std::string name;
  int32_t today;
  std::vector<int> covered;
  int due;
};

class Due : public ::testing::TestWithParam<DueCase> {};

TEST_P(Due, TodayAndCoveredYears_YearToFetch_GivesYearDue) {
  const DueCase& c = GetParam();
  EXPECT_EQ(YearToFetch(c.today, std::set<int>(c.covered.begin(), c.covered.end())), c.due);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Due,
    ::testing::Values(DueCase{"current_missing", 20260301, {2024, 2025}, 2026},
                      DueCase{"september_next_missing", 20250930, {2025}, 0},
                      DueCase{"october_first_next_missing", 20251001, {2025}, 2026},
                      DueCase{"december_next_present", 20251231, {2025, 2026}, 0},
                      DueCase{"nothing_at_all", 20260615, {}, 2026}),
    test::ByName());

// ---- Fetch and merge ----

TEST_F(HolidayUpdater, NextYearDueInOctober_Update_MergesItAndKeepsShippedYears) {
  TestServer server(Serve(Published2026()));
  const HolidayUpdaterConfig config = Config(server, 20251015);
  ASSERT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kUpdated);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/holiday-cn/2026.json");

  // The calendar's own reader sees both years.
  HolidayTable table;
  ASSERT_TRUE(table.LoadFile(config.dataPath));
  EXPECT_EQ(table.RestDays().size(), 2u + 33u);
  EXPECT_EQ(table.WorkDays().size(), 1u + 6u);
  EXPECT_EQ(table.Holidays().size(), 2u + 7u);
  DayInfo spring;
  spring.year = 2026, spring.month = 2, spring.day = 17;
  table.Attach(spring);
  ASSERT_NE(spring.holiday, nullptr);
  EXPECT_EQ(spring.holiday->desc, "春节");
  EXPECT_NE(spring.restDay, nullptr);
  DayInfo swapped;
  swapped.year = 2026, swapped.month = 2, swapped.day = 28;
  table.Attach(swapped);
  EXPECT_NE(swapped.workDay, nullptr);
  DayInfo old;
  old.year = 2025, old.month = 1, old.day = 29;
  table.Attach(old);
  ASSERT_NE(old.holiday, nullptr);
  EXPECT_EQ(old.holiday->desc, "春节 & more");  // escaped and read back
}

// The services start the updater whenever no download server is set and a
// source is: the year due is fetched by the thread itself (it used to be
// configured but never started).
TEST_F(HolidayUpdater, SourceConfigured_StartServices_RunsTheUpdater) {
  TestServer server(Serve(Published2026()));
  ServicesConfig config;
  config.holidayPath = data_.File("VeskoRiLi/holiday.xml");
  config.holidaySource = Config(server, 20251015);
  std::promise<void> checked;
  bool once = false;
  config.holidayWait = [&](std::chrono::milliseconds) {
    if (once) {
      checked.set_value();
      return true;  // stop after the first check
    }
    once = true;
    return false;
  };
  BackgroundServices services;
  services.Start(config);
  ASSERT_EQ(checked.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready)
      << "the updater never ran";
  ASSERT_TRUE(services.Stop());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/holiday-cn/2026.json");
  EXPECT_NE(ReadFileText(config.holidayPath).find("20260217"), std::string::npos);
  // Without a source nothing runs.
  BackgroundServices none;
  ServicesConfig off;
  off.holidayPath = config.holidayPath;
  none.Start(off);
  EXPECT_FALSE(none.HolidayUpdaterRunning());
}

// The download's checks accept every year the program ships.
TEST(HolidayFileCheck, ShippedSchedule_Check_Passes) {
  std::string why;
  EXPECT_TRUE(IsValidHolidayFile(VR_SOURCE_DIR "/data/holiday.xml", &why)) << why;
}

TEST_F(HolidayUpdater, TriedToday_UpdateAgain_AsksNobody) {
  TestServer server(Serve("not json"));
  const HolidayUpdaterConfig config = Config(server, 20260301);
  EXPECT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kFetchFailed);
  EXPECT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kAlreadyTried);
  EXPECT_EQ(server.Requests().size(), 1u);
  // The next day it tries again.
  EXPECT_EQ(UpdateHolidaySchedule(Config(server, 20260302), nullptr), HolidayUpdate::kFetchFailed);
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(HolidayUpdater, BeforeOctoberYearCovered_Update_AsksNobody) {
  TestServer server(Serve(Published2026()));
  EXPECT_EQ(UpdateHolidaySchedule(Config(server, 20250930), nullptr), HolidayUpdate::kNothingDue);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(data_.Names().empty());
}

TEST_F(HolidayUpdater, DataCopyBroken_Update_LeavesItAlone) {
  TestServer server(Serve(Published2026()));
  std::filesystem::create_directory(data_.File("VeskoRiLi"));
  const std::string path = data_.Write("VeskoRiLi/holiday.xml", "<Holiday><Free>");
  EXPECT_EQ(UpdateHolidaySchedule(Config(server, 20260301), nullptr),
            HolidayUpdate::kBaseUnreadable);
  EXPECT_EQ(ReadFileText(path), "<Holiday><Free>");
  EXPECT_TRUE(server.Requests().empty());
}

// ---- Broken and hostile answers keep the old file ----

std::string Year2026(const std::string& days) {
  return R"({"year": 2026, "days": [)" + days + "]}";
}

std::string ManyRestDays(int count) {
  std::string days;
  for (int i = 0; i < count; ++i) {
    char day[128];
    std::snprintf(day, sizeof day, R"(%s{"name":"春节","date":"2026-%02d-%02d","isOffDay":true})",
                  i ? "," : "", 1 + i / 28, 1 + i % 28);
    days += day;
  }
  return Year2026(days);
}

struct HostileCase {
  std::string name;
  int status;
  std::string body;
};

class Hostile : public HolidayUpdater, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(Hostile, Answer_Update_FailsAndKeepsOldFileByteForByte) {
  TestServer server(Serve(GetParam().body, GetParam().status));
  std::filesystem::create_directory(data_.File("VeskoRiLi"));
  // A data copy for 2025 alone, so 2026 is due.
  const std::string path = data_.Write("VeskoRiLi/holiday.xml", kShipped2025);
  EXPECT_EQ(UpdateHolidaySchedule(Config(server, 20260301), nullptr), HolidayUpdate::kFetchFailed);
  EXPECT_EQ(ReadFileText(path), kShipped2025);
  // Nothing but the file and the day's stamp: no temporary file left.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e :
       std::filesystem::directory_iterator(data_.File("VeskoRiLi")))
    ++files;
  EXPECT_EQ(files, 2u);
}

const std::string kDay = R"({"name":"春节","date":"2026-02-17","isOffDay":true})";

INSTANTIATE_TEST_SUITE_P(
    Answers, Hostile,
    ::testing::Values(
        HostileCase{"not_found", 404, "missing"},
        HostileCase{"html", 200, "<html><body>CDN error</body></html>"},
        HostileCase{"truncated", 200, Year2026(kDay).substr(0, 40)},
        HostileCase{"other_year", 200, R"({"year": 2027, "days": [)" + kDay + "]}"},
        HostileCase{"year_as_text", 200, R"({"year": "2026", "days": [)" + kDay + "]}"},
        HostileCase{"unknown_name", 200,
                    Year2026(R"({"name":"圣诞节","date":"2026-12-25","isOffDay":true})")},
        HostileCase{"markup_in_name", 200,
                    Year2026(R"({"name":"春节\"/><x","date":"2026-02-17","isOffDay":true})")},
        HostileCase{"impossible_date", 200,
                    Year2026(R"({"name":"春节","date":"2026-02-30","isOffDay":true})")},
        HostileCase{"date_with_time", 200,
                    Year2026(R"({"name":"春节","date":"2026-02-17T00:00","isOffDay":true})")},
        HostileCase{"flag_as_text", 200,
                    Year2026(R"({"name":"春节","date":"2026-02-17","isOffDay":"true"})")},
        HostileCase{"off_and_on", 200,
                    Year2026(kDay + R"(,{"name":"春节","date":"2026-02-17","isOffDay":false})")},
        HostileCase{"only_working_days", 200,
                    Year2026(R"({"name":"春节","date":"2026-02-14","isOffDay":false})")},
        HostileCase{"too_many_rest_days", 200, ManyRestDays(60)},
        HostileCase{"all_outside_year", 200,
                    Year2026(R"({"name":"元旦","date":"2025-12-31","isOffDay":true})")},
        HostileCase{"deep_nesting", 200, std::string(5000, '[') + std::string(5000, ']')},
        HostileCase{"huge", 200, Year2026(kDay) + std::string(300 * 1024, ' ')}),
    test::ByName());

TEST_F(HolidayUpdater, DaysOfOtherYears_Update_LeavesThemOut) {
  TestServer server(
      Serve(Year2026(kDay + R"(,{"name":"元旦","date":"2025-12-31","isOffDay":true})" +
                     R"(,{"name":"中秋节、国庆节","date":"2026-10-01","isOffDay":true})")));
  const HolidayUpdaterConfig config = Config(server, 20260301);
  ASSERT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kUpdated);
  const std::optional<HolidayFileData> data = ReadHolidayFile(config.dataPath);
  ASSERT_TRUE(data);
  std::vector<int32_t> free, fests;
  for (const HolidayFileEntry& e : data->entries) {
    if (e.kind == HolidayFileEntry::kFree) free.push_back(e.day);
    if (e.kind == HolidayFileEntry::kFest) fests.push_back(e.day);
  }
  EXPECT_EQ(free, (std::vector<int32_t>{20250101, 20250128, 20260217, 20261001}));
  // A combined name gives each holiday its own day.
  EXPECT_EQ(fests, (std::vector<int32_t>{20250101, 20250129, 20260217, 20260925, 20261001}));
}

// ---- The thread ----

TEST_F(HolidayUpdater, ManyWakeUpsOneDay_RunHolidayUpdater_AttemptsOnce) {
  TestServer server(Serve("broken"));
  StopSignal stop;
  std::vector<std::chrono::milliseconds> pauses;
  RunHolidayUpdater(Config(server, 20260301), stop, [&pauses](std::chrono::milliseconds p) {
    pauses.push_back(p);
    return pauses.size() > 5;
  });
  std::vector<std::chrono::milliseconds> expected(6, kHolidayUpdateCheck);
  expected[0] = kHolidayFirstCheck;
  EXPECT_EQ(pauses, expected);
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace vr
