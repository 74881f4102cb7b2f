// The weather views on the headless window system, with the caches filled
// from recorded answers.
#include <gtest/gtest.h>

#include <ctime>

#include "WeatherTestSupport.h"
#include "app/GlobalSetting.h"
#include "platform/Ini.h"
#include "platform/WindowTypes.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/Contrast.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIImage.h"
#include "ui/controls/UILabel.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/core/UIEvent.h"
#include "ui/render/SkinBitmap.h"
#include "ui/resources/ResLoaderMgr.h"
#include "weather/FutureWeatherWnd.h"
#include "weather/SelectCityDlg.h"
#include "weather/UIRiliWeather.h"
#include "weather/WeatherCombox.h"
#include "weather/WeatherControls.h"
#include "weather/WeatherImg.h"
#include "weather/WeatherJson.h"
#include "weather/WeatherTexts.h"

namespace vr {
namespace {

using test::Fixture;

// ---- Texts --------------------------------------------------------------------------

struct TitleCase {
  // Forecast column; the cases show columns 0 and 1 read 今天 and 明天 whatever the week text says.
  int index;
  // The week number as text. In the cases "7" and "0" both name 星期天, "10" wraps past seven to 星期三,
  // "-1" gives an empty title, and "x" or an empty string fall back to 星期天.
  const char* week;
  const char* title;
};
class DayTitles : public ::testing::TestWithParam<TitleCase> {};
TEST_P(DayTitles, IndexAndWeek_ColumnTitle) {
  EXPECT_EQ(DayTitle(GetParam().index, GetParam().week), GetParam().title);
}
// Worked case: {2, "10"} reaches 星期三 because 10 − 7 = 3. {3, "-1"} is the only case whose expected
// title is empty.
INSTANTIATE_TEST_SUITE_P(Cases, DayTitles,
                         ::testing::Values(TitleCase{0, "5", "今天"}, TitleCase{1, "5", "明天"},
                                           TitleCase{2, "1", "星期一"}, TitleCase{2, "6", "星期六"},
                                           TitleCase{3, "7", "星期天"}, TitleCase{3, "0", "星期天"},
                                           TitleCase{2, "10", "星期三"}, TitleCase{3, "-1", ""},
                                           TitleCase{3, "x", "星期天"}, TitleCase{2, "", "星期天"}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) {
                           // Gtest needs a distinct name for each case. All ten (index, week)
                           // pairs differ, so naming from both keeps them apart.
                           return test::CaseName("day", info.param.index, "week", info.param.week);
                         });

TEST(WeatherTexts, ForecastColumns_AsShown) {
  // The part after the year becomes month and day with its padding kept. "2025-01" has no day part
  // and comes back unchanged, as does the empty string.
  EXPECT_EQ(MonthDayText("2025-01-28"), "01月28日");
  EXPECT_EQ(MonthDayText("2025/1/28"), "1月28日");
  EXPECT_EQ(MonthDayText("2025-01"), "2025-01");
  EXPECT_EQ(MonthDayText(""), "");
  ForecastDay d;
  d.daytemp_float = "26.0";
  d.nighttemp_float = "18";
  d.daywind = "东南";
  d.daypower = "≤3";
  // The range is night~day. Decimals are dropped, so "26.0" shows as 26.
  EXPECT_EQ(TempRangeText(d), "18~26℃");
  EXPECT_EQ(WindText(d), "东南≤3");
  // "-6.7" becomes -6, not -7, so the fraction is cut off rather than rounded.
  d.nighttemp_float = "-6.7";
  EXPECT_EQ(TempRangeText(d), "-6~26℃");
  // The icon name is the weather word with its "-" or "/" removed. This lets a combined word find
  // a single picture file.
  EXPECT_EQ(WeatherIconName("大雪-暴雪"), "大雪暴雪");
  EXPECT_EQ(WeatherIconName("毛毛雨/细雨"), "毛毛雨细雨");
  EXPECT_EQ(CityLine("南京市"), "当前城市：南京市");
  // A six-character code keeps its first two characters. The four-character "1000" comes back
  // whole.
  EXPECT_EQ(ProvinceKey("320100"), "32");
  EXPECT_EQ(ProvinceKey("1000"), "1000");
}

TEST(WeatherTexts, OfflineCityLine_TimeTodayDateOtherwise) {
  // Pins local time to UTC, and tzset makes the C library reread TZ. Without this, the 08:30 and
  // 1月28日 texts would depend on the machine's zone.
  test::EnvGuard tz("TZ", "UTC");
  tzset();
  const int64_t fetched = 1738053000;  // 2025-01-28 08:30 UTC
  // One hour later (09:30) is still the same day, so only the time is shown. One day later adds
  // the date.
  EXPECT_EQ(OfflineCityLine("北京市", fetched, fetched + 3600), "北京市 · 离线，08:30 的预报");
  EXPECT_EQ(OfflineCityLine("北京市", fetched, fetched + 86400),
            "北京市 · 离线，1月28日 08:30 的预报");
  // A fetch time of zero means no forecast time is known, so only the offline mark follows the
  // city.
  EXPECT_EQ(OfflineCityLine("北京市", 0, fetched), "北京市 · 离线");
}

TEST(WeatherTexts, Strip_BeforeAndAfterAnswer) {
  LiveWeather live;
  // A default LiveWeather has no temperature, which shows as N/A. Its empty weather word leaves
  // the trailing space after ℃.
  EXPECT_EQ(StripLabel(live), "N/A℃ ");
  // With an empty word the flag alone picks between 未知 and 断网.
  EXPECT_EQ(StripIconPath("", false), "img\\weather\\2x\\未知.png");
  EXPECT_EQ(StripIconPath("", true), "img\\weather\\2x\\断网.png");
  live.weather = "晴";
  live.temperature = "25";
  EXPECT_EQ(StripLabel(live), "25℃ 晴");
  EXPECT_EQ(StripIconPath("晴", true), "img\\weather\\2x\\晴.png");
}

TEST(WeatherImgScale, SmallerSide_Decides) {
  // The smaller side decides the folder. Here 64×46 uses 46: under 50 gives 1x, 50 to 63 gives 2x,
  // and 64 or more gives 3x.
  EXPECT_STREQ(WeatherImg::ScaleFolder(64, 46), "1x");
  EXPECT_STREQ(WeatherImg::ScaleFolder(49, 80), "1x");
  EXPECT_STREQ(WeatherImg::ScaleFolder(50, 50), "2x");
  EXPECT_STREQ(WeatherImg::ScaleFolder(63, 90), "2x");
  EXPECT_STREQ(WeatherImg::ScaleFolder(64, 64), "3x");
  EXPECT_EQ(WeatherImg::IconPath(64, 64, "晴"), "img\\calendar\\weather\\3x\\晴.png");
}

// ---- Views ----------------------------------------------------------------------------

class WeatherViews : public ::testing::Test {
 protected:
  // The loader is built from the embedded pack before the body runs. The factories are registered
  // before any view is created here. Settings load from the temporary folder, so a stored city is
  // written there and not to a real profile.
  WeatherViews() : loader_(EmbeddedPack()) {
    RegisterBuiltinFactories();
    RegisterWeatherControls();
    SetResLoader(&loader_);
    GetGlobalSetting().Load(data_.Path());
  }
  // Clears the global loader pointer before loader_ is destroyed, so later code cannot reach a
  // dead loader.
  ~WeatherViews() override { SetResLoader(nullptr); }

  // WeatherMgr is a single shared instance that outlives each test. Every test therefore loads its
  // own answers before reading views.
  static WeatherMgr& Mgr() { return WeatherMgr::Instance(); }
  static std::string Text(UIControl* root, const std::string& id) {
    UIControl* c = root->FindById(id);
    EXPECT_NE(c, nullptr) << id;
    return c ? c->Text() : "<none>";
  }
  // A vendor forecast answer with `days` days of the recorded one.
  static std::string ForecastWithDays(int days) {
    std::string body = Fixture("vendor_forecast.json");
    std::optional<Json::Value> root = ParseJsonObject(body);
    // Assumes the recorded fixture parses as an object with forecast.casts.
    Json::Value& casts = (*root)["forecast"]["casts"];
    Json::Value kept(Json::arrayValue);
    for (int i = 0; i < days; ++i) kept.append(casts[i]);
    // Replaces the casts in place with the first `days` entries. The rest of the answer stays as
    // recorded.
    casts = kept;
    return root->toStyledString();
  }

  // Declared first, so the temporary folder exists before the settings load and is removed last.
  test::TempFolder data_;
  HeadlessWindowSystem sys_;
  ResLoaderMgr loader_;
};

// Every weather word has its picture in every scale folder of both families.
TEST_F(WeatherViews, Pack_HoldsEveryIconInEveryFolder) {
  const char* words[] = {"严重霾",
                         "中度霾",
                         "中雨",
                         "中雨大雨",
                         "中雪",
                         "中雪大雪",
                         "冰雹",
                         "冷",
                         "冻雨",
                         "和风",
                         "多云",
                         "大暴雨",
                         "大暴雨特大暴雨",
                         "大雨",
                         "大雨暴雨",
                         "大雪-暴雪",
                         "大雪",
                         "大雪暴雪",
                         "大雾",
                         "大风",
                         "小雨",
                         "小雨中雨",
                         "小雪",
                         "小雪中雪",
                         "平静",
                         "强沙尘暴",
                         "强浓雾",
                         "强阵雨",
                         "强雷阵雨",
                         "强风劲风",
                         "微风",
                         "扬沙",
                         "断网",
                         "晴",
                         "晴间多云",
                         "暴雨",
                         "暴雨大暴雨",
                         "暴雪",
                         "有风",
                         "未知",
                         "极端降雨",
                         "毛毛雨细雨",
                         "沙尘",
                         "沙尘暴",
                         "浓雾",
                         "清风",
                         "烈风",
                         "热",
                         "热带风暴",
                         "特大暴雨",
                         "特强浓雾",
                         "狂爆风",
                         "疾风",
                         "轻雾",
                         "重度霾",
                         "阴",
                         "阵雨",
                         "阵雨夹雪",
                         "阵雪",
                         "雨",
                         "雨夹雪",
                         "雨雪天气",
                         "雪",
                         "雷阵雨",
                         "雷阵雨并伴有冰雹",
                         "雾",
                         "雾霾",
                         "霾",
                         "风暴",
                         "飓风",
                         "龙卷风"};
  // Keeps the list length in step with the 71 × 6 expected at the end.
  ASSERT_EQ(std::size(words), 71u);
  int found = 0;
  // Two families times three scales make the six folders counted below.
  for (const char* family : {"img\\weather\\", "img\\calendar\\weather\\"}) {
    for (const char* scale : {"1x", "2x", "3x"}) {
      for (const char* word : words) {
        SkinBitmap* image = loader_.GetImage(std::string(family) + scale + "\\" + word + ".png");
        EXPECT_TRUE(image && image->Ok()) << family << scale << " " << word;
        found += image && image->Ok();
      }
    }
  }
  EXPECT_EQ(found, 71 * 6);
}

// The offline picture of the strip stands out from the bar of either scheme:
// the light one (white over a light backdrop, at most white) and the dark one
// (black over the dark backdrop, at most that backdrop). Its cloud once was
// white and left only the red stroke visible on the light bar.
TEST_F(WeatherViews, OfflineIcon_OverEitherSchemesBar_CloudStandsOut) {
  for (const char* scale : {"1x", "2x", "3x"}) {
    SkinBitmap* image = loader_.GetImage(std::string("img\\weather\\") + scale + "\\断网.png");
    ASSERT_TRUE(image && image->Ok()) << scale;
    cairo_surface_t* s = image->Surface();
    // Cairo requires a flush before a surface's pixel bytes are read directly.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The two bars checked: plain white, and the default opaque backdrop used by the dark scheme.
    for (const uint32_t bar : {0xFFFFFFu, kDefaultOpaqueBackdrop}) {
      int cloud = 0, standing = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Cairo's ARGB32 pixel is one native 32-bit word with alpha in the top byte, so a
          // whole-word read splits cleanly by shifts.
          const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
          const int a = px >> 24, r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF;
          // Pixels under 0xF0 alpha are anti-aliased edges. A red channel more than 60 above green
          // marks the red stroke. Neither counts as cloud.
          if (a < 0xF0 || r > g + 60) continue;  // edges, and the red stroke
          ++cloud;
          standing += test::ContrastRatio(px, bar) >= 3.0;
        }
      }
      // The cloud must cover over an eighth of the image, so an almost empty picture cannot pass
      // the ratio check by having few pixels.
      ASSERT_GT(cloud, w * h / 8) << scale;
      // At least nine in ten cloud pixels need a contrast ratio of 3.0 or more against the bar.
      EXPECT_GE(standing, cloud * 9 / 10) << scale << " over " << std::hex << bar;
    }
  }
}

TEST_F(WeatherViews, Strip_Answer_IconAndLine) {
  ASSERT_FALSE(Mgr().LoadAnswers("", ""));  // no answer: the network is down
  UIRefPtr<UIRiliWeather> strip(new UIRiliWeather());
  strip->SetPos(0, 0, 200, 40);
  // With no answer the strip shows the 断网 picture from the 2x folder and the N/A label.
  EXPECT_EQ(strip->IconPath(), "img\\weather\\2x\\断网.png");
  EXPECT_EQ(strip->Label()->Text(), "N/A℃ ");
  EXPECT_NE(strip->Icon()->Image(), nullptr);

  ASSERT_TRUE(Mgr().LoadAnswers(Fixture("vendor_live.json"), Fixture("vendor_forecast.json")));
  // The observer call is made directly, so no weather thread is involved in updating the strip.
  strip->OnLiveWeatherChanged();
  EXPECT_EQ(strip->IconPath(), "img\\weather\\2x\\晴.png");
  EXPECT_EQ(strip->Label()->Text(), "25℃ 晴");
  // Only the icon takes the pointer.
  EXPECT_EQ(strip->HitTest(10, 10), strip.get());
  // x = 100 falls on the label, which lets the pointer through.
  EXPECT_EQ(strip->HitTest(100, 10), nullptr);

  // A word without a picture falls back to 未知.
  ASSERT_TRUE(Mgr().LoadAnswers(R"({"code":200,"lives":{"weather":"彩虹","temperature":"9"}})",
                                Fixture("vendor_forecast.json")));
  // The update is called directly, without the change notification.
  strip->UpdateWeatherStrip();
  EXPECT_EQ(strip->IconPath(), "img\\weather\\2x\\未知.png");
  EXPECT_EQ(strip->Label()->Text(), "9℃ 彩虹");
}

TEST_F(WeatherViews, Forecast_FourDays_ColumnsFilled) {
  ASSERT_TRUE(Mgr().LoadAnswers(Fixture("vendor_live.json"), Fixture("vendor_forecast.json")));
  UIRefPtr<FutureWeatherWnd> wnd(FutureWeatherWnd::Create(sys_, nullptr, nullptr));
  ASSERT_TRUE(wnd);
  // The columns are filled only by this notification, not by Create.
  wnd->OnForecastChanged();
  EXPECT_EQ(Text(wnd.get(), "w_city"), "当前城市：北京市");
  const char* days[] = {"今天", "明天", "星期四", "星期五"};
  const char* dates[] = {"01月28日", "01月29日", "01月30日", "01月31日"};
  const char* temps[] = {"-6~5℃", "-5~4℃", "-7~1℃", "-9~-1℃"};
  const char* winds[] = {"西北≤3", "南≤3", "北4", "北5"};
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    EXPECT_EQ(Text(wnd.get(), "w_day" + k), days[n - 1]);
    EXPECT_EQ(Text(wnd.get(), "w_md" + k), dates[n - 1]);
    EXPECT_EQ(Text(wnd.get(), "w_temp" + k), temps[n - 1]);
    EXPECT_EQ(Text(wnd.get(), "w_wind" + k), winds[n - 1]);
  }
  // The column text keeps the hyphen, while the logo's icon name drops it.
  EXPECT_EQ(Text(wnd.get(), "w_wea4"), "大雪-暴雪");
  auto* logo = dynamic_cast<WeatherImg*>(wnd->FindById("w_logo4"));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->IconName(), "大雪暴雪");
  // The logo's smaller side is under 50, so it draws from the 1x folder.
  EXPECT_STREQ(WeatherImg::ScaleFolder(logo->Width(), logo->Height()), "1x");

  // Three days: only the city changes. A failed forecast: nothing changes.
  ASSERT_TRUE(Mgr().LoadAnswers(Fixture("vendor_live.json"),
                                std::string(R"({"code":200,"forecast":{"city":"南京市"}})")));
  wnd->OnForecastChanged();
  EXPECT_EQ(Text(wnd.get(), "w_city"), "当前城市：南京市");
  // A forecast with a city but no casts leaves the day columns as they were.
  EXPECT_EQ(Text(wnd.get(), "w_day3"), "星期四");
  std::string three = ForecastWithDays(3);
  ASSERT_TRUE(Mgr().LoadAnswers(Fixture("vendor_live.json"), three));
  wnd->OnForecastChanged();
  EXPECT_EQ(Text(wnd.get(), "w_city"), "当前城市：北京市");
  // With three days the city and first column come from the new answer.
  EXPECT_EQ(Text(wnd.get(), "w_md1"), "01月28日");
  // Offline: the columns keep the last forecast and the line tells its age.
  ASSERT_FALSE(Mgr().LoadAnswers(Fixture("vendor_live.json"), R"({"code":"200"})"));
  wnd->OnForecastChanged();
  // rfind at position 0 tests that the line starts with the offline prefix. The rest holds the
  // time and varies.
  EXPECT_EQ(Text(wnd.get(), "w_city").rfind("北京市 · 离线，", 0), 0u) << Text(wnd.get(), "w_city");
  EXPECT_NE(Text(wnd.get(), "w_city").find("的预报"), std::string::npos);
  EXPECT_EQ(Text(wnd.get(), "w_md1"), "01月28日");
  // Back online: the city line again.
  ASSERT_TRUE(Mgr().LoadAnswers(Fixture("vendor_live.json"), Fixture("vendor_forecast.json")));
  wnd->OnForecastChanged();
  EXPECT_EQ(Text(wnd.get(), "w_city"), "当前城市：北京市");
  // Closes the window so no host outlives the test's window system.
  wnd->CloseHost();
}

// Resting on the icon for 300 ms opens the forecast under the strip, right
// edges lined up; leaving both closes it 300 ms later.
TEST_F(WeatherViews, Strip_HoverThenLeave_ForecastOpensAndHides) {
  ASSERT_TRUE(Mgr().LoadAnswers(Fixture("vendor_live.json"), Fixture("vendor_forecast.json")));
  UIRefPtr<UIHostWnd> owner(new UIHostWnd(sys_, ""));
  WindowParams params;
  params.bounds = WinRect::FromXYWH(100, 100, 400, 200);
  ASSERT_TRUE(owner->CreateNative(params));
  auto* strip = new UIRiliWeather();
  owner->AddChild(strip);
  // The strip sits at screen x 240..440, y 110..150, because the owner's origin is 100,100.
  strip->SetPos(140, 10, 200, 40);
  owner->ShowHost(true);
  sys_.RunUntilIdle();

  sys_.MoveMouse({100 + 140 + 18, 100 + 10 + 20});  // on the icon
  sys_.RunUntilIdle();
  // At 299 ms nothing has opened; the single further millisecond reaches the 300 ms delay.
  sys_.AdvanceClock(std::chrono::milliseconds(299));
  sys_.RunUntilIdle();
  EXPECT_EQ(strip->Forecast(), nullptr);
  sys_.AdvanceClock(std::chrono::milliseconds(1));
  sys_.RunUntilIdle();
  FutureWeatherWnd* wnd = strip->Forecast();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(wnd->Native()->IsVisible());
  const WinRect b = wnd->Native()->Bounds();
  // 100 + 140 + 200 = 440 is the strip's right edge on screen. The top, 150, is the strip's
  // bottom.
  EXPECT_EQ(b.right, 100 + 140 + 200);
  EXPECT_EQ(b.top, 100 + 10 + 40);
  EXPECT_EQ(wnd->FindById("w_day1")->Text(), "今天");

  // From the icon into the window: it stays open.
  sys_.MoveMouse({200, 250});
  sys_.RunUntilIdle();
  // Even after a full 300 ms inside the window, it stays open.
  sys_.AdvanceClock(std::chrono::milliseconds(300));
  sys_.RunUntilIdle();
  EXPECT_TRUE(wnd->Native()->IsVisible());
  // Out of the window: it hides.
  sys_.MoveMouse({480, 120});
  sys_.RunUntilIdle();
  // The window hides with no clock advance once the pointer leaves it. (480, 120) lies outside
  // both the window and the strip.
  EXPECT_FALSE(wnd->Native()->IsVisible());
  // Hovering again shows the same window.
  sys_.MoveMouse({100 + 140 + 18, 100 + 10 + 20});
  sys_.RunUntilIdle();
  sys_.AdvanceClock(std::chrono::milliseconds(300));
  sys_.RunUntilIdle();
  // The same window object is shown again rather than a new one created.
  EXPECT_EQ(strip->Forecast(), wnd);
  EXPECT_TRUE(wnd->Native()->IsVisible());
  // Leaving the icon for elsewhere closes it after 300 ms.
  sys_.MoveMouse({480, 120});
  sys_.RunUntilIdle();
  // This path is checked only after the full 300 ms delay.
  sys_.AdvanceClock(std::chrono::milliseconds(300));
  sys_.RunUntilIdle();
  EXPECT_FALSE(wnd->Native()->IsVisible());
  owner->CloseHost();
}

TEST_F(WeatherViews, WeatherCombox_DarkListRows) {
  UIRefPtr<WeatherCombox> combo(new WeatherCombox());
  combo->AddItem("北京");
  combo->AddItem("上海");
  combo->AddItem("广州");
  // Index 2 is an even row, so the selected colour overrides the even/odd colour.
  combo->SetCurSel(2);
  UIRefPtr<UIControl> even(combo->CreateItem(0));
  UIRefPtr<UIControl> odd(combo->CreateItem(1));
  UIRefPtr<UIControl> selected(combo->CreateItem(2));
  // The cast assumes CreateItem builds a WeatherComboItem. Even rows report colour 0.
  EXPECT_EQ(static_cast<WeatherComboItem*>(even.get())->RowColour(), 0u);
  EXPECT_EQ(static_cast<WeatherComboItem*>(odd.get())->RowColour(), WeatherCombox::kOddRow);
  EXPECT_EQ(static_cast<WeatherComboItem*>(selected.get())->RowColour(), WeatherCombox::kSelected);
  // The row text is drawn in opaque white.
  EXPECT_EQ(odd->GetAttribute("clr"), "#ffffffff");
  EXPECT_EQ(odd->Text(), "上海");
}

struct CityDialogCase {
  // The adcode put in the live answer. Province and city are the expected combo indices, and
  // cityName is the expected city text.
  const char* liveAdcode;
  int province;
  int city;
  const char* cityName;
};

class CityDialog : public WeatherViews, public ::testing::WithParamInterface<CityDialogCase> {};

TEST_P(CityDialog, LiveAdcode_Preselected) {
  // Builds a live answer whose city is 某地 and whose adcode is the case's.
  std::string live = R"({"code":200,"lives":{"city":"某地","adcode":")" +
                     std::string(GetParam().liveAdcode) + "\"}}";
  // The result is not checked, and the forecast body is empty; only the live adcode matters here.
  Mgr().LoadAnswers(live, "");
  UIRefPtr<SelectCityDlg> dlg =
      SelectCityDlg::Create(sys_, nullptr, std::string(VR_TEST_FIXTURES) + "/weather/city.xml");
  ASSERT_TRUE(dlg);
  auto* pro = dynamic_cast<UIComboBox*>(dlg->FindById("cbpro"));
  auto* city = dynamic_cast<UIComboBox*>(dlg->FindById("cbcity"));
  ASSERT_TRUE(pro && city);
  // Index 0 is the automatic entry, so real provinces start at 1.
  EXPECT_EQ(pro->Items(), (std::vector<std::string>{"自动定位", "北京市", "江苏省"}));
  EXPECT_EQ(pro->GetCurSel(), GetParam().province);
  EXPECT_EQ(city->GetCurSel(), GetParam().city);
  EXPECT_EQ(city->Items()[static_cast<size_t>(city->GetCurSel())], GetParam().cityName);
  EXPECT_EQ(Text(dlg.get(), "w_city"), "当前城市：某地");
  dlg->CloseHost();
}

// An empty or unknown adcode falls back to 自动定位. A province-level code such as "320000" selects
// the province and its first city, 南京市.
INSTANTIATE_TEST_SUITE_P(Cases, CityDialog,
                         ::testing::Values(CityDialogCase{"", 0, 0, "自动定位"},
                                           CityDialogCase{"320200", 2, 1, "无锡市"},
                                           CityDialogCase{"110105", 1, 1, "朝阳区"},
                                           CityDialogCase{"320000", 2, 0, "南京市"},
                                           CityDialogCase{"999999", 0, 0, "自动定位"}),
                         [](const ::testing::TestParamInfo<CityDialogCase>& info) {
                           return test::CaseName("adcode", info.param.liveAdcode);
                         });

TEST_F(WeatherViews, CityDialog_ProvinceChangedThenOk_CityStored) {
  // With no live adcode, the dialog opens on 自动定位 (see the first CityDialog case).
  Mgr().LoadAnswers("", "");
  Mgr().SetCity("");
  UIRefPtr<SelectCityDlg> dlg =
      SelectCityDlg::Create(sys_, nullptr, std::string(VR_TEST_FIXTURES) + "/weather/city.xml");
  ASSERT_TRUE(dlg);
  auto* pro = dynamic_cast<UIComboBox*>(dlg->FindById("cbpro"));
  auto* city = dynamic_cast<UIComboBox*>(dlg->FindById("cbcity"));
  pro->SetCurSel(2);
  // The dialog refills the city box on this notification, which the test sends by hand after
  // setting the selection.
  dlg->OnNotify(UIEvent{pro, "comboselectchanged", "cbpro", 2, 0});
  EXPECT_EQ(city->Items(), (std::vector<std::string>{"南京市", "无锡市"}));
  EXPECT_EQ(city->GetCurSel(), 0);
  city->SetCurSel(1);
  // Pressing OK stores the selected city's code.
  dlg->OnNotify(UIEvent{dlg->FindById("btnok"), "click", "btnok", 0, 0});
  EXPECT_EQ(Mgr().City(), "320200");
  // The code is also written to the settings file under section VeskoRiLi, key city.
  EXPECT_EQ(ReadIniString(GetGlobalSetting().Path(), "VeskoRiLi", "city", ""), "320200");
  dlg->CloseHost();
}

}  // namespace
}  // namespace vr
