/*
 * Drives WeatherMgr end to end against a fake service on the local host. Each manager gets a
 * VendorWeatherSource pointed at that service, a shared fake clock, and a recording delegate. Each
 * fetch round asks for live weather ("type=base") and then for the forecast ("type=all").
 * Observers always hear Forecast, but hear Live only when the live fetch succeeded, which is why
 * tests wait on the Forecast count to know a round ended. A requested refresh is also wrapped in
 * Begin and End. Tests pump the UI thread until a count is reached, move time with Advance, and
 * read timer state on the weather thread itself.
 */
#include "weather/WeatherMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "TestServer.h"
#include "WeatherTestSupport.h"
#include "net/Http.h"
#include "tests/support/CaseName.h"
#include "weather/VendorWeatherSource.h"

namespace vr {
namespace {

using test::AskWeatherThread;
using test::Fixture;
using test::RecordingDel;
using test::SharedFakeTime;
using test::UiThread;
using ::testing::PrintToString;
using testing::TestRequest;
using testing::TestResponse;
using testing::TestServer;

// Only "type=all" marks the forecast request; every other path gets the live answer.
bool IsForecastPath(const std::string& path) { return path.find("type=all") != std::string::npos; }

// A weather service on 127.0.0.1 answering with recorded bodies, which a test
// may swap while the manager runs.
class FakeService {
 public:
  // The handler runs on the server's thread, so it reads the answers under mutex_, which Answer
  // also takes while swapping them.
  FakeService()
      : live_(Ok(Fixture("vendor_live.json"))),
        forecast_(Ok(Fixture("vendor_forecast.json"))),
        server_([this](const TestRequest& r) {
          std::lock_guard<std::mutex> lock(mutex_);
          return IsForecastPath(r.path) ? forecast_ : live_;
        }) {}

  static TestResponse Ok(std::string body) {
    TestResponse r;
    r.body = std::move(body);
    return r;
  }
  static TestResponse Down() {
    TestResponse r;
    r.status = 503;
    return r;
  }
  void Answer(TestResponse live, TestResponse forecast) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_ = std::move(live);
    forecast_ = std::move(forecast);
  }
  // Url("") is the server root; the source appends its query, giving the "/?ct=api..." paths the
  // tests expect.
  std::string Base() const { return server_.Url(""); }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const TestRequest& r : server_.Requests()) out.push_back(r.path);
    return out;
  }
  // Counts every request the server received, failed ones included, in the order they arrived.
  size_t Requests() const { return server_.Requests().size(); }

 private:
  std::mutex mutex_;
  TestResponse live_;
  TestResponse forecast_;
  // Declared last so the server is built after, and destroyed before, the mutex and answers its
  // handler uses.
  TestServer server_;
};

class WeatherMgrTest : public ::testing::Test {
 protected:
  // Sets up the HTTP library once for the suite, before any manager sends a request.
  static void SetUpTestSuite() { InitHttpLibrary(); }

  // The factory captures base by value, so every source the manager creates targets this fixture's
  // service with whatever bounds the manager passes. The delegate is added before any test calls
  // Start, so no event is missed.
  std::unique_ptr<WeatherMgr> MakeMgr(const std::string& city) {
    std::string base = service_.Base();
    auto mgr = std::make_unique<WeatherMgr>(
        city,
        [base](const WeatherRequestBounds& bounds) {
          return std::make_unique<VendorWeatherSource>(base, bounds);
        },
        time_);
    mgr->AddDelegate(&del_);
    return mgr;
  }
  // Moves the weather thread's clock on and lets it look at its timers.
  void Advance(WeatherMgr& mgr, std::chrono::milliseconds by) {
    time_.Advance(by);
    mgr.Wake();
  }
  // Runs TimerArmed on the weather thread through AskWeatherThread, so the answer reflects that
  // thread's state after the work it has already taken up, instead of racing it.
  bool Armed(WeatherMgr& mgr, int timer) {
    WeatherMgr* m = &mgr;
    return AskWeatherThread<bool>(mgr, ui_, [m, timer] { return m->TimerArmed(timer); });
  }

  UiThread ui_;
  SharedFakeTime time_;
  FakeService service_;
  RecordingDel del_;
};

struct CityCase {
  const char* city;
  const char* query;  // appended to both requests
};

class WeatherMgrCity : public WeatherMgrTest, public ::testing::WithParamInterface<CityCase> {};

// With an empty city no adcode parameter is sent. With one set, both requests end in "&adcode="
// followed by it, and the live request always comes first.
TEST_P(WeatherMgrCity, Start_City_BothRequestsCarryAdcodeOnlyWhenSet) {
  auto mgr = MakeMgr(GetParam().city);
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 1; }));
  std::string q = GetParam().query;
  EXPECT_EQ(service_.Paths(), (std::vector<std::string>{"/?ct=api&ac=getWeather&type=base" + q,
                                                        "/?ct=api&ac=getWeather&type=all" + q}));
}

INSTANTIATE_TEST_SUITE_P(Cases, WeatherMgrCity,
                         ::testing::Values(CityCase{"", ""}, CityCase{"320100", "&adcode=320100"}),
                         [](const ::testing::TestParamInfo<CityCase>& info) {
                           return test::CaseName("city", info.param.city);
                         });

// SetCity sends nothing by itself. The new code shows up in the next refresh's two requests, the
// third and fourth overall after start-up's pair, and City() reports it.
TEST_F(WeatherMgrTest, SetCity_ThenRefresh_RequestsCarryNewAdcode) {
  auto mgr = MakeMgr("");
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 1; }));
  mgr->SetCity("440300");
  mgr->RequestRefresh();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("End") == 1; }));
  std::vector<std::string> paths = service_.Paths();
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths[2], "/?ct=api&ac=getWeather&type=base&adcode=440300");
  EXPECT_EQ(paths[3], "/?ct=api&ac=getWeather&type=all&adcode=440300");
  EXPECT_EQ(mgr->City(), "440300");
}

// Start-up's fetch reports Live then Forecast with no Begin or End; only a requested refresh is
// bracketed by them. The cached records then hold the recorded fixtures' values.
TEST_F(WeatherMgrTest, Refresh_Answered_ObserversInOrderAndCachesFilled) {
  auto mgr = MakeMgr("");
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 1; }));
  EXPECT_EQ(del_.events, (std::vector<std::string>{"Live", "Forecast"}));
  del_.events.clear();
  mgr->RequestRefresh();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("End") == 1; }));
  EXPECT_EQ(del_.events, (std::vector<std::string>{"Begin", "Live", "Forecast", "End"}));

  LiveWeather live = mgr->GetLive();
  EXPECT_EQ(live.code, 200);
  EXPECT_EQ(live.ip, "203.0.113.7");
  EXPECT_EQ(live.city, "北京市");
  EXPECT_EQ(live.weather, "晴");
  EXPECT_EQ(live.temperature, "25");
  EXPECT_EQ(live.windpower, "≤3");
  EXPECT_EQ(live.humidity_float, "30.0");
  WeatherForecast f = mgr->GetForecast();
  EXPECT_EQ(f.code, 200);
  EXPECT_EQ(f.adcode, "110000");
  ASSERT_EQ(f.days.size(), 4u);
  EXPECT_EQ(f.days[0].date, "2025-01-28");
  EXPECT_EQ(f.days[3].dayweather, "大雪-暴雪");
  EXPECT_EQ(f.days[3].nighttemp_float, "-9.0");
}

// Start-up asks for refreshes while the first fetch may still run: each is
// handled after it, with its own begin and end.
TEST_F(WeatherMgrTest, Refresh_PostedBeforeAndDuringFirstFetch_EachHandled) {
  // Neither request is dropped or merged. Start-up's round plus two refresh rounds gives 3 Live, 3
  // Forecast and 6 requests, and only the two requested rounds bring Begin and End.
  auto mgr = MakeMgr("");
  mgr->RequestRefresh();
  mgr->Start();
  mgr->RequestRefresh();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("End") == 2; }));
  EXPECT_EQ(del_.Count("Begin"), 2);
  EXPECT_EQ(del_.Count("Live"), 3);
  EXPECT_EQ(del_.Count("Forecast"), 3);
  EXPECT_EQ(service_.Requests(), 6u);
  EXPECT_EQ(del_.events.back(), "End");
}

// Offline, each kind is retried after 5 s, then after twice as long each
// time, never more than 5 minutes apart.
constexpr std::chrono::seconds kBackOff[] = {std::chrono::seconds(5),   std::chrono::seconds(10),
                                             std::chrono::seconds(20),  std::chrono::seconds(40),
                                             std::chrono::seconds(80),  std::chrono::seconds(160),
                                             std::chrono::seconds(300), std::chrono::seconds(300)};

// With both kinds failing, start-up still reports Forecast (code 0) but not Live, and arms both
// retry timers as well as the refresh timer.
TEST_F(WeatherMgrTest, NetworkDown_RetriesBackOffUntilEachSucceeds) {
  service_.Answer(FakeService::Down(), FakeService::Down());
  auto mgr = MakeMgr("");
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 1; }));
  EXPECT_EQ(del_.Count("Live"), 0);
  EXPECT_EQ(mgr->GetForecast().code, 0);
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kLiveRetryTimer));
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kForecastRetryTimer));
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kRefreshTimer));

  int forecasts = 1;
  // At each step, 1 ms short of the delay nothing is asked; at the delay both kinds are asked
  // once, for 2 more requests. The table runs 5 s up to 160 s and then 300 s twice, which shows
  // the cap.
  for (std::chrono::milliseconds delay : kBackOff) {
    SCOPED_TRACE(delay.count());
    const size_t asked = service_.Requests();
    // Not yet due: nothing is asked.
    Advance(*mgr, delay - std::chrono::milliseconds(1));
    EXPECT_TRUE(Armed(*mgr, WeatherMgr::kLiveRetryTimer));
    EXPECT_EQ(service_.Requests(), asked);
    // Due: each kind asks once more.
    Advance(*mgr, std::chrono::milliseconds(1));
    ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == forecasts + 1; }));
    ++forecasts;
    // The thread arms the next retry after telling the observers: wait for it.
    EXPECT_TRUE(Armed(*mgr, WeatherMgr::kForecastRetryTimer));
    EXPECT_EQ(service_.Requests(), asked + 2);
  }
  // The forecast comes back first: its retry stops, the live one goes on.
  service_.Answer(FakeService::Down(), FakeService::Ok(Fixture("vendor_forecast.json")));
  // kLongestRetryDelay covers any pending retry. Once the forecast succeeds its timer is disarmed,
  // while the live one keeps going.
  Advance(*mgr, WeatherMgr::kLongestRetryDelay);
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == forecasts + 1; }));
  EXPECT_EQ(mgr->GetForecast().code, 200);
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kLiveRetryTimer));
  EXPECT_FALSE(Armed(*mgr, WeatherMgr::kForecastRetryTimer));
  // Then the live one: a single success stops it too.
  service_.Answer(FakeService::Ok(Fixture("vendor_live.json")),
                  FakeService::Ok(Fixture("vendor_forecast.json")));
  Advance(*mgr, WeatherMgr::kLongestRetryDelay);
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Live") == 1; }));
  EXPECT_FALSE(Armed(*mgr, WeatherMgr::kLiveRetryTimer));
  // Once both have succeeded, moving the clock by the longest retry delay sends nothing more.
  size_t requests = service_.Requests();
  Advance(*mgr, WeatherMgr::kLongestRetryDelay);
  EXPECT_FALSE(Armed(*mgr, WeatherMgr::kLiveRetryTimer));
  EXPECT_EQ(service_.Requests(), requests);
}

// Backed off to 40 s, the network comes back: both kinds are asked at once,
// with no time passing. Still failing, the back-off starts over at 5 s.
TEST_F(WeatherMgrTest, NetworkBack_WhileBackingOff_AsksAtOnceAndStartsOver) {
  // Start-up sends 2 requests and the retries at 5, 10 and 20 s add 6, giving 8, with the next
  // retry due at 40 s.
  service_.Answer(FakeService::Down(), FakeService::Down());
  auto mgr = MakeMgr("");
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 1; }));
  for (int i = 0; i < 3; ++i) {
    // The thread arms the next retry after telling the observers: wait for it.
    EXPECT_TRUE(Armed(*mgr, WeatherMgr::kForecastRetryTimer));
    Advance(*mgr, kBackOff[i]);
    ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == i + 2; }));
  }
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kForecastRetryTimer));
  EXPECT_EQ(service_.Requests(), 8u);

  // NotifyNetworkBack asks both kinds without the clock moving, giving 10 requests. Still failing,
  // the next wait is kBackOff[0], 5 s, not 80 s.
  mgr->NotifyNetworkBack();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 5; }));
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kForecastRetryTimer));
  EXPECT_EQ(service_.Requests(), 10u);
  Advance(*mgr, kBackOff[0] - std::chrono::milliseconds(1));
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kLiveRetryTimer));
  EXPECT_EQ(service_.Requests(), 10u);
  Advance(*mgr, std::chrono::milliseconds(1));
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 6; }));
  EXPECT_EQ(service_.Requests(), 12u);

  // Now it answers: the news alone brings the weather, and the retries end.
  service_.Answer(FakeService::Ok(Fixture("vendor_live.json")),
                  FakeService::Ok(Fixture("vendor_forecast.json")));
  // With the service answering, the notice alone brings one round: the first Live report, and both
  // retry timers disarmed.
  mgr->NotifyNetworkBack();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 7; }));
  EXPECT_EQ(del_.Count("Live"), 1);
  EXPECT_EQ(mgr->GetLive().code, 200);
  EXPECT_FALSE(Armed(*mgr, WeatherMgr::kLiveRetryTimer));
  EXPECT_FALSE(Armed(*mgr, WeatherMgr::kForecastRetryTimer));
  EXPECT_EQ(mgr->GetForecast().code, 200);
  // Nothing waits for a retry: more news asks nothing.
  const size_t requests = service_.Requests();
  mgr->NotifyNetworkBack();
  EXPECT_FALSE(Armed(*mgr, WeatherMgr::kLiveRetryTimer));
  EXPECT_EQ(service_.Requests(), requests);
}

TEST_F(WeatherMgrTest, RefreshTimer_ThirtyMinutes_RunsARequestedRefresh) {
  auto mgr = MakeMgr("");
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 1; }));
  // Armed once the first fetch is through, from that moment.
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kRefreshTimer));
  Advance(*mgr, WeatherMgr::kRefreshPeriod - std::chrono::milliseconds(1));
  EXPECT_TRUE(Armed(*mgr, WeatherMgr::kRefreshTimer));
  EXPECT_EQ(del_.Count("Begin"), 0);
  Advance(*mgr, std::chrono::milliseconds(1));
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("End") == 1; })) << PrintToString(del_.events);
  EXPECT_EQ(del_.events,
            (std::vector<std::string>{"Live", "Forecast", "Begin", "Live", "Forecast", "End"}));
}

// Answers the manager must survive: each is a failed fetch of its kind with
// its retry, never a crash.
struct AnswerCase {
  // Also used as the generated test name.
  const char* name;
  TestResponse live;
  TestResponse forecast;
  // liveOk means a Live report is expected and no live retry is armed; forecastOk means no
  // forecast retry is armed.
  bool liveOk;
  bool forecastOk;
};

TestResponse Body(std::string body) { return FakeService::Ok(std::move(body)); }

class WeatherMgrAnswer : public WeatherMgrTest, public ::testing::WithParamInterface<AnswerCase> {};

// Forecast is reported once per round whatever the outcome, so waiting for it means both fetches
// have ended. Live reports and armed timers then show which kind counted as a success.
TEST_P(WeatherMgrAnswer, Fetch_Answer_SuccessDecidesRetry) {
  service_.Answer(GetParam().live, GetParam().forecast);
  auto mgr = MakeMgr("");
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 1; }));
  EXPECT_EQ(del_.Count("Live"), GetParam().liveOk ? 1 : 0);
  EXPECT_EQ(Armed(*mgr, WeatherMgr::kLiveRetryTimer), !GetParam().liveOk);
  EXPECT_EQ(Armed(*mgr, WeatherMgr::kForecastRetryTimer), !GetParam().forecastOk);
  WeatherForecast f = mgr->GetForecast();
  if (!GetParam().forecastOk) {
    EXPECT_EQ(f.code, 0);
    EXPECT_TRUE(f.days.empty());
  }
}

// 10 << 20 filler bytes push the body past ten mebibytes; the table expects the live fetch to fail
// on it.
TestResponse HugeBody() {
  TestResponse r;
  r.body = "{\"code\":200,\"lives\":{\"weather\":\"" + std::string(10 << 20, 'x') + "\"}}";
  return r;
}

// Only the first 20 bytes of the recorded live answer are sent, so the body arrives cut short.
TestResponse CutBody() {
  TestResponse r = Body(Fixture("vendor_live.json"));
  r.sendBytes = 20;
  return r;
}

// Builds a forecast answer with n identical casts; the table expects 1000 to fail and 4 to
// succeed.
std::string Casts(int n) {
  std::string s = "{\"code\":200,\"forecast\":{\"casts\":[";
  for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + "{\"date\":\"2025-01-28\"}";
  return s + "]}}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherMgrAnswer,
    ::testing::Values(
        AnswerCase{"recorded", Body(Fixture("vendor_live.json")),
                   Body(Fixture("vendor_forecast.json")), true, true},
        AnswerCase{"code_as_string", Body(Fixture("vendor_live.json")),
                   Body(R"({"code":"200","forecast":{"casts":[]}})"), true, false},
        AnswerCase{"code_not_200", Body(R"({"code":200,"lives":{}})"),
                   Body(R"({"code":10001,"forecast":{}})"), true, false},
        AnswerCase{"live_without_lives_code_irrelevant", Body(R"({"code":200,"ip":"1.2.3.4"})"),
                   Body(R"({"code":200.9})"), false, true},
        AnswerCase{"live_with_code_0_but_lives", Body(R"({"code":0,"lives":{"weather":"晴"}})"),
                   Body(R"({"code":200,"forecast":{"casts":"none"}})"), true, true},
        AnswerCase{"not_json", Body("<html>busy</html>"), Body("{\"code\":200,"), false, false},
        AnswerCase{"arrays_for_objects", Body(R"({"code":200,"lives":[{"weather":"晴"}]})"),
                   Body(R"({"code":200,"forecast":[{"casts":[]}]})"), false, false},
        AnswerCase{"numbers_for_texts", Body(R"({"code":200,"lives":{"weather":1,"city":null}})"),
                   Body(R"({"code":200,"forecast":{"casts":[1,2]}})"), true, false},
        AnswerCase{"ten_megabytes_and_1000_days", HugeBody(), Body(Casts(1000)), false, false},
        AnswerCase{"cut_connection", CutBody(), Body(Casts(4)), false, true},
        AnswerCase{"array_root", Body("[]"), Body("200"), false, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Non-string texts read as "", booleans as "true", as JsonText does. A cast whose week is a number
// still keeps its date.
TEST_F(WeatherMgrTest, Forecast_NumbersForTexts_ReadAsEmptyTexts) {
  service_.Answer(
      Body(R"({"code":200,"lives":{"weather":1,"city":null,"temperature":true}})"),
      Body(R"({"code":200,"forecast":{"city":7,"casts":[{"week":2,"date":"1-2-3"}]}})"));
  auto mgr = MakeMgr("");
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return del_.Count("Forecast") == 1; }));
  LiveWeather live = mgr->GetLive();
  EXPECT_EQ(live.weather, "");
  EXPECT_EQ(live.city, "");
  EXPECT_EQ(live.temperature, "true");
  WeatherForecast f = mgr->GetForecast();
  EXPECT_EQ(f.city, "");
  ASSERT_EQ(f.days.size(), 1u);
  EXPECT_EQ(f.days[0].week, "");
  EXPECT_EQ(f.days[0].date, "1-2-3");
}

// Shutdown while the service holds a request open: the request is aborted
// and the thread ends, so the process can exit.
TEST_F(WeatherMgrTest, Stop_WhileRequestHangs_AbortsAndEnds) {
  // With sendBytes 0 and holdOpen set, the server accepts the request but never answers or closes
  // it, so the fetch cannot end by itself.
  TestResponse hang = Body(Fixture("vendor_live.json"));
  hang.sendBytes = 0;
  hang.holdOpen = true;
  service_.Answer(hang, hang);
  auto mgr = MakeMgr("");
  mgr->Start();
  ASSERT_TRUE(ui_.PumpUntil([&] { return service_.Requests() == 1; }));
  // Stop must return while the request is held open, with no Live report and no second request.
  mgr->Stop();
  EXPECT_EQ(del_.Count("Live"), 0);
  EXPECT_EQ(service_.Requests(), 1u);  // no further attempt after the stop
}

// Shutdown while the weather thread waits for an observer call the UI thread
// never runs: the call is released and never runs afterwards.
TEST_F(WeatherMgrTest, Stop_WhileObserverCallPending_CallDropped) {
  auto mgr = MakeMgr("");
  mgr->Start();
  // The UI thread is not pumped: the first observer call stays queued.
  ASSERT_TRUE(test::SleepUntil([&] { return service_.Requests() >= 1; }))
      << "the weather thread never asked the service";
  // The manager is stopped and destroyed before the UI queue runs. Live staying at 0 afterwards
  // shows the queued observer call was dropped, not run late.
  mgr->Stop();
  mgr.reset();
  ui_.RunPending();
  EXPECT_EQ(del_.Count("Live"), 0);
  EXPECT_EQ(service_.Requests(), 1u);
}

}  // namespace
}  // namespace vr
