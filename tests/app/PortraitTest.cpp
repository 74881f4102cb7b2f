// The account portrait in the top bar: the state table, the desktop user
// shown by our account library, the avatar and the relayout of the bar.
#include <gtest/gtest.h>

#include "PictureFiles.h"
#include "app/AppControls.h"
#include "app/GlobalSetting.h"
#include "app/UIPortrait.h"
#include "app/VeskoRiliWnd.h"
#include "net/LocalUser.h"
#include "net/NetSettings.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "ui/host/ThreadTask.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

// One row of the portrait's state table. The state code and nickname go in; the expected label and
// logged-in flag come out. name only labels the generated test.
struct StateCase {
  std::string name;
  int32_t state;
  std::string nickname;
  std::string text;
  bool loggedIn;
};

class PortraitState : public ::testing::TestWithParam<StateCase> {};

TEST_P(PortraitState, State_TextForState_FollowsTheTable) {
  const StateCase& c = GetParam();
  EXPECT_EQ(UIPortrait::TextForState(c.state, c.nickname), c.text);
  EXPECT_EQ(UIPortrait::IsLoggedInState(c.state), c.loggedIn);
}

// Per these rows, only state 3 counts as logged in and shows the nickname, with WeChat used when
// the nickname is empty. States 0 and 4 show the login label, while 1, 2 and the unlisted -1 show
// the in-progress label.
INSTANTIATE_TEST_SUITE_P(Table, PortraitState,
                         ::testing::Values(StateCase{"out_0", 0, "x", "登录", false},
                                           StateCase{"failed_4", 4, "x", "登录", false},
                                           StateCase{"in_3", 3, "张三", "张三", true},
                                           StateCase{"in_3_no_name", 3, "", "WeChat", true},
                                           StateCase{"busy_1", 1, "x", "登录中", false},
                                           StateCase{"busy_2", 2, "x", "登录中", false},
                                           StateCase{"odd_minus1", -1, "x", "登录中", false}),
                         test::ByName());

// Builds the whole main window on the headless system, over an empty settings folder and default
// network settings, then finds the window's portrait control.
class PortraitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Control registration and the embedded resource loader are installed globally before the
    // window is built. TearDown clears the loader and network settings again.
    RegisterAppControls();
    SetResLoader(&loader_);
    SetNetSettings(NetSettings{});
    GetGlobalSetting().Load(data_.Path());
    window_.reset(new VeskoRiliWnd(sys_, clock_));
    ASSERT_TRUE(window_->Create());
    // Lets the window's pending creation work run, so the portrait exists and is laid out before
    // the test looks it up.
    sys_.RunUntilIdle();
    portrait_ = window_->Portrait();
    ASSERT_NE(portrait_, nullptr);
  }
  // Shuts down the global user manager, which a test may have given the window as its delegate,
  // before the window is closed and dropped. The globals are then reset so the next test starts
  // clean.
  void TearDown() override {
    GetIVeskoUserMgr()->ShutdownUserMgr();
    if (window_) window_->CloseHost();
    window_.reset();
    SetResLoader(nullptr);
    SetNetSettings(NetSettings{});
  }

  test::TempFolder data_;
  ResLoaderMgr loader_{EmbeddedPack()};
  HeadlessWindowSystem sys_;
  // Built from sys_'s loop, so it must be declared after sys_; reverse destruction order then
  // removes it before the system.
  TaskWindow tasks_{sys_.Loop()};
  ManualClock clock_{MakeTimeRecord(2025, 1, 28, 9, 30, 0)};
  UIRefPtr<VeskoRiliWnd> window_;
  UIPortrait* portrait_ = nullptr;
};

// With no account service running, setting the delegate makes the library report the desktop user.
// The expected values come from reading that same user directly.
TEST_F(PortraitWindow, NoAccountService_SetDelegate_ShowsDesktopUserAndKeepsRowRightAligned) {
  EXPECT_EQ(portrait_->Text(), "登录");  // before the library speaks
  GetIVeskoUserMgr()->SetDelegate(window_.get());
  const LocalUser user = ReadLocalUser(SystemUserSource());
  EXPECT_EQ(portrait_->Text(), user.name);
  EXPECT_TRUE(portrait_->LoggedIn());
  // An avatar is shown exactly when the desktop user has an avatar path.
  EXPECT_EQ(portrait_->HasAvatar(), !user.avatarPath.empty());
  // Wider than the bare avatar now, and still left of the lock button, with
  // the menu button at the row's right end.
  EXPECT_GT(portrait_->Width(), UIPortrait::kAvatarSide);
  EXPECT_LE(portrait_->Rect().right, window_->FindById("idmain_lock")->Rect().left);
  // The menu button's right edge stays at the same place while the portrait grows.
  EXPECT_EQ(window_->FindById("idmenu")->Rect().right, 230);
}

TEST_F(PortraitWindow, StateChanges_OnUserStateChanged_TextWidthAndFlagFollow) {
  // States are pushed straight through the window's handler, so label, width and flag are checked
  // without a real account service.
  window_->OnUserStateChanged(1);
  EXPECT_EQ(portrait_->Text(), "登录中");
  EXPECT_FALSE(portrait_->LoggedIn());
  const int busyWidth = portrait_->Width();
  window_->OnUserStateChanged(0);
  EXPECT_EQ(portrait_->Text(), "登录");
  EXPECT_LT(portrait_->Width(), busyWidth);  // two characters instead of three
}

TEST_F(PortraitWindow, PictureFileOrNone_SetAvatarFile_ShowsItOrNothing) {
  const std::string png = data_.File("face.png");
  ASSERT_TRUE(test::WritePng(png, 48, 48, [](int, int) { return 0x3366cc; }));
  portrait_->SetAvatarFile(png);
  EXPECT_TRUE(portrait_->HasAvatar());
  portrait_->SetAvatarFile(data_.File("missing.png"));
  EXPECT_FALSE(portrait_->HasAvatar());
  portrait_->SetAvatarFile(data_.Write("not-a-picture.png", "hello"));
  EXPECT_FALSE(portrait_->HasAvatar());
}

TEST_F(PortraitWindow, Keys_GetConfigValue_AnswersUserCenterAndTokenUrl) {
  IVeskoUserMgr* users = GetIVeskoUserMgr();
  // Every handle from GetConfigValue is read through the user manager and then released, so each
  // lookup stays balanced.
  auto value = [&](const std::string& key) {
    VeskoTextHandle h = window_->GetConfigValue(key);
    std::string text = users->GetText(h);
    users->ReleaseText(h);
    return text;
  };
  EXPECT_EQ(value("UserCenterExe"), "VeskoRiliUserCenter.exe");
  EXPECT_EQ(value("TokenUrl"), "");  // no API server configured
  NetSettings net;
  net.api = "https://api.example";
  SetNetSettings(net);
  // The token URL is the configured API base followed by a fixed query. A key the window does not
  // know answers an empty string.
  EXPECT_EQ(value("TokenUrl"), "https://api.example/?ct=api&ac=exchangedtoken");
  EXPECT_EQ(value("Other"), "");
}

}  // namespace
}  // namespace vr
