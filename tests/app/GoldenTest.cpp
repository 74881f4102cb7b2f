// Golden screenshots: the real snapshot tool renders key windows from a
// fresh data folder on a fixed clock, and the pictures are compared with the
// committed ones within a small tolerance (anti-aliasing may move a little).
// VR_UPDATE_GOLDEN=1 writes the new pictures instead; look at them before
// committing.
#include <cairo.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "records/BirthdayData.h"
#include "records/GuidText.h"
#include "records/NoteData.h"
#include "records/NoteMgr.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

using test::TempFolder;

const std::string kTool = std::string(VR_BIN_DIR) + "/veskorili-snapshot";
const std::string kGolden = std::string(VR_TEST_FIXTURES) + "/app/golden/";
const std::string kWeather = std::string(VR_TEST_FIXTURES) + "/weather/";

struct GoldenCase {
  const char* name;
  const char* cfg;  // cfg.ini body, section included
  std::vector<std::string> args;
  bool records = false;  // a few notes, a birthday, day flags in January 2025, vault entries
};

// Writes the records of the January 2025 case into the data folder's database.
void WriteRecords(const std::string& dataFolder) {
  ManualClock clock(MakeTimeRecord(2025, 1, 1));
  NoteMgr records(clock);
  (void)records.LoadFile(dataFolder + "/NoteMgr.db");
  const struct {
    int day;
    const char* text;
  } notes[] = {{8, "交季度报告"}, {8, "牙医 15:00"}, {15, "妈妈生日礼物"}, {22, "年会彩排"}};
  for (const auto& n : notes) {
    NoteData note(MakeTimeRecord(2025, 1, n.day, 9));
    note.guid = MakeGuidText();
    note.inf = n.text;
    ASSERT_TRUE(records.AddNote(note));
  }
  BirthdayData birthday;
  birthday.time = MakeTimeRecord(1990, 1, 17);
  birthday.guid = MakeGuidText();
  birthday.name = "小林";
  ASSERT_TRUE(records.AddBirthday(birthday));
  ASSERT_TRUE(records.AddFlag(20250106, 1));
  ASSERT_TRUE(records.AddFlag(20250106, 3));
  ASSERT_TRUE(records.AddFlag(20250111, 2));
  const struct {
    const char *name, *user, *pass, *url;
    int category;
  } entries[] = {{"工作邮箱", "zhang.wei@corp.cn", "Mail#2025", "mail.corp.cn", 0},
                 {"QQ", "10086123", "qq_pass!", "im.qq.com", 1},
                 {"网上银行", "6222****1234", "Bank$778", "bank.example.cn", 1}};
  // Stored in an open vault, its key wrapped cheaply under the first code.
  records.SetKdfCost(CheapestKdfCost());
  ASSERT_EQ(records.OpenVault(NoteMgr::kDefaultLockCode), NoteMgr::VaultResult::kOpened);
  for (const auto& e : entries) {
    PassData entry;
    entry.guid = MakeGuidText();
    entry.name = e.name;
    entry.user = e.user;
    entry.pass = e.pass;
    entry.url = e.url;
    entry.category = e.category;
    ASSERT_TRUE(records.AddPass(entry));
  }
  records.Close();
}

// Runs the tool with XDG_DATA_HOME in `home`; its exit status.
int RunTool(const std::string& home, const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(kTool.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Difference {
  bool sameSize = false;
  double meanChannel = 0;  // mean absolute difference per channel, 0..255
  double farPixels = 0;    // share of pixels with a channel off by more than 48
};

Difference Compare(const std::string& a, const std::string& b) {
  Difference d;
  cairo_surface_t* x = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* y = cairo_image_surface_create_from_png(b.c_str());
  const int w = cairo_image_surface_get_width(x), h = cairo_image_surface_get_height(x);
  if (cairo_surface_status(x) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_status(y) == CAIRO_STATUS_SUCCESS && w > 0 &&
      w == cairo_image_surface_get_width(y) && h == cairo_image_surface_get_height(y)) {
    d.sameSize = true;
    const int sx = cairo_image_surface_get_stride(x), sy = cairo_image_surface_get_stride(y);
    const unsigned char* px = cairo_image_surface_get_data(x);
    const unsigned char* py = cairo_image_surface_get_data(y);
    double sum = 0;
    long far = 0;
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
          const int delta = std::abs(px[row * sx + col * 4 + c] - py[row * sy + col * 4 + c]);
          sum += delta;
          worst = std::max(worst, delta);
        }
        if (worst > 48) ++far;
      }
    }
    d.meanChannel = sum / (4.0 * w * h);
    d.farPixels = static_cast<double>(far) / (static_cast<double>(w) * h);
  }
  cairo_surface_destroy(x);
  cairo_surface_destroy(y);
  return d;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, Window_Snapshot_MatchesTheCommittedPicture) {
  const GoldenCase& c = GetParam();
  TempFolder home;
  std::filesystem::create_directories(home.Path() + "/VeskoRiLi");
  home.Write("VeskoRiLi/cfg.ini", c.cfg);
  if (c.records) WriteRecords(home.Path() + "/VeskoRiLi");
  const std::string out = home.File("out.png");
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--png", out});
  ASSERT_EQ(RunTool(home.Path(), args), 0);
  const std::string golden = kGolden + c.name + ".png";
  if (std::getenv("VR_UPDATE_GOLDEN")) {
    std::filesystem::copy_file(out, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << golden;
  }
  const Difference d = Compare(out, golden);
  ASSERT_TRUE(d.sameSize) << "missing or differently sized: " << golden;
  EXPECT_LT(d.meanChannel, 1.5) << c.name;
  EXPECT_LT(d.farPixels, 0.005) << c.name;
}

// The tree tells what a screen reader hears: the grid is a table of named
// cells, each day read whole from what its cell shows; buttons are named by
// their tool tips.
TEST(SnapshotTree, January2025WithRecords_Tree_CarriesRolesAndSpokenNames) {
  TempFolder home;
  std::filesystem::create_directories(home.Path() + "/VeskoRiLi");
  home.Write("VeskoRiLi/cfg.ini", "[VeskoRiLi]\n");
  WriteRecords(home.Path() + "/VeskoRiLi");
  const std::string tree = home.File("tree.json");
  ASSERT_EQ(RunTool(home.Path(), {"--now", "2025-01-28 09:30:00", "--png", home.File("out.png"),
                                  "--tree", tree}),
            0);
  std::ifstream in(tree);
  Json::Value all;
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &all, nullptr));
  int tables = 0;
  std::vector<std::string> cells;
  std::map<std::string, std::string> buttons;  // id -> name
  for (const Json::Value& c : all) {
    const std::string role = c["role"].asString();
    if (role == "table") ++tables;
    if (role == "table cell" && c["visible"].asBool()) cells.push_back(c["name"].asString());
    if (role == "push button") buttons[c["id"].asString()] = c["name"].asString();
  }
  EXPECT_EQ(tables, 1);
  ASSERT_EQ(cells.size(), 35u);  // January 2025 from Monday: five weeks
  EXPECT_EQ(cells.front(), "2024年12月30日 星期一 农历十一月三十");
  EXPECT_NE(std::find(cells.begin(), cells.end(), "2025年1月28日 星期二 农历腊月廿九 除夕 休 今天"),
            cells.end());
  EXPECT_NE(std::find(cells.begin(), cells.end(), "2025年1月8日 星期三 农历腊月初九 有2条记事"),
            cells.end());
  EXPECT_NE(std::find(cells.begin(), cells.end(), "2025年1月6日 星期一 农历腊月初七 休假 打卡"),
            cells.end());
  EXPECT_EQ(buttons["idbtnnext"], "下个月");
  EXPECT_EQ(buttons["idtoday"], "回到今天");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Golden,
    ::testing::Values(
        // Today 2025-01-28 (除夕) with the 春节 rest days: the dark scheme, skin 0.
        GoldenCase{"main_dark_2025-01", "[VeskoRiLi]\n", {"--now", "2025-01-28 09:30:00"}},
        // February 2015 with Sunday first (4 rows) in the light scheme.
        GoldenCase{"main_light_2015-02",
                   "[VeskoRiLi]\nfirstdayofweek=0\nthemeclr=0\nbackalpha=30\ntheme=theme1\n",
                   {"--now", "2025-01-28 09:30:00", "--show", "2015-02"}},
        // May 2021 with Sunday first (6 rows), a selected day, without lunar texts.
        GoldenCase{"main_nolunar_2021-05",
                   "[VeskoRiLi]\nfirstdayofweek=0\nshowlunar=0\ntheme=theme4\n",
                   {"--now", "2025-01-28 09:30:00", "--show", "2021-05", "--select", "2021-05-12"}},
        // Note lines in the cells, a birthday and day flags.
        GoldenCase{"main_notes_2025-01",
                   "[VeskoRiLi]\nshownote=1\ntheme=theme2\n",
                   {"--now", "2025-01-28 09:30:00"},
                   true},
        GoldenCase{"settings_page2", "[VeskoRiLi]\n", {"--window", "settings", "--page", "page2"}},
        // The 同步 tab with a server set, in both schemes.
        GoldenCase{"settings_sync",
                   "[VeskoRiLi]\ncaldavurl=https://dav.example.com/\ncaldavuser=ana\n",
                   {"--window", "settings", "--page", "page3"}},
        GoldenCase{"settings_sync_light",
                   "[VeskoRiLi]\nthemeclr=0\ncaldavurl=https://dav.example.com/\ncaldavuser=ana\n",
                   {"--window", "settings", "--page", "page3"}},
        // The weather's four-day forecast and the city dialog (自动定位 before
        // any answer), from recorded answers.
        GoldenCase{"forecast_2025-01",
                   "[VeskoRiLi]\n",
                   {"--window", "forecast", "--weather-live", kWeather + "vendor_live.json",
                    "--weather-forecast", kWeather + "vendor_forecast.json"}},
        GoldenCase{"city_auto", "[VeskoRiLi]\n", {"--window", "city"}},
        // The year/month drop-down open over the widget.
        GoldenCase{"main_dropdown_2025-01",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--click", "iddaycombox"}},
        // The day detail panel of a day with two notes, before 春节.
        GoldenCase{"detail_notes_2025-01-08",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--window", "detail", "--select", "2025-01-08"},
                   true},
        // The day-flag list in the light scheme and the date picker after
        // February was chosen from 31 January 2024.
        GoldenCase{"flags_light_2025-01",
                   "[VeskoRiLi]\nthemeclr=0\n",
                   {"--now", "2025-01-28 09:30:00", "--window", "flags", "--flag", "1", "--show",
                    "2025-01"},
                   true},
        // The birthdays page, and the birthday editor refusing an empty name
        // (the message box a click opened, drawn over the editor).
        GoldenCase{"birthdays_2025-01",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--page", "page3"},
                   true},
        GoldenCase{"birthdayedit_empty_name",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--window", "birthdayedit", "--click",
                    "btn_PassSave"}},
        GoldenCase{"selectday_2024-02",
                   "[VeskoRiLi]\n",
                   {"--window", "selectday", "--select", "2024-01-31", "--click", "idmonth_2"}},
        // The vault: a wrong code and one digit typed since (dark); opened on
        // the first code with the 互联网 entries shown (light); the entry
        // editor and the code change refusing an empty save.
        GoldenCase{"vault_wrong_code",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--page", "page5", "--code", "1234560"}},
        GoldenCase{"vault_light_unlocked",
                   "[VeskoRiLi]\nthemeclr=0\n",
                   {"--now", "2025-01-28 09:30:00", "--page", "page5", "--code", "480915",
                    "--click", "idpass_class2"},
                   true},
        GoldenCase{"passedit_refused",
                   "[VeskoRiLi]\n",
                   {"--window", "passedit", "--click", "btn_PassSave"}},
        GoldenCase{
            "setpass_refused", "[VeskoRiLi]\n", {"--window", "setpass", "--click", "btn_PassSave"}},
        // On high-density screens: the same layouts at 150 % and 200 %, text
        // laid out at the scaled size and the pictures' 2x renderings; and
        // the main menu open at all three scales.
        GoldenCase{"main_dark_2025-01_150",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--scale", "150"}},
        GoldenCase{"main_dark_2025-01_200",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--scale", "200"}},
        GoldenCase{"detail_notes_2025-01-08_150",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--window", "detail", "--select", "2025-01-08",
                    "--scale", "150"},
                   true},
        GoldenCase{"detail_notes_2025-01-08_200",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--window", "detail", "--select", "2025-01-08",
                    "--scale", "200"},
                   true},
        GoldenCase{"settings_page2_150",
                   "[VeskoRiLi]\n",
                   {"--window", "settings", "--page", "page2", "--scale", "150"}},
        GoldenCase{"settings_page2_200",
                   "[VeskoRiLi]\n",
                   {"--window", "settings", "--page", "page2", "--scale", "200"}},
        GoldenCase{
            "menu_2025-01", "[VeskoRiLi]\n", {"--now", "2025-01-28 09:30:00", "--click", "idmenu"}},
        GoldenCase{"menu_2025-01_150",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--click", "idmenu", "--scale", "150"}},
        GoldenCase{"menu_2025-01_200",
                   "[VeskoRiLi]\n",
                   {"--now", "2025-01-28 09:30:00", "--click", "idmenu", "--scale", "200"}},
        // February 2026 in three holiday regions: the mainland's 春节 block
        // with its 班 Saturdays, Hong Kong's three days, Taiwan's nine.
        GoldenCase{"region_cn_2026-02",
                   "[VeskoRiLi]\nholidayregion=cn\ntextscript=hans\n",
                   {"--now", "2026-02-10 09:30:00", "--show", "2026-02"}},
        GoldenCase{"region_hk_2026-02",
                   "[VeskoRiLi]\nholidayregion=hk\ntextscript=hans\n",
                   {"--now", "2026-02-10 09:30:00", "--show", "2026-02"}},
        GoldenCase{"region_tw_2026-02",
                   "[VeskoRiLi]\nholidayregion=tw\ntextscript=hans\n",
                   {"--now", "2026-02-10 09:30:00", "--show", "2026-02"}},
        // The same in Traditional Chinese, in each region's own script and
        // font (Noto Sans CJK TC for Taiwan's, HK for Hong Kong's).
        GoldenCase{"region_cn_hant_2026-02",
                   "[VeskoRiLi]\nholidayregion=cn\ntextscript=hant-tw\n",
                   {"--now", "2026-02-10 09:30:00", "--show", "2026-02"}},
        GoldenCase{"region_hk_hant_2026-02",
                   "[VeskoRiLi]\nholidayregion=hk\ntextscript=hant-hk\n",
                   {"--now", "2026-02-10 09:30:00", "--show", "2026-02"}},
        GoldenCase{"region_tw_hant_2026-02",
                   "[VeskoRiLi]\nholidayregion=tw\ntextscript=hant-tw\n",
                   {"--now", "2026-02-10 09:30:00", "--show", "2026-02"}},
        // A new moon 4 minutes before midnight: the detail says the first
        // day of the month may differ from other almanacs.
        GoldenCase{
            "detail_near_midnight_2027-02-06",
            "[VeskoRiLi]\n",
            {"--now", "2027-01-28 09:30:00", "--window", "detail", "--select", "2027-02-06"}}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace vr
