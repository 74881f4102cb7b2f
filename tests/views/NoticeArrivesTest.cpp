// A year without its notice shows its statutory holidays as expected (预计)
// and guesses no working day; when the yearly update (its clock set to
// October, its source on 127.0.0.1) brings the notice, the same days name it
// and its working days (班) appear.
#include <gtest/gtest.h>

#include <string>

#include "calendar/CalendarData.h"
#include "calendar/HolidayRegion.h"
#include "calendar/HolidayTable.h"
#include "net/HolidayUpdater.h"
#include "net/Http.h"
#include "net/NetSettings.h"
#include "tests/net/TestServer.h"
#include "tests/support/TempFolder.h"
#include "views/DayDetailText.h"

namespace vr {
namespace {

using testing::TestRequest;
using testing::TestResponse;
using testing::TestServer;

// A notice for 2027 in the published format: 春节 from 正月初一 (6 Feb) and
// one Saturday worked.
constexpr const char* kNotice2027 = R"({"year": 2027, "days": [
  {"name": "春节", "date": "2027-02-06", "isOffDay": true},
  {"name": "春节", "date": "2027-02-07", "isOffDay": true},
  {"name": "春节", "date": "2027-02-08", "isOffDay": true},
  {"name": "春节", "date": "2027-02-20", "isOffDay": false}]})";

std::string Detail(int month, int day) {
  return BuildDayDetailText({2027, month, day}, {2026, 10, 15}, {}).notice;
}

TEST(NoticeArrives, YearWithoutNotice_UpdaterFetchesIt_ExpectedTurnsOfficial) {
  InitHttpLibrary();
  SetNetSettings(NetSettings{});
  test::TempFolder data;
  (void)LoadCalendarData(VR_BIN_DIR, data.Path());
  ASSERT_FALSE(Holidays().CoversYear(2027)) << "the shipped schedule should end before 2027";

  EXPECT_NE(Detail(2, 6).find("预计休：春节（2027年安排尚未公布）"), std::string::npos);
  EXPECT_EQ(Detail(2, 20).find("班"), std::string::npos);

  TestServer server([](const TestRequest&) {
    TestResponse r;
    r.body = kNotice2027;
    return r;
  });
  HolidayUpdaterConfig config;
  config.sourceTemplate = server.Url("/holiday-cn/{year}.json");
  config.shippedPath = std::string(VR_BIN_DIR) + "/holiday.xml";
  config.dataPath = data.File("holiday.xml");
  config.stampPath = data.File("holiday-source.stamp");
  config.today = [] { return 20261015; };  // October: next year's notice is due
  config.festivalDay = [](const std::string& name, int year) {
    return name == "春节" && year == 2027 ? 20270206 : 0;
  };
  ASSERT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kUpdated);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/holiday-cn/2027.json");

  // What the program does at the next midnight or start.
  (void)LoadHolidays(VR_BIN_DIR, data.Path());
  const std::string newYear = Detail(2, 6);
  EXPECT_EQ(newYear.find("预计"), std::string::npos);
  EXPECT_NE(newYear.find("休：国务院办公厅关于2027年部分节假日安排的通知"), std::string::npos);
  EXPECT_NE(Detail(2, 20).find("班：国务院办公厅关于2027年部分节假日安排的通知"),
            std::string::npos);
  // The shipped years stay.
  EXPECT_NE(BuildDayDetailText({2026, 2, 17}, {2026, 10, 15}, {}).notice.find("休："),
            std::string::npos);
}

// A region's shipped years are worked out by rule; a year the update fetched
// says it is the published list.
TEST(NoticeArrives, RegionYearFetched_DayDetail_NamesThePublishedList) {
  InitHttpLibrary();
  SetNetSettings(NetSettings{});
  SetCurrentHolidayRegion(HolidayRegion::kHongKong);
  test::TempFolder data;
  (void)LoadCalendarData(VR_BIN_DIR, data.Path());
  const CivilDate buddha{2027, 5, 13}, christmas{2026, 12, 25};
  EXPECT_NE(
      BuildDayDetailText(buddha, {2027, 3, 1}, {}).notice.find("休：香港公众假期 · 依法定规则推算"),
      std::string::npos);

  TestServer server([](const TestRequest&) {
    TestResponse r;
    // The government's own calendar (the default source's format).
    r.body =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//1823//HK//EN\r\nBEGIN:VEVENT\r\n"
        "DTSTART;VALUE=DATE:20270513\r\nDTEND;VALUE=DATE:20270514\r\nSUMMARY:佛诞\r\n"
        "UID:20270513@hk\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    return r;
  });
  HolidayUpdaterConfig config;
  config.sourceTemplate = server.Url("/common/ical/sc.ics");
  config.shippedPath = std::string(VR_BIN_DIR) + "/holiday-hk.xml";
  config.dataPath = data.File("holiday-hk.xml");
  config.stampPath = data.File("holiday-source-hk.stamp");
  config.today = [] { return 20270301; };
  config.kind = PublishedKind::kRestDaysOnly;
  ASSERT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kUpdated);

  (void)LoadHolidays(VR_BIN_DIR, data.Path());
  EXPECT_NE(BuildDayDetailText(buddha, {2027, 3, 1}, {}).notice.find("休：香港公众假期 · 政府公布"),
            std::string::npos);
  EXPECT_NE(BuildDayDetailText(christmas, {2027, 3, 1}, {}).notice.find("依法定规则推算"),
            std::string::npos);
  SetCurrentHolidayRegion(HolidayRegion::kMainland);
  (void)LoadHolidays(VR_BIN_DIR, "");
}

}  // namespace
}  // namespace vr
