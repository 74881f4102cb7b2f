#include "app/WidgetRun.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppControls.h"
#include "app/CalDavSync.h"
#include "app/GlobalSetting.h"
#include "app/HolidayOwnDay.h"
#include "app/ReminderAlerts.h"
#include "app/SettingDlg.h"
#include "app/StartupSteps.h"
#include "app/TimeService.h"
#include "app/UiScale.h"
#include "app/UpdatePrompt.h"
#include "app/VeskoRiliWnd.h"
#include "app/theme/PicturePrefetch.h"
#include "app/theme/Theme.h"
#include "calendar/CalendarData.h"
#include "calendar/HolidayRegion.h"
#include "calendar/HolidayTable.h"
#include "net/BackgroundServices.h"
#include "net/Http.h"
#include "net/UpdateCheck.h"
#include "net/VeskoUpdate.h"
#include "pages/RemindDlg.h"
#include "platform/Clock.h"
#include "platform/DispatchLoop.h"
#include "platform/MemoryTrim.h"
#include "platform/NetworkWatch.h"
#include "platform/Paths.h"
#include "platform/QuitSignals.h"
#include "platform/ScaledWindowSystem.h"
#include "platform/SingleInstance.h"
#include "platform/SystemClipboard.h"
#include "platform/WindowSystem.h"
#include "records/NoteMgr.h"
#include "ui/access/AccessBridge.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/host/ThreadTask.h"
#include "ui/render/TextEngine.h"
#include "ui/resources/CssTable.h"
#include "ui/resources/ResLoaderMgr.h"
#include "views/RecordFailure.h"
#include "weather/WeatherMgr.h"

namespace vr {
namespace {

// Everything the start-up steps build and the shutdown steps tear down.
struct Widget {
  SingleInstance* instance = nullptr;
  std::unique_ptr<WindowSystem> windows;
  std::unique_ptr<UiScaleFollower> scaleFollower;
  WindowLoop* loop = nullptr;
  std::unique_ptr<QuitSignals> quitSignals;
  std::unique_ptr<TaskWindow> tasks;
  std::unique_ptr<Clipboard> clipboard;
  std::unique_ptr<ResLoaderMgr> resources;
  UIRefPtr<VeskoRiliWnd> window;
  std::unique_ptr<ReminderWindows> reminders;
  // Fonts load on a worker while the display connection opens (waited for at
  // the latest when this goes).
  std::future<void> textEngine;
  std::unique_ptr<ReminderAlerts> alerts;  // the windows, and desktop notifications
  std::unique_ptr<CalDavSync> sync;        // idle until a server is configured
  bool askedPassword = false;              // the sync's password, once per start
  std::unique_ptr<NetworkWatch> network;
  int status = 0;
};

using Step = StartStep<Widget>;
using Stop = StopStep<Widget>;

bool Nothing(Widget&) { return true; }
void NothingToStop(Widget&) {}

// The start-up order. A subsystem that is not there yet keeps its place in
// the list with an empty entry, so the order never has to be re-derived.
// Windows-only steps have no Linux counterpart: the error-mode and DPI steps
// (X11 scales through Xft.dpi, read by the window layer), COM set-up, and the
// message-filter steps (our "show" socket has no integrity levels).
const std::vector<Step>& StartSteps() {
  static const std::vector<Step> steps = {
      {"settings",
       [](Widget& w) {
         const GlobalSetting& setting = GetGlobalSetting();
         GetGlobalSetting().Load(DataFolder());
         // The skin decodes on a worker while the rest starts.
         PrefetchPictureFile(SkinPath(setting.theme, ProgramFolder(), setting.Folder()));
         w.textEngine = std::async(std::launch::async, [] { (void)TextEngine::Instance(); });
         return true;
       }},
      {"http client",
       [](Widget&) {
         InitHttpClient();  // before any thread that makes requests
         return true;
       }},
      {"update library",
       [](Widget&) {
         IVeskoUpdate* update = GetIVeskoUpdate();
         update->Init(DataFolder());
         return !update->MustExit();
       }},
      {"ui task window",
       [](Widget& w) {
         std::unique_ptr<WindowSystem> desktop = OpenWindowSystem(WindowSystemKind::kDesktop);
         if (!desktop) {
           // A widget needs a desktop; the console has its own calendar.
           std::fprintf(
               stderr,
               "veskorili: no desktop (set DISPLAY or WAYLAND_DISPLAY); veskorili-cal is the "
               "calendar "
               "for the console\n");
           w.status = 1;
           return false;
         }
         // Every window of the program goes through the scale, applied here once.
         const DisplayScale scale = ProgramScale(GetGlobalSetting().uiscale, *desktop);
         auto scaled = std::make_unique<ScaledWindowSystem>(std::move(desktop), scale);
         w.scaleFollower = std::make_unique<UiScaleFollower>(*scaled);
         GetGlobalSetting().AddObserver(w.scaleFollower.get());
         scaled->SetDisplayChangedHook(
             [follower = w.scaleFollower.get()] { follower->Reevaluate(); });
         // The monitors' own scales, before the first window opens.
         w.scaleFollower->Reevaluate();
         w.clipboard = OpenSystemClipboard(scaled->Inner());
         w.windows = std::move(scaled);
         w.loop = &w.windows->Loop();
         w.quitSignals = std::make_unique<QuitSignals>(*w.loop);
         w.tasks = std::make_unique<TaskWindow>(*w.loop);
         SetProcessClipboard(w.clipboard.get());
         return true;
       }},
      {"control classes and creation hook",
       [](Widget&) {
         RegisterAppControls();
         return true;
       }},
      {"resource pack and style sheet",
       [](Widget& w) {
         // An empty pack leaves the loader empty; start-up goes on.
         w.resources = std::make_unique<ResLoaderMgr>(EmbeddedPack());
         SetResLoader(w.resources.get());
         std::vector<uint8_t> css = w.resources->GetData("cssData.json");
         CssTable::Instance().Load(std::string(css.begin(), css.end()));
         return true;
       }},
      {"weather thread",
       [](Widget& w) {
         // The city from the settings; requests are made only on its thread.
         // Offline it backs off, and tries again as soon as the network is back.
         w.network = std::make_unique<NetworkWatch>(*w.loop);
         SetProcessNetworkWatch(w.network.get());
         w.network->Subscribe([] { WeatherMgr::Instance().NotifyNetworkBack(); });
         WeatherMgr::Instance().Start();
         return true;
       }},
      {"calendar data",
       [](Widget&) {
         // Missing or broken files only leave marks and almanac texts empty.
         LoadCalendarData(ProgramFolder(), DataFolder());
         return true;
       }},
      {"browser engine", Nothing},
      {"background services",
       [](Widget&) {
         // Only the services whose hosts net.ini names start. The holiday
         // updater gets the holidays' own days for the years it may fetch;
         // the chosen region's schedule is kept current beside it.
         const TimeRecord now = SystemClock().Now();
         const HolidayRegion region = CurrentHolidayRegion();
         StartServices(HolidayOwnDayTable(now.year, 3),
                       region == HolidayRegion::kMainland ? "" : HolidayRegionCode(region));
         return true;
       }},
      {"records and today's reminders",
       [](Widget&) {
         // An unreadable file leaves the records in memory only and a damaged
         // one is kept aside (NoteMgr::LastLoad says which); neither stops
         // start-up.
         NoteMgr& records = GlobalNoteMgr();
         records.Load();
         records.RebuildToday();
         GlobalTimeService().SetSecondHook(
             [](const TimeRecord& now) { GlobalNoteMgr().CheckDue(now); });
         GlobalTimeService().SetNewDayHook([](const TimeRecord& now) {
           // A schedule the updater merged during the day is read now.
           (void)LoadHolidays(ProgramFolder(), DataFolder());
           GlobalNoteMgr().RebuildToday(now);
         });
         return true;
       }},
      {"time service",
       [](Widget& w) {
         GlobalTimeService().Start(*w.loop);
         return true;
       }},
      {"main window",
       [](Widget& w) {
         // Before the window shows, so screen readers hear it open.
         (void)StartAccessBridge();
         static const SystemClock clock;
         w.window = UIRefPtr<VeskoRiliWnd>(new VeskoRiliWnd(*w.windows, clock));
         if (!w.window->CreateAndShow()) {
           std::fprintf(stderr, "veskorili: the window could not be created\n");
           w.status = 1;
           return false;
         }
         w.instance->ListenForShow(*w.loop, [&w] { w.window->ShowFromOutside(); });
         // `veskorili --import-ics` wrote to the records file: show what it added.
         w.instance->SetOnRecordsChanged([] { (void)GlobalNoteMgr().TakeInExternalAdditions(); });
         // The update library reports over the window; then it and the
         // account library are given the window.
         InstallUpdatePrompt([&w]() -> UIWindowImp* { return w.window.get(); });
         StartUpdateCheck(w.window->Handle());
         GetIVeskoUserMgr()->SetDelegate(w.window.get());
         // What start-up parsed and decoded is freed by the time the window
         // shows, and the font and program pages start-up read are no longer
         // needed: both go back to the system, for a program that stays
         // resident all day. Later, whenever use (pages, dialogs, other
         // months) has grown the resident set past where it settled after
         // the last trim, it is trimmed again: a check every 30 s, a read of
         // /proc/self/statm. The level is taken 3 s after a trim, once the
         // clock's few pages are back, so a trim does not call the next.
         auto settled = std::make_shared<size_t>(0);
         auto once = [&w](std::chrono::seconds delay, std::function<void()> fn) {
           auto id = std::make_shared<EventLoop::TimerId>();
           *id = w.loop->AddTimer(delay, [&w, id, fn] {
             w.loop->KillTimer(*id);
             fn();
           });
         };
         auto trimAndSettle = [once, settled] {
           TrimMemory();
           *settled = 0;
           once(std::chrono::seconds(3), [settled] { *settled = ResidentBytes(); });
         };
         once(std::chrono::seconds(1), trimAndSettle);
         (void)w.loop->AddTimer(std::chrono::seconds(30), [settled, trimAndSettle] {
           constexpr size_t kGrowth = 2u << 20;
           if (*settled != 0 && ResidentBytes() > *settled + kGrowth) trimAndSettle();
         });
         // Due reminders pop up from here on.
         w.reminders = std::make_unique<ReminderWindows>(*w.windows, w.window.get());
         w.alerts = std::make_unique<ReminderAlerts>(*w.reminders);
         GlobalNoteMgr().SetReminderPresenter(w.alerts.get());
         // A damaged records file was set aside at load, or none could be
         // opened: say so once the loop runs, so the user never takes the
         // empty lists for lost records.
         const std::string damaged = DamagedDatabaseText(GlobalNoteMgr().LastLoad());
         if (!damaged.empty()) {
           (void)w.loop->PostTask([&w, damaged] {
             if (w.window) MsgBoxWarn(w.window.get(), damaged, "确定");
           });
         }
         // Settings that can only live in memory (or a settings file that had
         // to be moved aside) are told once, the same way.
         GetGlobalSetting().SetTroubleReporter([&w](const std::string& text) {
           (void)w.loop->PostTask([&w, text] {
             if (w.window) MsgBoxWarn(w.window.get(), text, "确定");
           });
         });
         return true;
       }},
      {"calendar sync",
       [](Widget& w) {
         w.sync = std::make_unique<CalDavSync>(*w.loop, GlobalNoteMgr(), DataFolder());
         SetGlobalCalDavSync(w.sync.get());
         // The top bar says so while a sync runs, and a moment longer, so
         // that a quick one is seen too.
         auto hideTimer = std::make_shared<std::optional<EventLoop::TimerId>>();
         (void)w.sync->AddStatusListener([&w, hideTimer](const CalDavSync::Status& status) {
           UIControl* label = w.window ? w.window->FindById("idsync") : nullptr;
           if (!label) return;
           if (*hideTimer) w.loop->KillTimer(**hideTimer);
           hideTimer->reset();
           if (!status.running && status.needsPassword &&
               status.keyring == CalDavSync::Status::Keyring::kMissing && !w.askedPassword) {
             // Nowhere to keep a password: it is asked for once each start.
             w.askedPassword = true;
             ShowSettingDlg(w.window.get());
             if (SettingDlg* dlg = SettingDlg::Current()) dlg->ShowSyncPage();
           }
           if (status.running) {
             label->SetVisible(true, true);
           } else {
             *hideTimer = w.loop->AddTimer(std::chrono::seconds(2), [&w, hideTimer] {
               if (*hideTimer) w.loop->KillTimer(**hideTimer);
               hideTimer->reset();
               if (UIControl* l = w.window ? w.window->FindById("idsync") : nullptr)
                 l->SetVisible(false, true);
             });
           }
         });
         w.instance->SetOnSync([&w] {
           if (w.sync) w.sync->SyncNow();
         });
         return true;
       }},
  };
  return steps;
}

// The shutdown order, run after the loop ends. Each entry names the start
// step it undoes; after a failed start-up the entries of the steps that ran
// run latest first instead.
const std::vector<Stop>& StopSteps() {
  static const std::vector<Stop> steps = {
      {"calendar sync",
       [](Widget& w) {
         w.instance->SetOnSync(nullptr);
         SetGlobalCalDavSync(nullptr);
         if (w.sync) w.sync->Stop();
         w.sync.reset();
       }},
      {"time service", [](Widget&) { GlobalTimeService().Stop(); }},
      {"records and today's reminders",
       [](Widget&) {
         GlobalTimeService().SetSecondHook(nullptr);
         GlobalTimeService().SetNewDayHook(nullptr);
         GlobalNoteMgr().Close();
       }},
      {"weather thread",
       [](Widget& w) {
         SetProcessNetworkWatch(nullptr);
         w.network.reset();
         WeatherMgr::Instance().Stop();
       }},
      {"background services", [](Widget&) { StopServices(); }},
      {"browser engine", NothingToStop},
      {"main window",
       [](Widget& w) {
         w.instance->StopListening();
         RemoveUpdatePrompt();
         GetIVeskoUpdate()->Shutdown();
         GetIVeskoUserMgr()->ShutdownUserMgr();
         GlobalNoteMgr().SetReminderPresenter(nullptr);
         GetGlobalSetting().SetTroubleReporter(nullptr);
         w.alerts.reset();
         w.reminders.reset();
         CloseSettingDlg();
         if (w.window) w.window->CloseHost();
         w.window.reset();
         StopAccessBridge();
       }},
      {"resource pack and style sheet",
       [](Widget& w) {
         SetResLoader(nullptr);
         w.resources.reset();
       }},
      {"ui task window",
       [](Widget& w) {
         SetProcessClipboard(nullptr);
         w.clipboard.reset();
         w.tasks.reset();
         w.quitSignals.reset();
       }},
  };
  return steps;
}

}  // namespace

int RunWidget(SingleInstance& instance) {
  Widget widget;
  widget.instance = &instance;
  if (!RunStartSteps(StartSteps(), StopSteps(), widget)) return widget.status;
  widget.loop->Run();
  RunStopSteps(StopSteps(), widget);
  return 0;
}

}  // namespace vr
