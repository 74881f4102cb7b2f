// veskorili-snapshot: builds a window of the program on the headless window
// system with the real data folder ($XDG_DATA_HOME/VeskoRiLi: cfg.ini,
// NoteMgr.db) and the shipped data, on a settable clock, and writes what it
// shows as a PNG and, on request, its control tree as JSON.
//   veskorili-snapshot [--now "YYYY-MM-DD HH:MM:SS"]
//                      [--window main|settings|detail|flags|selectday|noteedit|
//                                birthdayedit|remind|passedit|setpass]
//                      [--page pageN] [--show YYYY-MM] [--select YYYY-MM-DD] [--flag N]
//                      [--record N] [--code DIGITS]
//                      [--click ID]... [--size WxH] [--backdrop RRGGBB|none] --png FILE
//                      [--tree FILE.json]
// The PNG shows the window over an opaque backdrop: by default the colour of
// its scheme that the widget blends over on a desktop without compositor or
// background picture; "none" keeps its alpha channel.
// With --window settings, --page page1, page2 or page3 picks the dialog's tab.
// --window detail shows the day detail panel of --select (default today);
// --window flags the day-flag list of kind --flag (1 休假, 2 加班, 3 打卡) for
// the month --show; --window selectday the date picker on --select.
// --window noteedit the note editor on the --record'th stored note (1 the
// first; 0 or none a new note dated --select); --window birthdayedit the
// birthday editor the same way on the stored birthdays; --window remind the reminder
// window of the --record'th record, counting the notes first, then the
// birthdays. --page page2 or page3 shows the notes or birthdays page; --page
// page4 the date calculator, with both results from the --select date when
// one is given.
// --page page5 shows the password vault, locked; --code DIGITS types them on
// its keypad (--code 480915 opens a vault still on its first code).
// --window importics the import preview of the calendar file --ics FILE
// against the data folder's records.
// --window passedit the vault's entry editor on the --record'th stored entry
// (0 or none a new one); --window setpass the dialog changing the code.
// --scale PERCENT draws at that many device pixels per 100 layout pixels
// (100 to 400), as on a high-density screen; --size stays in layout pixels.
// --click ID clicks a control of the window (repeatable, in order); pop-ups
// it opens, such as the year/month drop-down (--click iddaycombox), are
// drawn over the window; a click that opens a message box (--click
// btn_PassSave on an empty editor) is drawn with the box over the window.
// A developer's tool for golden images and documentation; not installed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/AppControls.h"
#include "app/GlobalSetting.h"
#include "app/VeskoRiliWnd.h"
#include "app/snapshot/ControlTree.h"
#include "app/snapshot/SnapshotWindows.h"
#include "calendar/CalendarData.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/ScaledWindowSystem.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "records/NoteMgr.h"
#include "ui/host/ThreadTask.h"
#include "ui/resources/CssTable.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: veskorili-snapshot [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
      "                          [--window main|settings|detail|flags|selectday|forecast|city|\n"
      "                                    noteedit|birthdayedit|remind|passedit|setpass]\n"
      "                          [--page pageN] [--show YYYY-MM] [--select YYYY-MM-DD]\n"
      "                          [--flag N] [--record N] [--code DIGITS] [--click ID]...\n"
      "                          [--size WxH] [--scale PERCENT]\n"
      "                          [--backdrop RRGGBB|none] --png FILE [--tree FILE.json]\n"
      "                          [--weather-live FILE] [--weather-forecast FILE]\n"
      "                          [--window importics --ics FILE]\n");
  return 2;
}

bool ParseArgs(int argc, char** argv, SnapshotRequest* r, std::string* now) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    int a = 0, b = 0, c = 0;
    if (arg == "--now") {
      *now = value;
    } else if (arg == "--window") {
      r->window = value;
    } else if (arg == "--page") {
      r->page = value;
    } else if (arg == "--show" && std::sscanf(value.c_str(), "%d-%d", &a, &b) == 2) {
      r->showYear = a;
      r->showMonth = b;
    } else if (arg == "--select" && std::sscanf(value.c_str(), "%d-%d-%d", &a, &b, &c) == 3) {
      r->selectYear = a;
      r->selectMonth = b;
      r->selectDay = c;
    } else if (arg == "--size" && std::sscanf(value.c_str(), "%dx%d", &a, &b) == 2 && a > 0 &&
               b > 0 && a <= 8192 && b <= 8192) {
      r->width = a;
      r->height = b;
    } else if (arg == "--backdrop") {
      // "none" keeps the alpha channel; otherwise a colour RRGGBB.
      r->backdrop = value == "none" ? -1 : std::strtoll(value.c_str(), nullptr, 16);
    } else if (arg == "--flag" && std::sscanf(value.c_str(), "%d", &a) == 1 && a >= 1 && a <= 3) {
      r->flag = a;
    } else if (arg == "--record" && std::sscanf(value.c_str(), "%d", &a) == 1 && a >= 0) {
      r->record = a;
    } else if (arg == "--click") {
      r->clicks.push_back(value);
    } else if (arg == "--code") {
      // Typed on the vault's keypad: its keys clicked in turn.
      r->code = value;
      for (char digit : value) {
        if (digit < '0' || digit > '9') return false;
        r->clicks.push_back(std::string("idpasskey_") + digit);
      }
    } else if (arg == "--scale" && std::sscanf(value.c_str(), "%d", &a) == 1 && a >= 100 &&
               a <= 400) {
      r->scale = a;
    } else if (arg == "--png") {
      r->png = value;
    } else if (arg == "--tree") {
      r->tree = value;
    } else if (arg == "--weather-live") {
      r->weatherLive = value;
    } else if (arg == "--weather-forecast") {
      r->weatherForecast = value;
    } else if (arg == "--ics") {
      r->ics = value;
    } else {
      return false;
    }
  }
  return !r->png.empty();
}

bool ParseNow(const std::string& text, TimeRecord* now) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  if (y < 1900 || y > 2100 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
    return false;
  *now = MakeTimeRecord(y, mo, d, h, mi, s);
  return true;
}

}  // namespace
}  // namespace vr

int main(int argc, char** argv) {
  vr::SnapshotRequest request;
  std::string nowText;
  if (!vr::ParseArgs(argc, argv, &request, &nowText)) return vr::Usage();
  vr::TimeRecord now = vr::SystemClock().Now();
  if (!nowText.empty() && !vr::ParseNow(nowText, &now)) {
    std::fprintf(stderr, "veskorili-snapshot: --now wants \"YYYY-MM-DD HH:MM:SS\"\n");
    return 2;
  }
  vr::ManualClock clock(now);

  vr::GetGlobalSetting().Load(vr::DataFolder());
  (void)vr::LoadCalendarData(vr::ProgramFolder(), vr::DataFolder());
  (void)vr::GlobalNoteMgr().Load();
  vr::RegisterAppControls();
  vr::ResLoaderMgr loader(vr::EmbeddedPack());
  vr::SetResLoader(&loader);
  const std::vector<uint8_t> css = loader.GetData("cssData.json");
  vr::CssTable::Instance().Load(std::string(css.begin(), css.end()));

  int status = 0;
  {
    // The virtual screen keeps its 1280 x 800 layout pixels at every scale,
    // so pop-ups open where they do at 100 %.
    const vr::DisplayScale scale(request.scale);
    vr::HeadlessOptions screenOptions;
    const vr::WinRect screenArea{0, 0, scale.Length(1280), scale.Length(800)};
    screenOptions.monitors = {{screenArea, screenArea, true}};
    auto device = std::make_unique<vr::HeadlessWindowSystem>(screenOptions);
    vr::HeadlessWindowSystem& screen = *device;
    vr::ScaledWindowSystem windows(std::move(device), scale);
    vr::SnapshotScreen system(screen, windows);
    vr::TaskWindow tasks(windows.Loop());
    std::string error;
    if (!vr::RenderSnapshot(system, clock, request, &error)) {
      std::fprintf(stderr, "veskorili-snapshot: %s\n", error.c_str());
      status = 1;
    }
  }
  vr::GlobalNoteMgr().Close();
  vr::SetResLoader(nullptr);
  return status;
}

// fontconfig's internal pattern cache is never freed; see tests/ui.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
