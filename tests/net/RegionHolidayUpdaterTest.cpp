// The yearly update of a region's schedule (Hong Kong here): the region's own
// holiday names, rest days only, its rule-made shipped years replaced by the
// fetched ones and never hidden, and every hostile answer refused with
// nothing changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <map>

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

// Wraps a comma-separated list of day objects in the JSON shape of the rest-days-only format,
// always stamped as year 2027; a case that needs another year writes its JSON by hand.
std::string Year2027(const std::string& days) {
  return R"({"year": 2027, "days": [)" + days + "]}";
}

// Unlike the shipped rule data, this list has 佛诞 on both 13 and 14 May and 农历年初一 on 6 February, so
// after an update those two days can only be rest days because the fetched year was taken.
const std::string kOfficial2027 =
    Year2027(R"({"name":"一月一日","date":"2027-01-01","isOffDay":true},)"
             R"({"name":"农历年初一","date":"2027-02-06","isOffDay":true},)"
             R"({"name":"佛诞","date":"2027-05-13","isOffDay":true},)"
             R"({"name":"佛诞","date":"2027-05-14","isOffDay":true})");

// The handler answers every request with the same status and body whatever the path; body and
// status are captured by value, so the handler does not depend on the caller's strings staying
// alive.
TestServer::Handler Serve(std::string body, int status = 200) {
  return [body, status](const TestRequest&) {
    TestResponse r;
    r.status = status;
    r.body = body;
    return r;
  };
}

// Each test gets two empty temporary folders: program_ holding the shipped rule file and data_
// where the updater writes. Hong Kong is the current region during the test and the mainland is
// restored afterwards.
class RegionUpdater : public ::testing::Test {
 protected:
  // The HTTP library is set up once for the suite, before any TestServer or update runs.
  static void SetUpTestSuite() { InitHttpLibrary(); }
  void SetUp() override {
    // Default net settings, so nothing left by another test changes how the updater fetches.
    SetNetSettings(NetSettings{});
    // Every test therefore starts with 2026 and 2027 shipped and 13 May 2027 already a rest day.
    program_.Write("holiday-hk.xml", kShippedByRule);
    SetCurrentHolidayRegion(HolidayRegion::kHongKong);
  }
  void TearDown() override {
    // Restores the mainland region and reloads holidays from VR_BIN_DIR with no data folder, so
    // the global holiday table stops holding this test's temporary schedule once its folders are
    // gone.
    SetCurrentHolidayRegion(HolidayRegion::kMainland);
    (void)LoadHolidays(VR_BIN_DIR, "");
  }

  // The template's {year} is filled with the year due, the shipped file is read from program_, and
  // the copy and the stamp go into data_. With today 20270301 the request goes to /hk/2027.json.
  HolidayUpdaterConfig Config(const TestServer& server, int32_t today,
                              PublishedKind kind = PublishedKind::kRestDaysOnly) {
    HolidayUpdaterConfig c;
    c.sourceTemplate = server.Url("/hk/{year}.json");
    c.shippedPath = program_.File("holiday-hk.xml");
    c.dataPath = data_.File("holiday-hk.xml");
    c.stampPath = data_.File("holiday-source-hk.stamp");
    // today is captured by value, so the returned config stays usable after Config returns and
    // gives the same day on every call.
    c.today = [today] { return today; };
    c.kind = kind;
    return c;
  }

  // The region's schedule as the calendar reads it from both folders.
  const HolidayTable& Loaded() {
    (void)LoadHolidays(program_.Path(), data_.Path());
    return Holidays();
  }

  // Only year, month and day are set before Attach; the test then reads the restDay, workDay and
  // holiday pointers Attach leaves, a null pointer meaning the table has no such entry for that
  // date.
  static DayInfo On(const HolidayTable& table, int year, int month, int day) {
    DayInfo info;
    info.year = year, info.month = month, info.day = day;
    table.Attach(info);
    return info;
  }

  // data_ starts empty, so any schedule file found there after a test was written by the updater.
  TempFolder program_, data_;
};

TEST_F(RegionUpdater, YearShippedByRule_Update_FetchesItAndTheCalendarShowsIt) {
  // Every request gets the official 2027 list, whatever path it asks for.
  TestServer server(Serve(kOfficial2027));
  const HolidayUpdaterConfig config = Config(server, 20270301);
  ASSERT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kUpdated);
  // Exactly one request must go out, and its path proves the year was put into the template.
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/hk/2027.json");

  const HolidayTable& table = Loaded();
  // 14 May is in no shipped file, so a rest day here can only come from the fetched year.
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
  // A rest-days-only region has no swapped working days, so the work-day list stays empty.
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
  // A day later the year is already in the data folder, so the update reports nothing due; the
  // file's text is compared to show it was not rewritten.
  EXPECT_EQ(UpdateHolidaySchedule(Config(server, 20270302), nullptr), HolidayUpdate::kNothingDue);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(ReadFileText(config.dataPath), written);
}

// A region's names are free text: markup in one stays text in the file.
TEST_F(RegionUpdater, NameWithMarkup_Update_ReadBackAsWritten) {
  // The name closes the attribute's quote and opens a Duty element with 15 May in it; WorkDays()
  // staying empty and the name reading back byte for byte show it was stored as text and not taken
  // as markup.
  TestServer server(Serve(Year2027(
      R"({"name":"佛诞\"/><Duty><Day>20270515</Day></Duty> &amp;","date":"2027-05-14","isOffDay":true})")));
  ASSERT_EQ(UpdateHolidaySchedule(Config(server, 20270301), nullptr), HolidayUpdate::kUpdated);
  const HolidayTable& table = Loaded();
  const DayInfo day = On(table, 2027, 5, 14);
  ASSERT_NE(day.holiday, nullptr);
  EXPECT_EQ(day.holiday->desc, "佛诞\"/><Duty><Day>20270515</Day></Duty> &amp;");
  EXPECT_TRUE(table.WorkDays().empty());
}

// ---- The governments' own formats ----

// Hong Kong's 1823 calendar: all-day events of this and the next year, named
// in Simplified Chinese.
std::string HongKongIcs(const std::string& events) {
  // Lines end in CRLF as in a real iCalendar file; the events go between the header and
  // END:VCALENDAR.
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//1823 Call Centre//Hong Kong Public "
         "Holidays//EN\r\nCALSCALE:GREGORIAN\r\nX-WR-TIMEZONE:Asia/Hong_Kong\r\n" +
         events + "END:VCALENDAR\r\n";
}

// DTEND is the day after the last day, so AllDay("20270513", "20270515", ...) covers 13 and 14
// May.
std::string AllDay(const std::string& start, const std::string& end, const std::string& name) {
  return "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:" + start + "\r\nDTEND;VALUE=DATE:" + end +
         "\r\nTRANSP:TRANSPARENT\r\nUID:" + start + "@hk\r\nSUMMARY:" + name + "\r\nEND:VEVENT\r\n";
}

// The 2026 Christmas event is there so the test can check that only the asked year is taken.
const std::string kHongKong2026And2027 = HongKongIcs(AllDay("20261225", "20261226", "圣诞节") +
                                                     AllDay("20270101", "20270102", "一月一日") +
                                                     AllDay("20270206", "20270207", "农历年初一") +
                                                     // One event over two days gives both.
                                                     AllDay("20270513", "20270515", "佛诞节"));

// Taiwan's office calendar: a row a day, 補行上班 Saturdays included.
const std::string kTaiwan2027 =
    "\xEF\xBB\xBF西元日期,星期,是否放假,備註\r\n"
    "20270101,五,2,開國紀念日\r\n20270102,六,2,\r\n20270104,一,0,\r\n"
    "20270205,五,2,農曆除夕\r\n20270206,六,2,春節\r\n20270208,一,2,春節\r\n"
    "20270218,四,2,\"調整放假（配合春節）\"\r\n20270220,六,0,補行上班\r\n";

TEST_F(RegionUpdater, HongKongCalendar_Update_TakesTheYearsEventsUnderTheShippedNames) {
  TestServer server(Serve(kHongKong2026And2027));
  HolidayUpdaterConfig config = Config(server, 20270301);
  // The template has no {year}, so the same file is asked for any year and the updater must pick
  // the asked year's events out of it.
  config.sourceTemplate = server.Url("/common/ical/sc.ics");
  ASSERT_EQ(UpdateHolidaySchedule(config, nullptr), HolidayUpdate::kUpdated);
  const HolidayTable& table = Loaded();
  // Both days of the one two-day event become rest days.
  for (int day : {13, 14}) EXPECT_NE(On(table, 2027, 5, day).restDay, nullptr) << day;
  const DayInfo spring = On(table, 2027, 2, 6);
  ASSERT_NE(spring.holiday, nullptr);
  EXPECT_EQ(spring.holiday->desc, "农历年初一");
  // A day the rule data has keeps its shipped name; the next keeps the
  // government's.
  const DayInfo buddha = On(table, 2027, 5, 13);
  ASSERT_NE(buddha.holiday, nullptr);
  EXPECT_EQ(buddha.holiday->desc, "佛诞");
  const DayInfo after = On(table, 2027, 5, 14);
  ASSERT_NE(after.holiday, nullptr);
  EXPECT_EQ(after.holiday->desc, "佛诞节");
  // The iCalendar form gives no working days, so none are stored.
  EXPECT_TRUE(table.WorkDays().empty());
  // Only the asked year is taken from a file of two.
  EXPECT_EQ(ReadHolidayFile(config.dataPath)->Years(), std::set<int>{2027});
}

// Flag 2 in 是否放假 is a day off and 0 a working day. Not every row becomes an entry: an unnamed
// Saturday off (2 January) and a Monday at work (4 January) give none, while a named Saturday off
// (6 February) and the Saturday with flag 0 (20 February) do.
TEST_F(RegionUpdater, TaiwanOfficeCalendar_Update_TakesDaysOffAndMakeUpSaturdays) {
  TestServer server(Serve(kTaiwan2027));
  ASSERT_EQ(
      UpdateHolidaySchedule(Config(server, 20270301, PublishedKind::kRegionWithWorkDays), nullptr),
      HolidayUpdate::kUpdated);
  const HolidayTable& table = Loaded();
  // md packs month and day: 218 gives month 2 and day 18.
  for (int md : {101, 205, 206, 208, 218})
    EXPECT_NE(On(table, 2027, md / 100, md % 100).restDay, nullptr) << md;
  // Ordinary weekends and working days are no entries.
  EXPECT_EQ(On(table, 2027, 1, 2).restDay, nullptr);
  EXPECT_EQ(On(table, 2027, 1, 4).workDay, nullptr);
  EXPECT_NE(On(table, 2027, 2, 20).workDay, nullptr);
  std::vector<int32_t> work;
  // Only 2027's work days are collected, so days of other years cannot change the comparison.
  for (const ScheduleDay& d : table.WorkDays())
    if (d.day / 10000 == 2027) work.push_back(d.day);
  EXPECT_EQ(work, std::vector<int32_t>{20270220});
  // The quoted field with a comma-free bracketed note is read as one CSV field; the name kept is
  // the text before the full-width bracket.
  const DayInfo bridge = On(table, 2027, 2, 18);
  ASSERT_NE(bridge.holiday, nullptr);
  EXPECT_EQ(bridge.holiday->desc, "調整放假");
}

// data.gov.tw's JSON form of the same rows.
TEST_F(RegionUpdater, TaiwanOfficeCalendarAsJson_Update_ReadsTheSameRows) {
  // 是否放假 comes as the string "2" in most rows and as the integer 2 for 6 February; both must be
  // read as the same flag. 13 February, a Saturday off with an empty note, must give no entry.
  TestServer server(
      Serve(R"([{"西元日期":"20270205","星期":"五","是否放假":"2","備註":"農曆除夕"},)"
            R"({"西元日期":"20270206","星期":"六","是否放假":2,"備註":"春節"},)"
            R"({"西元日期":"20270213","星期":"六","是否放假":"2","備註":""},)"
            R"({"西元日期":"20270220","星期":"六","是否放假":"0","備註":"補行上班"}])"));
  ASSERT_EQ(
      UpdateHolidaySchedule(Config(server, 20270301, PublishedKind::kRegionWithWorkDays), nullptr),
      HolidayUpdate::kUpdated);
  const HolidayTable& table = Loaded();
  EXPECT_NE(On(table, 2027, 2, 5).restDay, nullptr);
  EXPECT_NE(On(table, 2027, 2, 6).restDay, nullptr);
  EXPECT_EQ(On(table, 2027, 2, 13).restDay, nullptr);
  EXPECT_NE(On(table, 2027, 2, 20).workDay, nullptr);
}

// ---- Taiwan's data set description: each year's file found by itself ----

// One resource of data.gov.tw's description of the office calendars.
std::string Resource(const std::string& description, const std::string& url,
                     const std::string& format = "CSV", const std::string& encoding = "UTF-8") {
  // Values are pasted into the JSON as they are, so description and url must contain no quote or
  // backslash.
  return R"({"resourceDescription":")" + description + R"(","resourceFormat":")" + format +
         R"(","resourceCharacterEncoding":")" + encoding + R"(","resourceDownloadUrl":")" + url +
         R"("})";
}

// Resources are joined with commas and put under result.distribution of a successful answer
// carrying the same identifier as kListingPath.
std::string Listing(const std::vector<std::string>& resources) {
  std::string list;
  for (const std::string& r : resources) list += (list.empty() ? "" : ",") + r;
  return R"({"success":true,"result":{"identifier":"14718","distribution":[)" + list + "]}}";
}

constexpr const char* kListingPath = "/api/v2/rest/dataset/14718";

// The listing at its path; any other path answers `files[path]` or 404.
TestServer::Handler ServeListing(std::function<std::string(const TestServer&)> listing,
                                 std::map<std::string, std::string> files,
                                 const TestServer** self) {
  // self is read only when a request arrives, so the caller can point it at the server after
  // construction; the listing needs the server's own URLs, which exist only once the TestServer is
  // built.
  return [listing, files, self](const TestRequest& request) {
    TestResponse r;
    if (request.path == kListingPath) {
      r.body = listing(**self);
    } else if (files.count(request.path)) {
      r.body = files.at(request.path);
    } else {
      // Any path neither the listing nor in files answers 404 with an empty body.
      r.status = 404;
    }
    return r;
  };
}

class TaiwanListing : public RegionUpdater {
 protected:
  // The updater is pointed at the listing instead of a year's file, so it must find 2027's file by
  // reading the listing.
  HolidayUpdaterConfig TaiwanConfig(const TestServer& server) {
    HolidayUpdaterConfig c = Config(server, 20270301, PublishedKind::kRegionWithWorkDays);
    c.sourceTemplate = server.Url(kListingPath);
    return c;
  }
};

// The original's own day (2027-02-19) is dropped by the correction.
const std::string kTaiwan2027Original =
    "西元日期,星期,是否放假,備註\n20270205,五,2,農曆除夕\n20270219,五,2,調整放假\n";

TEST_F(TaiwanListing, YearListed_Update_FetchesTheCorrectedCsvAndTheCalendarShowsIt) {
  const TestServer* self = nullptr;
  TestServer server(ServeListing(
      [](const TestServer& s) {
        // 116年 is the year 2027 counted in the Minguo calendar (2027 − 1911 = 116). Of the four
        // 116 entries, only the corrected CSV should be chosen: not the first edition, not the
        // calendar-app variant and not the JSON copy.
        return Listing({
            Resource("115年中華民國政府行政機關辦公日曆表", s.Url("/115.csv")),
            Resource("116年中華民國政府行政機關辦公日曆表", s.Url("/116.csv")),
            Resource("116年中華民國政府行政機關辦公日曆表(修正版)", s.Url("/116-fix.csv")),
            Resource("116年中華民國政府行政機關辦公日曆表_Google行事曆專用(修正版)",
                     s.Url("/116-google.csv")),
            Resource("116年中華民國政府行政機關辦公日曆表(修正版)", s.Url("/116-fix.json"), "JSON"),
        });
      },
      {{"/116.csv", kTaiwan2027Original}, {"/116-fix.csv", kTaiwan2027}}, &self));
  // Set before the first request, so the handler can build the listing's URLs from the running
  // server.
  self = &server;
  ASSERT_EQ(UpdateHolidaySchedule(TaiwanConfig(server), nullptr), HolidayUpdate::kUpdated);
  const std::vector<TestRequest> requests = server.Requests();
  // The listing and one file are fetched; the first edition is never requested.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, kListingPath);
  EXPECT_EQ(requests[1].path, "/116-fix.csv");
  const HolidayTable& table = Loaded();
  // 18 February is only in the corrected file and 19 February only in the first edition, so these
  // two checks show which file was read.
  EXPECT_NE(On(table, 2027, 2, 18).restDay, nullptr);
  EXPECT_EQ(On(table, 2027, 2, 19).restDay, nullptr);
  EXPECT_NE(On(table, 2027, 2, 20).workDay, nullptr);
}

// The description says the file is Big5, as some years' are.
TEST_F(TaiwanListing, Big5File_Update_ReadAsTheSameRows) {
  const std::string big5 =
      "\xa6\xe8\xa4\xb8\xa4\xe9\xb4\xc1\x2c\xac\x50\xb4\xc1\x2c\xac\x4f\xa7\x5f\xa9\xf1\xb0\xb2\x2c"
      "\xb3"
      "\xc6\xb5\xf9\x0d\x0a\x32\x30\x32\x37\x30\x32\x30\x35\x2c\xa4\xad\x2c\x32\x2c\xb9\x41\xbe\xe4"
      "\xb0"
      "\xa3\xa4\x69\x0d\x0a\x32\x30\x32\x37\x30\x32\x30\x36\x2c\xa4\xbb\x2c\x32\x2c\xac\x4b\xb8\x60"
      "\x0d"
      "\x0a";
  const TestServer* self = nullptr;
  TestServer server(ServeListing(
      [](const TestServer& s) {
        // The resource declares BIG5 encoding, the only hint that the served bytes must be
        // converted before their rows are read and compared to UTF-8 names.
        return Listing(
            {Resource("116年中華民國政府行政機關辦公日曆表", s.Url("/116.csv"), "CSV", "BIG5")});
      },
      {{"/116.csv", big5}}, &self));
  self = &server;
  ASSERT_EQ(UpdateHolidaySchedule(TaiwanConfig(server), nullptr), HolidayUpdate::kUpdated);
  const HolidayTable& table = Loaded();
  const DayInfo eve = On(table, 2027, 2, 5);
  ASSERT_NE(eve.holiday, nullptr);
  EXPECT_EQ(eve.holiday->desc, "農曆除夕");
  EXPECT_NE(On(table, 2027, 2, 6).restDay, nullptr);
}

// One refused listing case; requests is 1 when the update stops at the listing and 2 when it goes
// on to fetch the file and refuses that.
struct ListingAnswer {
  std::string name;
  std::function<std::string(const TestServer&)> listing;
  std::string csv;  // served at /116.csv
  size_t requests;  // how many the update makes
};

class TaiwanListingRefused : public TaiwanListing,
                             public ::testing::WithParamInterface<ListingAnswer> {};

// Every case fails with only the stamp written, so no schedule lands in the data folder and 5
// February stays without a rest day.
TEST_P(TaiwanListingRefused, Listing_Update_NothingChangesAndTheYearStaysOpen) {
  const TestServer* self = nullptr;
  TestServer server(ServeListing(GetParam().listing, {{"/116.csv", GetParam().csv}}, &self));
  self = &server;
  EXPECT_EQ(UpdateHolidaySchedule(TaiwanConfig(server), nullptr), HolidayUpdate::kFetchFailed);
  EXPECT_EQ(server.Requests().size(), GetParam().requests);
  EXPECT_EQ(data_.Names(), std::vector<std::string>{"holiday-source-hk.stamp"});
  const HolidayTable& table = Loaded();
  EXPECT_EQ(On(table, 2027, 2, 5).restDay, nullptr);
  EXPECT_TRUE(table.WorkDays().empty());
}

std::function<std::string(const TestServer&)> Fixed(std::string body) {
  // The answer ignores the server, for cases whose listing needs no URL of it.
  return [body](const TestServer&) { return body; };
}

// A sound listing whose only resource is /116.csv, so the case is decided by what csv serves.
std::function<std::string(const TestServer&)> ListsThe116File() {
  return [](const TestServer& s) {
    return Listing({Resource("116年中華民國政府行政機關辦公日曆表", s.Url("/116.csv"))});
  };
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TaiwanListingRefused,
    ::testing::Values(
        ListingAnswer{"year_not_listed",
                      Fixed(Listing({Resource("115年中華民國政府行政機關辦公日曆表",
                                              "http://127.0.0.1:9/115.csv")})),
                      kTaiwan2027, 1},
        ListingAnswer{"google_version_only",
                      [](const TestServer& s) {
                        // Only the calendar-app variant is listed; it is not taken, so no file is
                        // requested.
                        return Listing(
                            {Resource("116年中華民國政府行政機關辦公日曆表_Google行事曆專用",
                                      s.Url("/116.csv"))});
                      },
                      kTaiwan2027, 1},
        ListingAnswer{"garbage", Fixed("<html>維護中</html>"), kTaiwan2027, 1},
        ListingAnswer{"no_distribution", Fixed(R"({"success":true,"result":{}})"), kTaiwan2027, 1},
        ListingAnswer{
            "not_a_web_address",
            Fixed(Listing({Resource("116年中華民國政府行政機關辦公日曆表", "file:///etc/passwd")})),
            kTaiwan2027, 1},
        ListingAnswer{"too_many_resources",
                      [](const TestServer& s) {
                        // 201 entries, each valid on its own, so their number alone is what gets
                        // the listing refused.
                        std::vector<std::string> many(
                            201,
                            Resource("116年中華民國政府行政機關辦公日曆表", s.Url("/116.csv")));
                        return Listing(many);
                      },
                      kTaiwan2027, 1},
        ListingAnswer{"oversized", Fixed(std::string(600 * 1024, ' ')), kTaiwan2027, 1},
        ListingAnswer{"file_not_an_office_calendar", ListsThe116File(), "<html>not found</html>",
                      2},
        ListingAnswer{"file_with_a_bad_row", ListsThe116File(),
                      "西元日期,星期,是否放假,備註\n20270205,一,2,農曆除夕\n", 2},
        ListingAnswer{"file_missing",
                      [](const TestServer& s) {
                        // /gone.csv is not in the files map, so the file request gets 404 as the
                        // second of two requests.
                        return Listing(
                            {Resource("116年中華民國政府行政機關辦公日曆表", s.Url("/gone.csv"))});
                      },
                      "", 2}),
    test::ByName());

// ---- Broken, oversized and forged answers change nothing ----

struct RegionAnswer {
  std::string name;
  int status;
  std::string body;
  // Defaults to rest-days-only; office-calendar cases must set kRegionWithWorkDays to reach that
  // reader, and the last case leaves it unset so a Taiwan file meets a rest-days-only region.
  PublishedKind kind = PublishedKind::kRestDaysOnly;
};

class RegionHostile : public RegionUpdater, public ::testing::WithParamInterface<RegionAnswer> {};

// Each case must fail after one request. 13 May keeping its shipped rest day and 14 May staying
// without one show the shipped year was neither replaced nor hidden.
TEST_P(RegionHostile, Answer_Update_RefusedAndTheScheduleStaysAsShipped) {
  TestServer server(Serve(GetParam().body, GetParam().status));
  EXPECT_EQ(UpdateHolidaySchedule(Config(server, 20270301, GetParam().kind), nullptr),
            HolidayUpdate::kFetchFailed);
  EXPECT_EQ(server.Requests().size(), 1u);
  // Only the day's stamp is written.
  EXPECT_EQ(data_.Names(), std::vector<std::string>{"holiday-source-hk.stamp"});
  const HolidayTable& table = Loaded();
  EXPECT_NE(On(table, 2027, 5, 13).restDay, nullptr);
  EXPECT_EQ(On(table, 2027, 5, 14).restDay, nullptr);
  EXPECT_TRUE(table.WorkDays().empty());
}

// A valid day, reused so each case below has exactly one bad part.
const std::string kDay = R"({"name":"佛诞","date":"2027-05-14","isOffDay":true})";

// Only the name varies; date and flag stay valid.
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
        RegionAnswer{"oversized", 200, Year2027(kDay) + std::string(300 * 1024, ' ')},
        // The governments' formats, broken or forged.
        RegionAnswer{"calendar_garbage", 200, "BEGIN:VCALENDAR\r\n\x01\x02 garbage"},
        RegionAnswer{"calendar_empty", 200, HongKongIcs("")},
        RegionAnswer{"calendar_other_years_only", 200,
                     HongKongIcs(AllDay("20260514", "20260515", "佛诞"))},
        RegionAnswer{"calendar_timed_event", 200,
                     HongKongIcs("BEGIN:VEVENT\r\nDTSTART:20270514T090000Z\r\nSUMMARY:佛诞\r\n"
                                 "END:VEVENT\r\n")},
        RegionAnswer{"calendar_untitled_event", 200,
                     HongKongIcs("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270514\r\nEND:VEVENT\r\n")},
        RegionAnswer{"calendar_too_many_days", 200, HongKongIcs([] {
                       // 401 copies of one valid event, so only the count of days can be why the
                       // calendar is refused.
                       std::string e;
                       for (int i = 0; i < 401; ++i) e += AllDay("20270514", "20270515", "佛诞");
                       return e;
                     }())},
        RegionAnswer{"calendar_oversized", 200,
                     HongKongIcs(AllDay("20270514", "20270515", "佛诞") +
                                 "X-PAD:" + std::string(300 * 1024, 'x') + "\r\n")},
        RegionAnswer{"office_calendar_bad_flag", 200,
                     "西元日期,星期,是否放假,備註\n20270514,五,1,佛誕\n",
                     PublishedKind::kRegionWithWorkDays},
        RegionAnswer{"office_calendar_wrong_weekday", 200,
                     "西元日期,星期,是否放假,備註\n20270514,一,2,佛誕\n",
                     PublishedKind::kRegionWithWorkDays},
        RegionAnswer{"office_calendar_repeated_date", 200,
                     "西元日期,星期,是否放假,備註\n20270514,五,2,佛誕\n20270514,五,2,佛誕\n",
                     PublishedKind::kRegionWithWorkDays},
        RegionAnswer{"office_calendar_other_year", 200,
                     "西元日期,星期,是否放假,備註\n20260514,四,2,佛誕\n",
                     PublishedKind::kRegionWithWorkDays},
        RegionAnswer{"office_calendar_header_only", 200, "西元日期,星期,是否放假,備註\n",
                     PublishedKind::kRegionWithWorkDays},
        // Make-up Saturdays where the region swaps no days: forged.
        RegionAnswer{"office_calendar_for_a_rest_days_region", 200, kTaiwan2027}),
    test::ByName());

// ---- The services ----

// The chosen region's updater runs beside the mainland's, also when a
// download server serves the mainland's file.
TEST_F(RegionUpdater, RegionSourceConfigured_StartServices_RunsItsUpdater) {
  TestServer server(Serve(kOfficial2027));
  ServicesConfig config;
  config.regionSource = Config(server, 20270301);
  // The first wait lets the loop go on and the second fulfils the promise and stops it; the single
  // request asserted below shows the updater fetched once in between.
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
  // Thirty seconds bounds the wait, so an updater that never runs fails the test instead of
  // hanging it.
  ASSERT_EQ(checked.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready)
      << "the region's updater never ran";
  ASSERT_TRUE(services.Stop());
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(ReadFileText(config.regionSource.dataPath).find("20270514"), std::string::npos);
  BackgroundServices none;
  // A default ServicesConfig has no regionSource, so no region updater thread is started.
  none.Start(ServicesConfig{});
  EXPECT_FALSE(none.RegionUpdaterRunning());
}

}  // namespace
}  // namespace vr
