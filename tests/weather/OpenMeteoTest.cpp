/*
 * Checks the Open-Meteo weather path from raw values up to a running manager. Helpers turn WMO
 * codes, wind degrees, wind speeds, temperatures and ISO dates into display text, and readers
 * parse recorded JSON answers into LiveWeather, WeatherForecast and GeoPlace records, rejecting
 * malformed ones. The file also tests time-zone-to-city naming and the city list. OpenMeteoSource
 * runs against FakeOpenMeteo, a local TestServer that serves fixtures by path and records the
 * place names it was asked for. This lets the tests show that geocoding happens once per place,
 * that coordinates persist in the cache folder, and that WeatherMgr delivers Live before Forecast.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "TestServer.h"
#include "WeatherTestSupport.h"
#include "net/Http.h"
#include "tests/support/CaseName.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"
#include "weather/CityList.h"
#include "weather/OpenMeteoAnswer.h"
#include "weather/OpenMeteoSource.h"
#include "weather/TimeZoneCity.h"

namespace vr {
namespace {

using test::Fixture;
using testing::TestRequest;
using testing::TestResponse;
using testing::TestServer;

// ---- The conversion table ----------------------------------------------------

struct WmoCase {
  // A WMO weather code and the word the program shows for it.
  int code;
  const char* word;
};

class WmoWords : public ::testing::TestWithParam<WmoCase> {};

// Compares WmoWeatherWord's result with the expected word for each code.
TEST_P(WmoWords, Code_MapsToIconWord) {
  EXPECT_EQ(WmoWeatherWord(GetParam().code), GetParam().word);
}

// Codes outside the table (4, -1 and 100) all give the fallback word. Codes 57 and 67 share one
// word.
INSTANTIATE_TEST_SUITE_P(
    Cases, WmoWords,
    ::testing::Values(WmoCase{0, "晴"}, WmoCase{1, "晴间多云"}, WmoCase{2, "多云"},
                      WmoCase{3, "阴"}, WmoCase{45, "雾"}, WmoCase{48, "浓雾"},
                      WmoCase{53, "毛毛雨/细雨"}, WmoCase{57, "冻雨"}, WmoCase{61, "小雨"},
                      WmoCase{63, "中雨"}, WmoCase{65, "大雨"}, WmoCase{67, "冻雨"},
                      WmoCase{71, "小雪"}, WmoCase{73, "中雪"}, WmoCase{75, "大雪"},
                      WmoCase{77, "雪"}, WmoCase{80, "阵雨"}, WmoCase{82, "强阵雨"},
                      WmoCase{86, "阵雪"}, WmoCase{95, "雷阵雨"}, WmoCase{99, "雷阵雨并伴有冰雹"},
                      WmoCase{4, "未知"}, WmoCase{-1, "未知"}, WmoCase{100, "未知"}),
    [](const ::testing::TestParamInfo<WmoCase>& info) {
      // The name is built from a prefix and the code; the codes are distinct, so each case gets
      // its own test name.
      return test::CaseName("wmo", info.param.code);
    });

// One value and its expected text. The direction tests read the value in degrees, the power tests
// in metres per second.
struct WindCase {
  double value;
  const char* text;
};

class WindDirections : public ::testing::TestWithParam<WindCase> {};
TEST_P(WindDirections, Degrees_SectorWord) {
  EXPECT_EQ(WindDirectionWord(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Cases, WindDirections,
                         ::testing::Values(WindCase{0, "北风"}, WindCase{22.4, "北风"},
                                           WindCase{22.5, "东北风"}, WindCase{90, "东风"},
                                           WindCase{135, "东南风"}, WindCase{180, "南风"},
                                           WindCase{225, "西南风"}, WindCase{270, "西风"},
                                           WindCase{315, "西北风"}, WindCase{337.5, "北风"},
                                           WindCase{360, "北风"}, WindCase{-90, "西风"},
                                           WindCase{720.5, "北风"}),
                         [](const ::testing::TestParamInfo<WindCase>& info) {
                           return test::CaseName("deg", info.param.value);
                         });

class WindPowers : public ::testing::TestWithParam<WindCase> {};
// Boundary pairs pin each threshold: 5.4/5.5, 7.99/8.0 and 32.6/32.7. Everything from 32.7 up,
// such as 80, is "12", and calm or negative speeds collapse into "≤3".
TEST_P(WindPowers, MetresPerSecond_BeaufortText) {
  EXPECT_EQ(WindPowerText(GetParam().value), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Cases, WindPowers,
                         ::testing::Values(WindCase{0, "≤3"}, WindCase{5.4, "≤3"},
                                           WindCase{5.5, "4"}, WindCase{7.99, "4"},
                                           WindCase{8.0, "5"}, WindCase{13.9, "7"},
                                           WindCase{28.4, "10"}, WindCase{32.6, "11"},
                                           WindCase{32.7, "12"}, WindCase{80, "12"},
                                           WindCase{-3, "≤3"}),
                         [](const ::testing::TestParamInfo<WindCase>& info) {
                           return test::CaseName("ms", info.param.value);
                         });

// WholeText rounds halves away from zero (25.5 gives "26") and never yields "-0" (-0.4 gives "0").
// OneDecimalText likewise turns -0.04 into "0.0". A value as large as 1e300 gives empty text
// rather than a long number.
TEST(OpenMeteoConvert, Temperatures_WholeAndOneDecimal) {
  EXPECT_EQ(WholeText(25.5), "26");
  EXPECT_EQ(WholeText(-6.3), "-6");
  EXPECT_EQ(WholeText(-0.4), "0");
  EXPECT_EQ(OneDecimalText(5.14), "5.1");
  EXPECT_EQ(OneDecimalText(26), "26.0");
  EXPECT_EQ(OneDecimalText(-0.04), "0.0");
  EXPECT_EQ(OneDecimalText(1e300), "");
}

// 2025-01-27 is a Monday and so gives "1", while Sunday 2025-02-02 gives "7". An impossible day, a
// trailing time part or a non-date each give empty text.
TEST(OpenMeteoConvert, WeekNumber_MondayOneSundaySeven) {
  EXPECT_EQ(WeekNumberText("2025-01-27"), "1");
  EXPECT_EQ(WeekNumberText("2025-01-28"), "2");
  EXPECT_EQ(WeekNumberText("2025-02-02"), "7");
  EXPECT_EQ(WeekNumberText("2025-02-30"), "");
  EXPECT_EQ(WeekNumberText("2025-01-28T00"), "");
  EXPECT_EQ(WeekNumberText("x"), "");
}

// ---- The answer readers -------------------------------------------------------

TEST(OpenMeteoAnswer, Current_Recorded_LiveRecord) {
  // The reader sets code to 200 on success. The temperature comes in a whole and a one-decimal
  // form, so 3.4 gives "3" and "3.4".
  LiveWeather live;
  ASSERT_TRUE(ReadOpenMeteoCurrent(Fixture("openmeteo_current.json"), live));
  EXPECT_EQ(live.code, 200);
  EXPECT_EQ(live.weather, "晴");
  EXPECT_EQ(live.temperature, "3");
  EXPECT_EQ(live.temperature_float, "3.4");
  EXPECT_EQ(live.humidity, "21");
  EXPECT_EQ(live.humidity_float, "21.0");
  EXPECT_EQ(live.winddirection, "西北风");
  EXPECT_EQ(live.windpower, "≤3");
  EXPECT_EQ(live.reporttime, "2025-01-28 14:00:00");
}

// The first day, 2025-01-28, is a Tuesday, so the week numbers run 2 to 5. The daily answer has
// one weather code per day, so night weather equals day weather.
TEST(OpenMeteoAnswer, Daily_Recorded_FourDays) {
  WeatherForecast f;
  ASSERT_TRUE(ReadOpenMeteoDaily(Fixture("openmeteo_daily.json"), f));
  EXPECT_EQ(f.code, 200);
  ASSERT_EQ(f.days.size(), 4u);
  const char* weeks[] = {"2", "3", "4", "5"};
  const char* words[] = {"晴", "阴", "小雪", "大雪"};
  const char* powers[] = {"4", "≤3", "5", "6"};
  const char* winds[] = {"西北风", "南风", "北风", "北风"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(f.days[i].week, weeks[i]);
    EXPECT_EQ(f.days[i].dayweather, words[i]);
    EXPECT_EQ(f.days[i].nightweather, words[i]);
    EXPECT_EQ(f.days[i].daypower, powers[i]);
    EXPECT_EQ(f.days[i].daywind, winds[i]);
  }
  EXPECT_EQ(f.days[0].date, "2025-01-28");
  EXPECT_EQ(f.days[0].daytemp_float, "5.1");
  EXPECT_EQ(f.days[0].nighttemp_float, "-6.3");
  EXPECT_EQ(f.days[3].daytemp_float, "-0.6");
}

// Each body fails for its own reason: an empty object, an array root, `daily` not being an object,
// a string weather code, arrays of different lengths, a numeric time, or a thousand-entry time
// list with no other arrays. After a failed read the record must stay untouched, with code 0 and
// no days.
TEST(OpenMeteoAnswer, BadAnswers_FailedRead) {
  std::string days1000 = "{\"daily\":{\"time\":[";
  for (int i = 0; i < 1000; ++i) days1000 += std::string(i ? "," : "") + "\"2025-01-28\"";
  days1000 += "]}}";
  for (const std::string& body :
       {std::string("{}"), std::string("[]"), std::string("{\"daily\":[]}"),
        std::string(R"({"daily":{"time":["2025-01-28"],"weather_code":["0"],)"
                    R"("temperature_2m_max":[1],"temperature_2m_min":[0]}})"),
        std::string(R"({"daily":{"time":["2025-01-28","2025-01-29"],"weather_code":[0],)"
                    R"("temperature_2m_max":[1,2],"temperature_2m_min":[0,1]}})"),
        std::string(R"({"daily":{"time":[5],"weather_code":[0],)"
                    R"("temperature_2m_max":[1],"temperature_2m_min":[0]}})"),
        days1000}) {
    // A fresh record for each body, so the code and days checks see only this read's effect.
    WeatherForecast f;
    EXPECT_FALSE(ReadOpenMeteoDaily(body, f)) << body.substr(0, 80);
    EXPECT_EQ(f.code, 0);
    EXPECT_TRUE(f.days.empty());
  }
  // The current-weather reader likewise rejects a missing or non-object `current`, a string code
  // and a null temperature.
  for (const char* body : {"{}", R"({"current":[]})", R"({"current":{"weather_code":"0"}})",
                           R"({"current":{"weather_code":0,"temperature_2m":null}})"}) {
    LiveWeather live;
    EXPECT_FALSE(ReadOpenMeteoCurrent(body, live)) << body;
  }
}

// The same fixture yields a different place depending on the country code passed. With none, the
// pick has latitude 39.9075. A result whose latitude is a string or lies outside ±90 makes the
// read fail.
TEST(OpenMeteoAnswer, Geocode_PrefersCountryThenProvince) {
  GeoPlace p;
  ASSERT_TRUE(ReadGeocodeAnswer(Fixture("geocode_beijing.json"), "TW", "", p));
  EXPECT_EQ(p.name, "北京");
  ASSERT_TRUE(ReadGeocodeAnswer(Fixture("geocode_beijing.json"), "", "", p));
  EXPECT_EQ(p.name, "北京市");
  EXPECT_DOUBLE_EQ(p.latitude, 39.9075);
  EXPECT_FALSE(ReadGeocodeAnswer(Fixture("geocode_none.json"), "CN", "", p));
  EXPECT_FALSE(ReadGeocodeAnswer(R"({"results":[{"latitude":"1","longitude":2}]})", "", "", p));
  EXPECT_FALSE(ReadGeocodeAnswer(R"({"results":[{"latitude":91,"longitude":2}]})", "", "", p));
}

// ---- Time zones -----------------------------------------------------------------

struct ZoneCase {
  const char* zone;
  const char* city;
};
class ZoneCities : public ::testing::TestWithParam<ZoneCase> {};
// Compares TimeZoneCity's result with the expected city for each zone.
TEST_P(ZoneCities, Zone_MainCity) { EXPECT_EQ(TimeZoneCity(GetParam().zone), GetParam().city); }
// Chinese zones map to Chinese city names. Other zones take their last path part with underscores
// turned into spaces (America/Argentina/Buenos_Aires gives "Buenos Aires"). UTC, Etc/UTC and an
// empty zone fall back to the same city as Asia/Shanghai.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneCities,
    ::testing::Values(ZoneCase{"Asia/Shanghai", "北京"}, ZoneCase{"Asia/Urumqi", "乌鲁木齐"},
                      ZoneCase{"Asia/Hong_Kong", "香港"}, ZoneCase{"Asia/Taipei", "台北"},
                      ZoneCase{"Europe/Berlin", "Berlin"}, ZoneCase{"America/New_York", "New York"},
                      ZoneCase{"America/Argentina/Buenos_Aires", "Buenos Aires"},
                      ZoneCase{"Etc/UTC", "北京"}, ZoneCase{"UTC", "北京"}, ZoneCase{"", "北京"}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) {
      return test::CaseName("zone", info.param.zone);
    });

// TZ may carry a leading ':' or a full zoneinfo path, and both reduce to the zone name. Each guard
// lives in its own block, so the first one ends before the second is set.
TEST(TimeZone, SystemZone_FromTz) {
  {
    test::EnvGuard tz("TZ", ":Asia/Urumqi");
    EXPECT_EQ(SystemTimeZone(), "Asia/Urumqi");
  }
  {
    test::EnvGuard tz("TZ", "/usr/share/zoneinfo/Europe/Berlin");
    EXPECT_EQ(SystemTimeZone(), "Europe/Berlin");
  }
}

// ---- The city list ----------------------------------------------------------------

TEST(CityList, Load_Fixture_ProvincesWithTheirCities) {
  // The fixture holds the auto-locate entry (empty adcode, one city of the same name) and two
  // provinces. FindCity returns a province and city pointer pair, and an unknown code gives a null
  // province.
  ProvinceList list = LoadCityList(std::string(VR_TEST_FIXTURES) + "/weather/city.xml");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "自动定位");
  EXPECT_EQ(list[0].adcode, "");
  ASSERT_EQ(list[0].cities.size(), 1u);
  EXPECT_EQ(list[0].cities[0].name, "自动定位");
  EXPECT_EQ(list[1].name, "北京市");
  EXPECT_EQ(list[1].citycode, "010");
  ASSERT_EQ(list[1].cities.size(), 2u);
  EXPECT_EQ(list[1].cities[1].name, "朝阳区");
  EXPECT_EQ(list[2].name, "江苏省");
  ASSERT_EQ(list[2].cities.size(), 2u);
  EXPECT_EQ(list[2].cities[0].adcode, "320100");
  EXPECT_EQ(list[2].cities[1].citycode, "0510");
  auto [p, c] = FindCity(list, "320200");
  ASSERT_TRUE(p && c);
  EXPECT_EQ(p->name, "江苏省");
  EXPECT_EQ(c->name, "无锡市");
  EXPECT_EQ(FindCity(list, "1000").first, nullptr);  // four digits: in no list
}

// The shipped list: every province-level division with its cities, the
// municipalities with their districts, every adcode of 6 digits.
TEST(CityList, Load_Shipped_ProvincesAndCities) {
  // Index 0 is skipped because it is the auto-locate entry with no adcode. The expected 32 entries
  // are that entry plus 31 provinces. Each province code ends in "0000", and each city code starts
  // with its province's two digits.
  ProvinceList list = LoadCityList(std::string(VR_SOURCE_DIR) + "/data/city.xml");
  ASSERT_EQ(list.size(), 32u);
  size_t cities = 0;
  for (size_t i = 1; i < list.size(); ++i) {
    EXPECT_EQ(list[i].adcode.size(), 6u) << list[i].name;
    EXPECT_EQ(list[i].adcode.substr(2), "0000") << list[i].name;
    EXPECT_FALSE(list[i].cities.empty()) << list[i].name;
    for (const CityRecord& c : list[i].cities) {
      EXPECT_EQ(c.adcode.size(), 6u) << c.name;
      EXPECT_EQ(c.adcode.substr(0, 2), list[i].adcode.substr(0, 2)) << c.name;
    }
    cities += list[i].cities.size();
  }
  EXPECT_GT(cities, 400u);
  auto [p, c] = FindCity(list, "320100");
  ASSERT_TRUE(p && c);
  EXPECT_EQ(p->name, "江苏省");
  EXPECT_EQ(c->name, "南京市");
  auto [bj, district] = FindCity(list, "110105");
  ASSERT_TRUE(bj && district);
  EXPECT_EQ(bj->name, "北京市");
  EXPECT_EQ(district->name, "朝阳区");
}

// A missing file, a truncated XML file and a FIFO each leave only the auto-locate entry, and none
// of them blocks the load.
TEST(CityList, Load_MissingBrokenOrNotAFile_AutoLocateOnly) {
  test::TempFolder dir;
  test::WriteFileText(dir.File("broken.xml"), "<dataset><record><name>x");
  // A FIFO in the list's place used to hang the city dialog (the XML reader
  // opened it and waited for a writer).
  ASSERT_TRUE(test::MakeHostile(dir.File("fifo.xml"), test::HostileKind::kFifo));
  for (const std::string& path :
       {dir.File("none.xml"), dir.File("broken.xml"), dir.File("fifo.xml")}) {
    ProvinceList list = LoadCityList(path);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "自动定位");
  }
}

// ---- The source against a local server ----------------------------------------

std::string DecodeName(const std::string& path) {
  // Percent-decodes the value of `name=` up to the next '&' or the end, turning '+' into a space,
  // so "%41" becomes 'A'. Returns empty text when the path has no `name=`.
  size_t at = path.find("name=");
  if (at == std::string::npos) return "";
  std::string out;
  for (size_t i = at + 5; i < path.size() && path[i] != '&'; ++i) {
    if (path[i] == '%' && i + 2 < path.size()) {
      out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += path[i] == '+' ? ' ' : path[i];
    }
  }
  return out;
}

// Open-Meteo's two APIs on 127.0.0.1 with recorded answers.
class FakeOpenMeteo {
 public:
  // The handler runs on the server's thread, so it takes mutex_ before touching the maps. Search
  // paths are routed first; then `&current=` is checked before `&daily=`; anything else gets a
  // 404. Unknown place names get the empty geocoding fixture.
  FakeOpenMeteo()
      : server_([this](const TestRequest& r) {
          TestResponse resp;
          std::lock_guard<std::mutex> lock(mutex_);
          if (r.path.rfind("/v1/search?", 0) == 0) {
            std::string name = DecodeName(r.path);
            names_.push_back(name);
            auto it = places_.find(name);
            resp.body = it == places_.end() ? Fixture("geocode_none.json") : it->second;
          } else if (r.path.find("&current=") != std::string::npos) {
            resp.body = Fixture("openmeteo_current.json");
          } else if (r.path.find("&daily=") != std::string::npos) {
            resp.body = Fixture("openmeteo_daily.json");
          } else {
            resp.status = 404;
          }
          return resp;
        }) {
    // Both "北京市" and "北京" map to the same fixture, so lookups by full name and by time-zone city
    // both succeed.
    places_["南京市"] = Fixture("geocode_nanjing.json");
    places_["北京市"] = Fixture("geocode_beijing.json");
    places_["北京"] = Fixture("geocode_beijing.json");
    places_["Berlin"] = Fixture("geocode_berlin.json");
  }
  // Returns a copy taken under the lock, because the server thread may still be appending.
  std::vector<std::string> Geocoded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return names_;
  }
  // Built from the server's own request log and keeps only forecast paths, so geocoding searches
  // are left out.
  std::vector<std::string> ForecastPaths() const {
    std::vector<std::string> out;
    for (const TestRequest& r : server_.Requests())
      if (r.path.rfind("/v1/forecast", 0) == 0) out.push_back(r.path);
    return out;
  }
  std::string Base() const { return server_.Url(""); }

 private:
  // server_ is declared last, so it is constructed after, and destroyed before, the mutex and maps
  // its handler uses.
  std::mutex mutex_;
  std::map<std::string, std::string> places_;
  std::vector<std::string> names_;
  TestServer server_;
};

class OpenMeteoSourceTest : public ::testing::Test {
 protected:
  // Initialises the HTTP library once for the whole suite, before any source sends a request.
  static void SetUpTestSuite() { InitHttpLibrary(); }
  // Points both API bases at the fake server, reads cities from the fixture list, and caches in
  // this test's temporary folder.
  OpenMeteoConfig Config(const std::string& zone = "Asia/Shanghai") const {
    OpenMeteoConfig c;
    c.forecastBase = c.geocodingBase = api_.Base();
    c.cityListPath = std::string(VR_TEST_FIXTURES) + "/weather/city.xml";
    c.cacheFolder = data_.Path();
    c.timeZone = zone;
    return c;
  }
  FakeOpenMeteo api_;
  test::TempFolder data_;
};

// The inner block destroys the first source, then a second one reuses the same cache folder. Only
// one geocoding request for "南京市" may appear across both sources, while three forecast requests
// (live, daily, live) do. The cached 32.06167 shows up in the path as 32.0617.
TEST_F(OpenMeteoSourceTest, ChosenCity_GeocodedOnceThenBothRecordsFilled) {
  {
    OpenMeteoSource source(Config(), {});
    LiveWeather live;
    ASSERT_TRUE(source.FetchLive("320100", live));
    EXPECT_EQ(live.code, 200);
    EXPECT_EQ(live.province, "江苏省");
    EXPECT_EQ(live.city, "南京市");
    EXPECT_EQ(live.adcode, "320100");
    EXPECT_EQ(live.weather, "晴");
    EXPECT_EQ(live.temperature, "3");
    WeatherForecast f;
    ASSERT_TRUE(source.FetchForecast("320100", f));
    EXPECT_EQ(f.code, 200);
    EXPECT_EQ(f.city, "南京市");
    ASSERT_EQ(f.days.size(), 4u);
    EXPECT_EQ(f.days[3].dayweather, "大雪");
  }
  // A new source (the next start) reads the coordinates from the data folder.
  OpenMeteoSource again(Config(), {});
  LiveWeather live;
  ASSERT_TRUE(again.FetchLive("320100", live));
  EXPECT_EQ(api_.Geocoded(), (std::vector<std::string>{"南京市"}));
  std::vector<std::string> paths = api_.ForecastPaths();
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0].rfind("/v1/forecast?latitude=32.0617&longitude=118.7778&current=", 0), 0u)
      << paths[0];
  EXPECT_NE(paths[1].find("&daily=weather_code,temperature_2m_max,temperature_2m_min"),
            std::string::npos);
  EXPECT_NE(paths[1].find("&forecast_days=4"), std::string::npos);
  EXPECT_NE(paths[1].find("&wind_speed_unit=ms"), std::string::npos);
}

// The district code 110105 is first tried by its full name, then with its last character dropped,
// then by its province's name. live.city still reports the district.
TEST_F(OpenMeteoSourceTest, UnknownDistrict_FallsBackToItsProvince) {
  OpenMeteoSource source(Config(), {});
  LiveWeather live;
  ASSERT_TRUE(source.FetchLive("110105", live));
  EXPECT_EQ(live.city, "朝阳区");
  EXPECT_EQ(live.province, "北京市");
  EXPECT_EQ(api_.Geocoded(), (std::vector<std::string>{"朝阳区", "朝阳", "北京市"}));
}

// A code missing from the list fails before any geocoding request, and the forecast keeps code 0.
TEST_F(OpenMeteoSourceTest, AdcodeNotInList_Fails) {
  OpenMeteoSource source(Config(), {});
  WeatherForecast f;
  EXPECT_FALSE(source.FetchForecast("999999", f));
  EXPECT_EQ(f.code, 0);
  EXPECT_TRUE(api_.Geocoded().empty());
}

// The configured zone, the name the source should search for, and the city the answer yields.
struct AutoCase {
  const char* zone;
  const char* asked;
  const char* city;
};
class OpenMeteoAuto : public OpenMeteoSourceTest, public ::testing::WithParamInterface<AutoCase> {};

// An empty adcode makes the source search by the time zone's city. The reported city comes from
// the geocoding answer (Berlin yields "柏林"), and adcode stays empty.
TEST_P(OpenMeteoAuto, EmptyCity_LocatedByTimeZone) {
  OpenMeteoSource source(Config(GetParam().zone), {});
  LiveWeather live;
  ASSERT_TRUE(source.FetchLive("", live));
  EXPECT_EQ(api_.Geocoded(), (std::vector<std::string>{GetParam().asked}));
  EXPECT_EQ(live.city, GetParam().city);
  EXPECT_EQ(live.adcode, "");
}

// Etc/UTC searches and reports the same as Asia/Shanghai.
INSTANTIATE_TEST_SUITE_P(Cases, OpenMeteoAuto,
                         ::testing::Values(AutoCase{"Asia/Shanghai", "北京", "北京市"},
                                           AutoCase{"Europe/Berlin", "Berlin", "柏林"},
                                           AutoCase{"Etc/UTC", "北京", "北京市"}),
                         [](const ::testing::TestParamInfo<AutoCase>& info) {
                           return test::CaseName(info.param.zone);
                         });

// A cache file with trailing text after its JSON is treated as unreadable. This forces one new
// geocoding request and rewrites the file with the fetched latitude 32.06167.
TEST_F(OpenMeteoSourceTest, BrokenCacheFile_AskedAgainAndRewritten) {
  test::WriteFileText(data_.File(OpenMeteoSource::kCacheFile), "{\"CN|南京市\":[1,2]} trailing");
  OpenMeteoSource source(Config(), {});
  LiveWeather live;
  ASSERT_TRUE(source.FetchLive("320100", live));
  EXPECT_EQ(api_.Geocoded().size(), 1u);
  std::string cached = test::ReadFileText(data_.File(OpenMeteoSource::kCacheFile));
  EXPECT_NE(cached.find("32.06167"), std::string::npos) << cached;
}

// The manager, its thread and its observers run the public source the same way.
TEST_F(OpenMeteoSourceTest, Manager_WithPublicSource_LiveAndForecast) {
  // WeatherMgr builds its source through the factory, passing its request bounds, and reports on
  // the UI thread. The pump waits for the first Forecast, and Live must arrive before it.
  test::UiThread ui;
  test::SharedFakeTime time;
  test::RecordingDel del;
  OpenMeteoConfig config = Config();
  WeatherMgr mgr(
      "320100",
      [config](const WeatherRequestBounds& b) {
        return std::make_unique<OpenMeteoSource>(config, b);
      },
      time);
  mgr.AddDelegate(&del);
  mgr.Start();
  ASSERT_TRUE(ui.PumpUntil([&] { return del.Count("Forecast") == 1; }));
  EXPECT_EQ(del.events, (std::vector<std::string>{"Live", "Forecast"}));
  EXPECT_EQ(mgr.GetLive().city, "南京市");
  EXPECT_EQ(mgr.GetForecast().days.size(), 4u);
}

}  // namespace
}  // namespace vr
