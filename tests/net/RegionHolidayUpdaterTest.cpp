// The yearly update of a region's schedule (Hong Kong here): the region's own
// holiday names, rest days only, its rule-made shipped years replaced by the
// fetched ones and never hidden, and every hostile answer refused with
// nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "TestServer.h"
#include "calendar/HolidayRegion.h"
#include "calendar/HolidayTable.h"
#include "net/BackgroundServices.h"
#include "net/HolidayUpdater.h"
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

// A shipped file made by rule for 2026 and 2027; 佛诞 of 2027 is put on the
// 13th of May, where the official list will not have it.
constexpr const char* kShippedByRule = R"(<?xml version="1.0" encoding="utf-8"?>
<Holiday>
  <Fests><Fest ID="1" Day="20260101" Desc="元旦"/><Fest ID="2" Day="20270513" Desc="佛诞"/></Fests>
  <Duty></Duty>
  <Free><Day ID="1">20260101</Day><Day ID="2">20270513</Day></Free>
</Holiday>
)";

std::string Year2027(const std::string& days) {
  return R"({"year": 2027, "days": [)" + days + "]}";
}

const std::string kOfficial2027 =
    Year2027(R"({"name":"一月一日","date":"2027-01-01","isOffDay":true},)"
             R"({"name":"农历年初一","date":"2027-02-06","isOffDay":true},)"
             R"({"name":"佛诞","date":"2027-05-13","isOffDay":true},)"
             R"({"name":"佛诞","date":"2027-05-14","isOffDay":true})");

TestServer::Handler Serve(std::string body, int status = 200) {
  return [body, status](const TestRequest&) {
    TestResponse r;
    r.status = status;
    r.body = body;
    return r;
  };
}

class RegionUpdater : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitHttpLibrary(); }
  void SetUp() override {
    SetNetSettings(NetSettings{});
    program_.Write("holiday-hk.xml", kShippedByRule);
    SetCurrentHolidayRegion(HolidayRegion::kHongKong);
  }
  void TearDown() override {
    SetCurrentHolidayRegion(HolidayRegion::kMainland);
    (void)LoadHolidays(VR_BIN_DIR, "");
  }

  HolidayUpdaterConfig Config(const TestServer& server, int32_t today) {
    HolidayUpdaterConfig c;
    c.sourceTemplate = server.Url("/hk/{year}.json");
    c.shippedPath = program_.File("holiday-hk.xml");
    c.dataPath = data_.File("holiday-hk.xml");
    c.stampPath = data_.File("holiday-source-hk.stamp");
    c.today = [today] { return today; };
    c.kind = PublishedKind::kRestDaysOnly;
    return c;
  }

  // The region's schedule as the calendar reads it from both folders.
  const HolidayTable& Loaded() {
    (void)LoadHolidays(program_.Path(), data_.Path());
    return Holidays();
  }

  static DayInfo On(const HolidayTable& table, int year, int month, int day) {
    DayInfo info;
    info.year = year, info.month = month, info.day = day;
    table.Attach(info);
    return info;
  }

  TempFolder program_, data_;
};

TEST_F(RegionUpdater, YearShippedByRule_Update_FetchesItAndTheCalendarShowsIt) {
  TestServer server(Serve(kOfficial2027));
  const HolidayUpdaterConfig config = Config(server, 20270301);
  ASSERT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kUpdated);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/hk/2027.json");

  const HolidayTable& table = Loaded();
  const DayInfo added = On(table, 2027, 5, 14);
  EXPECT_NE(added.restDay, nullptr);
  const DayInfo spring = On(table, 2027, 2, 6);
  EXPECT_NE(spring.restDay, nullptr);
  ASSERT_NE(spring.holiday, nullptr);
  EXPECT_EQ(spring.holiday->desc, "农历年初一");
  // A holiday over two days is named on its first.
  const DayInfo buddha = On(table, 2027, 5, 13);
  ASSERT_NE(buddha.holiday, nullptr);
  EXPECT_EQ(buddha.holiday->desc, "佛诞");
  EXPECT_TRUE(table.WorkDays().empty());
  // The shipped year the answer did not touch stays.
  EXPECT_NE(On(table, 2026, 1, 1).restDay, nullptr);
  // The copy holds the fetched year alone.
  const std::optional<HolidayFileData> copy = ReadHolidayFile(config.dataPath);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Years(), std::set<int>{2027});

  // Once fetched the year is covered: later days ask nobody, and nothing
  // is written again.
  const std::string written = ReadFileText(config.dataPath);
  EXPECT_EQ(UpdateHolidaySchedule(Config(server, 20270302), nullptr), HolidayUpdate::kNothingDue);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(ReadFileText(config.dataPath), written);
}

// A region's names are free text: markup in one stays text in the file.
TEST_F(RegionUpdater, NameWithMarkup_Update_ReadBackAsWritten) {
  TestServer server(Serve(Year2027(
      R"({"name":"佛诞\"/><Duty><Day>20270515</Day></Duty> &amp;","date":"2027-05-14","isOffDay":true})")));
  ASSERT_EQ(UpdateHolidaySchedule(Config(server, 20270301), nullptr), HolidayUpdate::kUpdated);
  const HolidayTable& table = Loaded();
  const DayInfo day = On(table, 2027, 5, 14);
  ASSERT_NE(day.holiday, nullptr);
  EXPECT_EQ(day.holiday->desc, "佛诞\"/><Duty><Day>20270515</Day></Duty> &amp;");
  EXPECT_TRUE(table.WorkDays().empty());
}

// ---- Broken, oversized and forged answers change nothing ----

struct RegionAnswer {
  std::string name;
  int status;
  std::string body;
};

class RegionHostile : public RegionUpdater, public ::testing::WithParamInterface<RegionAnswer> {};

TEST_P(RegionHostile, Answer_Update_RefusedAndTheScheduleStaysAsShipped) {
  TestServer server(Serve(GetParam().body, GetParam().status));
  EXPECT_EQ(UpdateHolidaySchedule(Config(server, 20270301), nullptr), HolidayUpdate::kFetchFailed);
  EXPECT_EQ(server.Requests().size(), 1u);
  // Only the day's stamp is written.
  EXPECT_EQ(data_.Names(), std::vector<std::string>{"holiday-source-hk.stamp"});
  const HolidayTable& table = Loaded();
  EXPECT_NE(On(table, 2027, 5, 13).restDay, nullptr);
  EXPECT_EQ(On(table, 2027, 5, 14).restDay, nullptr);
  EXPECT_TRUE(table.WorkDays().empty());
}

const std::string kDay = R"({"name":"佛诞","date":"2027-05-14","isOffDay":true})";

std::string NamedDay(const std::string& name) {
  return Year2027(R"({"name":")" + name + R"(","date":"2027-05-14","isOffDay":true})");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RegionHostile,
    ::testing::Values(
        RegionAnswer{"not_found", 404, "missing"},
        RegionAnswer{"html", 200, "<html><body>CDN error</body></html>"},
        RegionAnswer{"other_year", 200, R"({"year": 2028, "days": [)" + kDay + "]}"},
        // A swapped working day where the region has none: forged.
        RegionAnswer{"forged_working_day", 200,
                     Year2027(kDay + R"(,{"name":"补假","date":"2027-05-15","isOffDay":false})")},
        RegionAnswer{"control_character_in_name", 200, NamedDay(R"(佛\u0007诞)")},
        RegionAnswer{"bad_utf8_in_name", 200, NamedDay("\xe4\xbd")},
        RegionAnswer{"overlong_name", 200, NamedDay(std::string(65, 'x'))},
        RegionAnswer{"empty_name", 200, NamedDay("")},
        RegionAnswer{"impossible_date", 200,
                     Year2027(R"({"name":"佛诞","date":"2027-02-30","isOffDay":true})")},
        RegionAnswer{"oversized", 200, Year2027(kDay) + std::string(300 * 1024, ' ')}),
    test::ByName());

// ---- The services ----

// The chosen region's updater runs beside the mainland's, also when a
// download server serves the mainland's file.
TEST_F(RegionUpdater, RegionSourceConfigured_StartServices_RunsItsUpdater) {
  TestServer server(Serve(kOfficial2027));
  ServicesConfig config;
  config.regionSource = Config(server, 20270301);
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
      << "the region's updater never ran";
  ASSERT_TRUE(services.Stop());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(ReadFileText(config.regionSource.dataPath).find("20270514"), std::string::npos);
  BackgroundServices none;
  none.Start(ServicesConfig{});
  EXPECT_FALSE(none.RegionUpdaterRunning());
}

}  // namespace
}  // namespace vr
