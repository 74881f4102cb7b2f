// The 同步 tab against a real Radicale with two calendars of the user's: the
// chooser lists them (found off the UI thread), the one picked is stored and
// synced with, and "新建日历" makes one more and picks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "DavServer.h"
#include "SyncMachine.h"
#include "app/CalDavSync.h"
#include "app/GlobalSetting.h"
#include "app/SettingDlg.h"
#include "app/theme/ThemeControls.h"
#include "net/Http.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "sync/CalDavClient.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/WaitUntil.h"
#include "ui/controls/UIComboBox.h"
#include "ui/host/ThreadTask.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

using test::DavServer;

constexpr char kNote[] = "11111111-2222-4333-8444-00000000c001";

class SyncSettingsTest : public ::testing::Test {
 protected:
  SyncSettingsTest() : loader_(EmbeddedPack()) {
    RegisterThemeControls();
    SetResLoader(&loader_);
  }
  ~SyncSettingsTest() override {
    CloseSettingDlg();
    if (owner_) owner_->CloseHost();
    owner_.reset();
    SetResLoader(nullptr);
  }

  // Runs the UI loop until `done` holds (the worker answers meanwhile).
  template <class Done>
  bool PumpUntil(Done done) {
    return test::WaitUntil(
        done,
        [this] {
          if (!sys_.RunUntilIdle()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        std::chrono::seconds(90));
  }
  UIComboBox* Chooser() {
    SettingDlg* dlg = SettingDlg::Current();
    return dlg ? dynamic_cast<UIComboBox*>(dlg->FindById("caldav_calendar")) : nullptr;
  }
  int Row(const std::string& text) {
    const auto& items = Chooser()->Items();
    auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
  }

  HeadlessWindowSystem sys_;
  TaskWindow tasks_{sys_.Loop()};
  ResLoaderMgr loader_;
  UIRefPtr<UIHostWnd> owner_;
};

TEST_F(SyncSettingsTest, TwoCalendars_Listed_PickedOneStoredAndUsed_NewOneMadeAndPicked) {
  InitHttpLibrary();
  std::unique_ptr<DavServer> server = DavServer::Start(DavServer::Kind::kRadicale);
  if (!server) GTEST_SKIP() << "radicale is not installed";
  // The user's own two calendars, made by another client.
  std::string work, home;
  {
    CalDavClient other({server->RootUrl(), DavServer::kUser, DavServer::kPassword});
    std::vector<DavCalendar> none;
    std::string calendarHome;
    ASSERT_EQ(other.Discover(none, calendarHome), DavError::kNone);
    ASSERT_EQ(other.MakeCalendar(calendarHome, "work", "工作", work), DavError::kNone);
    ASSERT_EQ(other.MakeCalendar(calendarHome, "home", "家", home), DavError::kNone);
  }

  // No Secret Service is asked: the password comes from its command.
  test::EnvGuard bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  test::SyncMachine machine;
  std::ofstream(machine.path + "/cfg.ini")
      << "[VeskoRiLi]\ncaldavurl=" << server->RootUrl() << "\ncaldavuser=" << DavServer::kUser
      << "\ncaldavpasscmd=printf '%s' '" << DavServer::kPassword << "'\n";
  GetGlobalSetting().Load(machine.path);
  CalDavSync sync(sys_.Loop(), *machine.mgr, machine.path, nullptr);
  SetGlobalCalDavSync(&sync);

  owner_.reset(new UIHostWnd(sys_, ""));
  WindowParams params;
  params.bounds = WinRect{600, 100, 600 + 647, 100 + 552};
  ASSERT_TRUE(owner_->CreateNative(params));
  ShowSettingDlg(owner_.get());
  sys_.RunUntilIdle();
  ASSERT_NE(SettingDlg::Current(), nullptr);
  SettingDlg::Current()->ShowSyncPage();
  ASSERT_NE(Chooser(), nullptr);

  // The first sync (which makes its own calendar), then the list: the
  // user's two, the one in use (chosen), and the choice to make one.
  ASSERT_TRUE(PumpUntil([&] { return Chooser()->Items().size() == 4; }))
      << Chooser()->Text() << " / " << sync.CurrentStatus().lastResult;
  EXPECT_GE(Row("工作"), 0);
  EXPECT_GE(Row("家"), 0);
  EXPECT_EQ(Row("新建日历"), 3);
  EXPECT_EQ(Chooser()->GetCurSel(), Row("Vesko日历"));

  Chooser()->OnItemClicked(Row("工作"));
  EXPECT_EQ(GetGlobalSetting().ReadString("caldavcalendar", ""), work);
  EXPECT_EQ(GetGlobalSetting().ReadString("caldavurl", ""), server->RootUrl());
  // The next sync writes to the calendar picked.
  ASSERT_TRUE(machine.mgr->AddNote(test::MakeNote(kNote, "写到工作日历")));
  sync.SyncNow();
  ASSERT_TRUE(PumpUntil([&] { return !sync.CurrentStatus().running; }));
  ASSERT_TRUE(sync.CurrentStatus().lastOk) << sync.CurrentStatus().lastResult;
  std::optional<test::CurlAnswer> there = test::Curl("GET", work + kNote + ".ics");
  ASSERT_TRUE(there);
  EXPECT_EQ(there->status, 200);
  EXPECT_NE(there->body.find("写到工作日历"), std::string::npos);

  // "新建日历": one more calendar on the server, stored as the choice.
  Chooser()->OnItemClicked(Row("新建日历"));
  ASSERT_TRUE(PumpUntil([&] { return Chooser()->Items().size() == 5; }));
  const std::string made = GetGlobalSetting().ReadString("caldavcalendar", "");
  EXPECT_NE(made, work);
  EXPECT_NE(made.find("/veskorili-"), std::string::npos) << made;
  EXPECT_EQ(Chooser()->GetCurSel() >= 0 ? Chooser()->Items()[Chooser()->GetCurSel()] : "",
            Chooser()->Text());
  EXPECT_NE(Chooser()->Text().find("Vesko日历"), std::string::npos) << Chooser()->Text();
  std::optional<test::CurlAnswer> listing = test::Curl("PROPFIND", made, {}, "Depth: 0");
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->status, 207);

  CloseSettingDlg();
  sync.Stop();
  SetGlobalCalDavSync(nullptr);
}

}  // namespace
}  // namespace vr
