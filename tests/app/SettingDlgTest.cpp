// The settings dialog on the headless window system, with its settings and
// the user's picture in a temporary data folder and the autostart entry in a
// temporary configuration folder.
#include "app/SettingDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/UiScale.h"
#include "app/theme/Theme.h"
#include "app/theme/ThemeControls.h"
#include "app/theme/UIThemeButton.h"
#include "platform/Ini.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "tests/app/PictureFiles.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIRadioBox.h"
#include "ui/controls/UISlider.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/render/UIRenderText.h"
#include "ui/resources/ResLoaderMgr.h"

namespace vr {
namespace {

using test::EnvGuard;
using test::ReadFileText;
using test::TempFolder;

// Records the keys the settings store notifies.
class KeyLog : public GlobalSettingDel {
 public:
  // Appends in notification order and keeps duplicates, so tests can compare the exact sequence.
  void OnSettingChanged(const std::string& key) override { keys.push_back(key); }
  std::vector<std::string> keys;
};

// The owner's default frame is 647 by 552 at (600, 100), which leaves room for the 440-wide dialog
// on its left.
constexpr WinRect kOwnerBounds{600, 100, 600 + 647, 100 + 552};
// The dialog's window title, which DialogWindows matches exactly.
constexpr const char* kDialogTitle = "Vesko日历 设置";

// Each test gets fresh data and configuration folders, with XDG_CONFIG_HOME pointed at the latter
// so the autostart entry lands there. The EnvGuard restores the variable when the fixture is
// destroyed.
class SettingDlgTest : public ::testing::Test {
 protected:
  // config_ reads configHome_'s path, so configHome_ must be declared before config_, as it is.
  SettingDlgTest()
      : config_("XDG_CONFIG_HOME", configHome_.Path().c_str()), loader_(EmbeddedPack()) {
    RegisterThemeControls();
    SetResLoader(&loader_);
  }
  ~SettingDlgTest() override {
    // The idle hook is cleared first so it no longer runs while the dialog and owner close. The
    // global loader is reset last.
    sys_.SetIdleHook(nullptr);
    CloseSettingDlg();
    if (owner_) owner_->CloseHost();
    owner_.reset();
    SetResLoader(nullptr);
  }

  std::string Cfg() const { return data_.File("cfg.ini"); }
  std::string UserPicture() const { return data_.File("usertheme.png"); }
  void WriteCfg(const std::string& lines) { data_.Write("cfg.ini", "[VeskoRiLi]\n" + lines); }
  // -999 stands for an absent key, so a stored value can be told apart from no value at all.
  int CfgInt(const std::string& key) { return ReadIniInt(Cfg(), "VeskoRiLi", key, -999); }
  std::string CfgText(const std::string& key) {
    // "<absent>" plays the same role for text keys.
    return ReadIniString(Cfg(), "VeskoRiLi", key, "<absent>");
  }

  // Loads the settings from the data folder, makes the owner and opens the
  // dialog beside it.
  SettingDlg* Open(WinRect ownerBounds = kOwnerBounds) {
    GetGlobalSetting().Load(data_.Path());
    // The observer is added after loading, so only changes made later by the dialog are logged.
    GetGlobalSetting().AddObserver(&log_);
    owner_.reset(new UIHostWnd(sys_, ""));
    WindowParams params;
    params.bounds = ownerBounds;
    EXPECT_TRUE(owner_->CreateNative(params));
    owner_->ShowHost(true);
    // Runs the loop until the owner is shown and has its bounds, before the dialog is placed
    // beside it.
    sys_.RunUntilIdle();
    ShowSettingDlg(owner_.get());
    sys_.RunUntilIdle();
    // Null when the dialog did not open.
    return SettingDlg::Current();
  }

  // Finds a control by id in the current dialog and casts it to T. If the dialog is gone, the id
  // is unknown or the type does not match, it records a failure naming the id and returns null.
  template <typename T = UIControl>
  T* Get(const std::string& id) {
    SettingDlg* dlg = SettingDlg::Current();
    auto* control = dlg ? dynamic_cast<T*>(dlg->FindById(id)) : nullptr;
    EXPECT_NE(control, nullptr) << id;
    return control;
  }

  // The screen point at (dx, dy) inside control `id`; its centre by default.
  WinPoint At(const std::string& id, int dx = -1, int dy = -1) {
    UIControl* c = Get(id);
    UIRect r;
    c->WindowRect(&r);
    const WinRect b = SettingDlg::Current()->Native()->Bounds();
    return WinPoint{b.left + r.left + (dx < 0 ? r.Width() / 2 : dx),
                    b.top + r.top + (dy < 0 ? r.Height() / 2 : dy)};
  }
  void Click(const std::string& id) {
    sys_.Click(At(id));
    sys_.RunUntilIdle();
  }
  // btn_setnormal shows page2, where the colour, blur, autohide, notify and autorun options and
  // the theme buttons are reached.
  void ShowFunctionPage() { Click("btn_setnormal"); }

  // Windows on the screen titled as the settings dialog.
  int DialogWindows() {
    int n = 0;
    // Counts over the whole stacking order, so a leftover or duplicate dialog shows up as a count
    // other than one.
    for (uint64_t id : sys_.StackingOrder())
      if (sys_.Find(id)->Title() == kDialogTitle) ++n;
    return n;
  }

  TempFolder data_;
  TempFolder configHome_;
  EnvGuard config_;
  HeadlessWindowSystem sys_;
  ResLoaderMgr loader_;
  UIRefPtr<UIHostWnd> owner_;
  KeyLog log_;
};

// --- Opening --------------------------------------------------------------------------------

struct OpenCase {
  const char* name;
  const char* cfg;
  // Pairs of control id and whether that radio or check box should be checked.
  std::vector<std::pair<const char*, bool>> checked;
  // Each slider shows 100 minus the stored opacity after clamping it to 0..100. So backalpha=30
  // shows 70, backalpha=250 clamps to 100 and shows 0, and backimgalpha=-20 clamps to 0 and shows
  // 100.
  int alphaSlider;
  int imageSlider;
  const char* selectedTheme;  // "" for none
};

class SettingDlgOpen : public SettingDlgTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SettingDlgOpen, Settings_Open_EveryControlSetFromThem) {
  const OpenCase& c = GetParam();
  // An empty cfg means no settings file is written at all.
  if (*c.cfg) WriteCfg(c.cfg);
  ASSERT_NE(Open(), nullptr);
  for (const auto& [id, checked] : c.checked)
    EXPECT_EQ(Get<UICheckBox>(id)->IsChecked(), checked) << c.name << " " << id;
  EXPECT_EQ(Get<UISlider>("idalpaslider")->Value(), c.alphaSlider) << c.name;
  EXPECT_EQ(Get<UISlider>("idimgslider")->Value(), c.imageSlider) << c.name;
  // Checks every button from theme0 to theme6, so exactly the expected one, or none, is selected.
  for (int i = 0; i <= 6; ++i) {
    const std::string id = "theme" + std::to_string(i);
    EXPECT_EQ(Get(id)->IsSelected(), id == c.selectedTheme) << c.name << " " << id;
  }
  // theme6 is the user-picture slot. It is shown, with the add button hidden, only when it is the
  // stored theme.
  const bool user = std::string(c.selectedTheme) == "theme6";
  EXPECT_EQ(Get("theme6")->IsVisibleSelf(), user) << c.name;
  EXPECT_EQ(Get("addtheme")->IsVisibleSelf(), !user) << c.name;
  // Whatever is stored, the dialog opens on page1 with its tab marked.
  EXPECT_TRUE(Get("page1")->IsVisibleSelf());
  EXPECT_FALSE(Get("page2")->IsVisibleSelf());
  EXPECT_TRUE(Get("btn_setrili")->IsSelected());
  EXPECT_FALSE(Get("btn_setnormal")->IsSelected());
}

// The defaults: the first radio of each pair is checked, and every check box is on except autorun,
// which comes from the autostart entry rather than the file.
const std::vector<std::pair<const char*, bool>> kFirstRadiosChecked = {
    {"first_radio_1", true},  {"first_radio_2", false}, {"week_radio_1", true},
    {"week_radio_2", false},  {"lunar_radio_1", true},  {"lunar_radio_2", false},
    {"clr_radio_1", true},    {"clr_radio_2", false},   {"wkclr_radio_1", true},
    {"wkclr_radio_2", false}, {"jieclr_radio_1", true}, {"jieclr_radio_2", false},
    {"gaos_radio_1", true},   {"gaos_radio_2", false},  {"chAutoHide", true},
    {"chShowLine", true},     {"chAutoRun", false},     {"chNotify", true}};
// Every option flipped: the second radio of each pair is checked and the three file-backed check
// boxes are off.
const std::vector<std::pair<const char*, bool>> kSecondRadiosChecked = {
    {"first_radio_1", false}, {"first_radio_2", true},   {"week_radio_1", false},
    {"week_radio_2", true},   {"lunar_radio_1", false},  {"lunar_radio_2", true},
    {"clr_radio_1", false},   {"clr_radio_2", true},     {"wkclr_radio_1", false},
    {"wkclr_radio_2", true},  {"jieclr_radio_1", false}, {"jieclr_radio_2", true},
    {"gaos_radio_1", false},  {"gaos_radio_2", true},    {"chAutoHide", false},
    {"chShowLine", false},    {"chAutoRun", false},      {"chNotify", false}};

// Theme names must match exactly, so an unknown name or different letter case selects no theme
// button and theme6 stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingDlgOpen,
    ::testing::Values(
        OpenCase{"no file", "", kFirstRadiosChecked, 99, 60, "theme0"},
        OpenCase{"every option flipped",
                 "themeclr=0\nblur=0\nengweek=1\nshowlunar=0\nfirstdayofweek=0\nbackalpha=30\n"
                 "backimgalpha=75\ntheme=theme3\nautohide=0\nshowline=0\nweekred=1\njiered=1\n"
                 "notify=0\n",
                 kSecondRadiosChecked, 70, 25, "theme3"},
        OpenCase{"user picture theme", "theme=theme6\n", kFirstRadiosChecked, 99, 60, "theme6"},
        OpenCase{"foreign theme name", "theme=theme7\n", kFirstRadiosChecked, 99, 60, ""},
        OpenCase{"theme name in another case", "theme=Theme1\n", kFirstRadiosChecked, 99, 60, ""},
        OpenCase{"opacities out of range", "backalpha=250\nbackimgalpha=-20\n", kFirstRadiosChecked,
                 0, 100, "theme0"},
        OpenCase{"negative bar opacity", "backalpha=-40\nbackimgalpha=150\n", kFirstRadiosChecked,
                 100, 0, "theme0"}),
    [](const auto& info) {
      std::string name;
      // Non-alphanumeric characters become underscores for gtest, so "no file" becomes no_file.
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
      return name;
    });

TEST_F(SettingDlgTest, FirstDayOfWeekNeitherOneNorZero_Open_NoRadioOfThePairChecked) {
  // Any value other than 0 or 1 leaves both radios of the pair unchecked rather than falling back
  // to a default.
  WriteCfg("firstdayofweek=5\n");
  ASSERT_NE(Open(), nullptr);
  EXPECT_FALSE(Get<UICheckBox>("first_radio_1")->IsChecked());
  EXPECT_FALSE(Get<UICheckBox>("first_radio_2")->IsChecked());
}

// 界面缩放 shows the stored choice and stores the one picked (0 for 自动);
// a value the list does not offer selects no row.
TEST_F(SettingDlgTest, UiScaleRows_Pick_StoresThePercentage) {
  WriteCfg("uiscale=150\n");
  ASSERT_NE(Open(), nullptr);
  auto* combo = Get<UIComboBox>("uiscale_combo");
  // 150 is the list's row 3. Row 5 stores 200 in both file and memory, row 0 stores 0, and 300 has
  // no row.
  EXPECT_EQ(combo->GetCurSel(), 3);
  combo->OnItemClicked(5);
  EXPECT_EQ(CfgInt("uiscale"), 200);
  EXPECT_EQ(GetGlobalSetting().uiscale, 200);
  combo->OnItemClicked(0);
  EXPECT_EQ(CfgInt("uiscale"), 0);
  EXPECT_EQ(UiScaleChoiceIndex(300), -1);
}

TEST_F(SettingDlgTest, AutoStartOn_Open_CheckBoxChecked) {
  ASSERT_TRUE(GetGlobalSetting().SetAutoRun(true));
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(Get<UICheckBox>("chAutoRun")->IsChecked());
}

TEST_F(SettingDlgTest, AnySettings_OpenAndClose_FileLeftUntouched) {
  // Odd values must survive opening and closing as written, neither normalised nor rewritten, and
  // no change is notified.
  WriteCfg("theme=theme7\nbackalpha=0\nbackimgalpha=-20\nfirstdayofweek=5\n");
  const std::string before = ReadFileText(Cfg());
  ASSERT_NE(Open(), nullptr);
  Click("btnclose");
  EXPECT_EQ(ReadFileText(Cfg()), before);
  EXPECT_TRUE(log_.keys.empty());
}

TEST_F(SettingDlgTest, NoFile_OpenAndClose_NoFileWritten) {
  ASSERT_NE(Open(), nullptr);
  // OK with nothing changed must not create the settings file.
  Click("idok");
  EXPECT_FALSE(std::filesystem::exists(Cfg()));
}

// --- Radio groups, check boxes, sliders ---------------------------------------------------------

struct RadioCase {
  const char* prefix;
  const char* key;
  int first;   // stored when the first radio is clicked
  int second;  // stored when the second radio is clicked
  // true when the pair sits on the function page, which must be shown before clicking.
  bool functionPage;
};

class SettingDlgRadio : public SettingDlgTest, public ::testing::WithParamInterface<RadioCase> {};

// Clicking _2 first forces a change away from the default, then _1 changes it back. Each click
// writes the file and notifies the key once.
TEST_P(SettingDlgRadio, ClickSecondThenFirst_StoresWritesAndNotifiesEachTime) {
  const RadioCase& c = GetParam();
  ASSERT_NE(Open(), nullptr);
  if (c.functionPage) ShowFunctionPage();
  const std::string prefix = c.prefix;
  Click(prefix + "_2");
  EXPECT_TRUE(Get<UICheckBox>(prefix + "_2")->IsChecked());
  EXPECT_FALSE(Get<UICheckBox>(prefix + "_1")->IsChecked());
  EXPECT_EQ(CfgInt(c.key), c.second);
  EXPECT_EQ(log_.keys, std::vector<std::string>{c.key});
  Click(prefix + "_1");
  EXPECT_EQ(CfgInt(c.key), c.first);
  EXPECT_EQ(log_.keys, (std::vector<std::string>{c.key, c.key}));
  // The field in memory follows the file.
  GlobalSetting reloaded;
  reloaded.Load(data_.Path());
  const GlobalSetting& live = GetGlobalSetting();
  EXPECT_EQ(live.firstdayofweek, reloaded.firstdayofweek);
  EXPECT_EQ(live.engweek, reloaded.engweek);
  EXPECT_EQ(live.showlunar, reloaded.showlunar);
  EXPECT_EQ(live.themeclr, reloaded.themeclr);
  EXPECT_EQ(live.weekred, reloaded.weekred);
  EXPECT_EQ(live.jiered, reloaded.jiered);
  EXPECT_EQ(live.blur, reloaded.blur);
}

// first and second are the values stored for each radio. For example, firstdayofweek stores 1 for
// the first radio and 0 for the second, while engweek is the other way round. Test names come from
// the key.
INSTANTIATE_TEST_SUITE_P(Groups, SettingDlgRadio,
                         ::testing::Values(RadioCase{"first_radio", "firstdayofweek", 1, 0, false},
                                           RadioCase{"week_radio", "engweek", 0, 1, false},
                                           RadioCase{"lunar_radio", "showlunar", 1, 0, false},
                                           RadioCase{"wkclr_radio", "weekred", 0, 1, false},
                                           RadioCase{"jieclr_radio", "jiered", 0, 1, false},
                                           RadioCase{"clr_radio", "themeclr", 1, 0, true},
                                           RadioCase{"gaos_radio", "blur", 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(SettingDlgTest, WeekRadios_ClickEnglishThenChinese_EngweekOneThenZero) {
  ASSERT_NE(Open(), nullptr);
  Click("week_radio_2");
  EXPECT_TRUE(GetGlobalSetting().engweek);
  EXPECT_EQ(CfgInt("engweek"), 1);
  Click("week_radio_1");
  EXPECT_FALSE(GetGlobalSetting().engweek);
  EXPECT_EQ(CfgInt("engweek"), 0);
}

TEST_F(SettingDlgTest, CheckedRadio_ClickedAgain_NothingWritten) {
  ASSERT_NE(Open(), nullptr);
  // Clicking the radio that is already checked creates no file and sends no notification.
  Click("lunar_radio_1");
  EXPECT_FALSE(std::filesystem::exists(Cfg()));
  EXPECT_TRUE(log_.keys.empty());
}

// The check boxes start on, so the first click turns each one off. showline is on page1 and the
// others are on the function page. Notifications arrive in click order.
TEST_F(SettingDlgTest, CheckBoxes_Click_StoreWriteAndNotifyTheirKeys) {
  ASSERT_NE(Open(), nullptr);
  Click("chShowLine");
  EXPECT_FALSE(GetGlobalSetting().showline);
  EXPECT_EQ(CfgInt("showline"), 0);
  ShowFunctionPage();
  Click("chAutoHide");
  EXPECT_FALSE(GetGlobalSetting().autohide);
  EXPECT_EQ(CfgInt("autohide"), 0);
  Click("chNotify");
  EXPECT_FALSE(GetGlobalSetting().notify);
  EXPECT_EQ(CfgInt("notify"), 0);
  EXPECT_EQ(log_.keys, (std::vector<std::string>{"showline", "autohide", "notify"}));
  Click("chAutoHide");
  EXPECT_EQ(CfgInt("autohide"), 1);
  Click("chNotify");
  EXPECT_TRUE(GetGlobalSetting().notify);
  EXPECT_EQ(CfgInt("notify"), 1);
}

TEST_F(SettingDlgTest, AutoRunCheckBox_ClickOnThenOff_EntryWrittenThenRemovedWithoutSettingsKey) {
  ASSERT_NE(Open(), nullptr);
  ShowFunctionPage();
  // The autostart entry lives under the temporary XDG_CONFIG_HOME. Toggling autorun neither
  // creates the settings file nor notifies.
  const std::string entry = configHome_.File("autostart/veskorili.desktop");
  Click("chAutoRun");
  EXPECT_TRUE(std::filesystem::exists(entry));
  EXPECT_TRUE(GetGlobalSetting().IsAutoRun());
  Click("chAutoRun");
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_FALSE(std::filesystem::exists(Cfg()));
  EXPECT_TRUE(log_.keys.empty());
}

// Drags the slider's thumb far past one end.
void DragThumb(HeadlessWindowSystem& sys, WinPoint thumb, int dx) {
  // Press, move and release are separate steps so the slider sees a drag. Moving 400 pixels goes
  // past the end of the track, so the value stops at one end.
  sys.MoveMouse(thumb);
  sys.PressButton(MouseButton::kLeft);
  sys.MoveMouse(WinPoint{thumb.x + dx, thumb.y});
  sys.ReleaseButton(MouseButton::kLeft);
  sys.RunUntilIdle();
}

TEST_F(SettingDlgTest, BarOpacitySlider_DraggedToRightEnd_FileGetsZeroMemoryHoldsOne) {
  ASSERT_NE(Open(), nullptr);
  ShowFunctionPage();
  auto* slider = Get<UISlider>("idalpaslider");
  const UIRect thumb = slider->ThumbRect();
  // Grabs the thumb at its horizontal middle, 2 pixels below its top edge.
  DragThumb(sys_, At("idalpaslider", thumb.left + thumb.Width() / 2, thumb.top + 2), 400);
  // At slider 100 the file stores 0 but memory holds 1, while the label shows the slider's own
  // percentage.
  EXPECT_EQ(slider->Value(), 100);
  EXPECT_EQ(CfgInt("backalpha"), 0);
  EXPECT_EQ(GetGlobalSetting().backalpha, 1);
  EXPECT_EQ(log_.keys.back(), "backalpha");
  EXPECT_EQ(Get("alphavalue")->Text(), "100%");
}

TEST_F(SettingDlgTest, ImageOpacitySlider_DraggedToLeftEnd_FileAndMemoryHoldHundred) {
  ASSERT_NE(Open(), nullptr);
  ShowFunctionPage();
  auto* slider = Get<UISlider>("idimgslider");
  const UIRect thumb = slider->ThumbRect();
  DragThumb(sys_, At("idimgslider", thumb.left + thumb.Width() / 2, thumb.top + 2), -400);
  // At slider 0 both the file and memory hold 100.
  EXPECT_EQ(slider->Value(), 0);
  EXPECT_EQ(CfgInt("backimgalpha"), 100);
  EXPECT_EQ(GetGlobalSetting().backimgalpha, 100);
  EXPECT_EQ(log_.keys.back(), "backimgalpha");
}

TEST_F(SettingDlgTest, SliderTrack_ClickAtQuarter_StoresHundredMinusPosition) {
  ASSERT_NE(Open(), nullptr);
  ShowFunctionPage();
  auto* slider = Get<UISlider>("idimgslider");
  // A click a quarter of the way along the track sets the slider to 25, which stores 100 - 25 =
  // 75.
  sys_.Click(At("idimgslider", slider->Width() / 4, 10));
  sys_.RunUntilIdle();
  EXPECT_EQ(slider->Value(), 25);
  EXPECT_EQ(CfgInt("backimgalpha"), 75);
  EXPECT_EQ(GetGlobalSetting().backimgalpha, 75);
}

// --- Pages and look --------------------------------------------------------------------------

TEST_F(SettingDlgTest, TabButtons_Click_ShowTheirPageAndMarkThemselves) {
  ASSERT_NE(Open(), nullptr);
  Click("btn_setnormal");
  EXPECT_FALSE(Get("page1")->IsVisibleSelf());
  EXPECT_TRUE(Get("page2")->IsVisibleSelf());
  EXPECT_TRUE(Get("btn_setnormal")->IsSelected());
  EXPECT_FALSE(Get("btn_setrili")->IsSelected());
  Click("btn_setrili");
  EXPECT_TRUE(Get("page1")->IsVisibleSelf());
  EXPECT_FALSE(Get("page2")->IsVisibleSelf());
  EXPECT_TRUE(Get("btn_setrili")->IsSelected());
}

// Sync-now saves the URL and user. The typed password is never written. The password-command key
// stays absent while its field is empty and is written once it is set and OK is clicked.
TEST_F(SettingDlgTest, SyncTab_ServerUserAndPasswordEntered_KeysWrittenPasswordNever) {
  ASSERT_NE(Open(), nullptr);
  Click("btn_setsync");
  EXPECT_TRUE(Get("page3")->IsVisibleSelf());
  EXPECT_FALSE(Get("page1")->IsVisibleSelf());
  // Nothing configured: the page says nothing is sent.
  EXPECT_EQ(Get("caldav_status")->Text(), "尚未设置服务器：不会向任何地方发送数据。");
  Get<UIEditCtrl>("caldav_url")->SetText("https://dav.example.com/cal/");
  Get<UIEditCtrl>("caldav_user")->SetText("ana");
  Get<UIEditCtrl>("caldav_pass")->SetText("hunter2-secret");
  Click("caldav_syncnow");
  EXPECT_EQ(CfgText("caldavurl"), "https://dav.example.com/cal/");
  EXPECT_EQ(CfgText("caldavuser"), "ana");
  EXPECT_EQ(CfgText("caldavpasscmd"), "<absent>");
  Get<UIEditCtrl>("caldav_passcmd")->SetText("pass show dav");
  Click("idok");
  EXPECT_EQ(CfgText("caldavpasscmd"), "pass show dav");
  // The typed password appears nowhere in the settings file.
  EXPECT_EQ(ReadFileText(Cfg()).find("hunter2"), std::string::npos);
}

// The warning follows what is typed, before any sync: plain http to another
// machine with a user; not for https, loopback, or without a user.
TEST_F(SettingDlgTest, SyncTab_PlainHttpAddressTyped_WarnsOfClearTextPassword) {
  ASSERT_NE(Open(), nullptr);
  Click("btn_setsync");
  auto* url = Get<UIEditCtrl>("caldav_url");
  auto* user = Get<UIEditCtrl>("caldav_user");
  const std::string warning = "此地址未加密（http），密码将以明文发送";
  EXPECT_EQ(Get("caldav_cleartext")->Text(), "");
  // Each step replaces both fields. A warning is expected only for a plain-http or scheme-less
  // address to a non-loopback host with a non-empty user.
  const struct {
    const char* url;
    const char* user;
    bool warns;
  } steps[] = {
      {"http://dav.example.com/", "ana", true},
      {"http://127.0.0.1:5232/", "ana", false},
      {"https://dav.example.com/", "ana", false},
      {"dav.example.com", "ana", true},
      {"http://[::1]/", "ana", false},
      {"http://dav.example.com/", "", false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.url) + " " + step.user);
    url->SetText(step.url);
    user->SetText(step.user);
    EXPECT_EQ(Get("caldav_cleartext")->Text(), step.warns ? warning : "");
  }
  // Nothing was synced or saved for it.
  EXPECT_EQ(CfgText("caldavurl"), "<absent>");
}

// The colour-scheme radios restyle the open dialog at once: text colour, panel background
// attribute and opaque backdrop all switch, and switching back restores the first values exactly.
TEST_F(SettingDlgTest, ColourScheme_SwitchedInTheDialog_DialogFollowsIt) {
  ASSERT_NE(Open(), nullptr);
  auto* radio = Get<UIRadioBox>("lunar_radio_1");
  // Opaque white text in the default scheme, whose backdrop is SchemeBackdrop(true).
  EXPECT_EQ(radio->TextRender()->Colour(UIRender::kNormal), 0xFFFFFFFFu);
  const std::string darkPanel = Get("setdlg")->GetAttribute("back");
  ShowFunctionPage();
  // Where the screen shows no translucency the panel blends over a colour
  // of the scheme, as the widget does.
  auto* native = static_cast<HeadlessWindow*>(SettingDlg::Current()->Native());
  EXPECT_EQ(native->OpaqueBackdrop(), SchemeBackdrop(true));
  Click("clr_radio_2");
  EXPECT_EQ(radio->TextRender()->Colour(UIRender::kNormal), 0xFF60656Fu);
  EXPECT_NE(Get("setdlg")->GetAttribute("back"), darkPanel);
  EXPECT_EQ(native->OpaqueBackdrop(), SchemeBackdrop(false));
  Click("clr_radio_1");
  EXPECT_EQ(radio->TextRender()->Colour(UIRender::kNormal), 0xFFFFFFFFu);
  EXPECT_EQ(Get("setdlg")->GetAttribute("back"), darkPanel);
  EXPECT_EQ(native->OpaqueBackdrop(), SchemeBackdrop(true));
}

// --- Themes ------------------------------------------------------------------------------------

TEST_F(SettingDlgTest, ThemeButtons_ClickOneThenAnother_ExactlyOneSelectedAndWritten) {
  ASSERT_NE(Open(), nullptr);
  ShowFunctionPage();
  // After each click exactly one of theme0..theme6 is selected, and the choice is stored in
  // memory, written to the file and notified.
  for (const char* theme : {"theme2", "theme5", "theme0"}) {
    Click(theme);
    for (int i = 0; i <= 6; ++i) {
      const std::string id = "theme" + std::to_string(i);
      EXPECT_EQ(Get(id)->IsSelected(), id == theme) << theme << " " << id;
    }
    EXPECT_EQ(GetGlobalSetting().theme, theme);
    EXPECT_EQ(CfgText("theme"), theme);
    EXPECT_EQ(log_.keys.back(), "theme");
  }
}

// Adds a scripted image picker and a message-box clicker to the fixture. pictures_ holds the
// chosen files outside the data folder.
class SettingDlgAddTheme : public SettingDlgTest {
 protected:
  // Opens the function page with a picker that answers `chosen`.
  void OpenWithPicker(const std::string& chosen) {
    ASSERT_NE(Open(), nullptr);
    ShowFunctionPage();
    SettingDlg::Current()->SetImagePicker(
        [this, chosen](UIWindowImp* owner, const std::vector<FileFilter>& filters) {
          pickerOwner_ = owner;
          for (const FileFilter& f : filters) filters_.push_back(f.name + " " + f.pattern);
          return chosen;
        });
  }
  // Clicks the message box's close button whenever one is the active window.
  void AnswerMessageBoxes() {
    // When the loop is idle and the active window is a visible one with the message-box title,
    // this clicks 20 pixels in from that window's top-right corner and counts it. It returns
    // whether it clicked.
    sys_.SetIdleHook([this] {
      const uint64_t active = sys_.ActiveWindow();
      HeadlessWindow* w = active ? sys_.Find(active) : nullptr;
      if (!w || w->Title() != "Vesko日历" || !w->IsVisible()) return false;
      ++boxes_;
      const WinRect r = w->Bounds();
      sys_.Click(WinPoint{r.right - 20, r.top + 20});
      return true;
    });
  }

  TempFolder pictures_;
  UIWindowImp* pickerOwner_ = nullptr;
  std::vector<std::string> filters_;
  int boxes_ = 0;
};

TEST_F(SettingDlgAddTheme, PngChosen_AddTheme_CopiedSelectedAndAddButtonHidden) {
  // The chosen file's name contains a space.
  const std::string png = pictures_.File("my photo.png");
  ASSERT_TRUE(test::WriteCoordinatePng(png, 120, 80));
  OpenWithPicker(png);
  Click("addtheme");
  EXPECT_EQ(pickerOwner_, SettingDlg::Current());
  EXPECT_EQ(filters_, (std::vector<std::string>{"PNG *.png", "JPG *.jpg"}));
  // The copy is byte-identical and saved as usertheme.png in the data folder.
  EXPECT_EQ(ReadFileText(UserPicture()), ReadFileText(png));
  EXPECT_EQ(GetGlobalSetting().theme, "theme6");
  EXPECT_EQ(CfgText("theme"), "theme6");
  EXPECT_EQ(log_.keys, std::vector<std::string>{"theme"});
  EXPECT_TRUE(Get("theme6")->IsVisibleSelf());
  EXPECT_TRUE(Get("theme6")->IsSelected());
  EXPECT_FALSE(Get("theme0")->IsSelected());
  EXPECT_TRUE(Get<UIThemeButton>("theme6")->HasThumbnail());
  EXPECT_FALSE(Get("addtheme")->IsVisibleSelf());
  EXPECT_EQ(data_.Names(),
            (std::vector<std::string>{"cfg.ini", "usertheme.png"}));  // no temporary left
}

TEST_F(SettingDlgAddTheme, PickerCancelled_AddTheme_NothingChanges) {
  OpenWithPicker("");
  Click("addtheme");
  EXPECT_FALSE(std::filesystem::exists(UserPicture()));
  EXPECT_FALSE(std::filesystem::exists(Cfg()));
  EXPECT_TRUE(Get("addtheme")->IsVisibleSelf());
}

// make creates the chosen file and returns whether that worked. The Missing case creates nothing.
struct RefusedCase {
  const char* name;
  std::function<bool(const std::string&)> make;
};

class SettingDlgRefused : public SettingDlgAddTheme,
                          public ::testing::WithParamInterface<RefusedCase> {};

// A user picture already on disk must survive a refused pick unchanged, with exactly one message
// box and nothing written or notified.
TEST_P(SettingDlgRefused, UnusableFileChosen_AddTheme_MessageBoxAndNothingChanges) {
  const std::string chosen = pictures_.File("chosen.png");
  ASSERT_TRUE(GetParam().make(chosen));
  ASSERT_TRUE(test::WritePng(UserPicture(), 4, 4, [](int, int) { return 0x123456u; }));
  const std::string oldPicture = ReadFileText(UserPicture());
  OpenWithPicker(chosen);
  AnswerMessageBoxes();
  Click("addtheme");
  EXPECT_EQ(boxes_, 1);
  EXPECT_EQ(ReadFileText(UserPicture()), oldPicture);
  EXPECT_EQ(GetGlobalSetting().theme, "theme0");
  EXPECT_FALSE(std::filesystem::exists(Cfg()));
  EXPECT_TRUE(log_.keys.empty());
  EXPECT_TRUE(Get("addtheme")->IsVisibleSelf());
  EXPECT_FALSE(Get("theme6")->IsVisibleSelf());
  EXPECT_TRUE(Get("theme0")->IsSelected());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingDlgRefused,
    ::testing::Values(RefusedCase{"NotAPicture",
                                  [](const std::string& path) {
                                    std::ofstream(path) << "plain text, not a picture";
                                    return true;
                                  }},
                      RefusedCase{"NineThousandPixelsWide",
                                  [](const std::string& path) {
                                    // A valid PNG that is refused for its size of 9000 by 2
                                    // pixels.
                                    return test::WritePng(path, 9000, 2,
                                                          [](int x, int) { return x & 0xFF; });
                                  }},
                      RefusedCase{"Missing", [](const std::string&) { return true; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The delete button appears only while the mouse is over the user-theme button. Deleting removes
// the picture, falls back to theme0 and writes and notifies once.
TEST_F(SettingDlgTest, UserTheme_DeleteButton_BackToThemeZeroFileGoneAddButtonShown) {
  WriteCfg("theme=theme6\n");
  ASSERT_TRUE(test::WriteCoordinatePng(UserPicture(), 60, 60));
  ASSERT_NE(Open(), nullptr);
  ShowFunctionPage();
  EXPECT_TRUE(Get<UIThemeButton>("theme6")->HasThumbnail());
  UIControl* del = Get("iddeltheme");
  EXPECT_FALSE(del->IsVisibleSelf());
  // Hovers 10 pixels in and 40 down inside theme6.
  sys_.MoveMouse(At("theme6", 10, 40));
  sys_.RunUntilIdle();
  ASSERT_TRUE(del->IsVisibleSelf());
  Click("iddeltheme");
  EXPECT_FALSE(std::filesystem::exists(UserPicture()));
  EXPECT_EQ(GetGlobalSetting().theme, "theme0");
  EXPECT_EQ(CfgText("theme"), "theme0");
  EXPECT_EQ(log_.keys, std::vector<std::string>{"theme"});
  EXPECT_TRUE(Get("theme0")->IsSelected());
  EXPECT_FALSE(Get("theme6")->IsVisibleSelf());
  EXPECT_TRUE(Get("addtheme")->IsVisibleSelf());
}

// --- Placement and instances
// ----------------------------------------------------------------------

TEST(SettingDlgPlacement, OwnerBounds_PlaceBeside_LeftOrElseRight) {
  // With an empty work area, the dialog goes 10 pixels left of the owner when owner.left - width -
  // 10 >= 0, otherwise 10 pixels right of it, always 10 below the owner's top. For example, 450 -
  // 440 - 10 = 0 stays left, while 449 gives -1 and goes right to 1000 + 10. No clamping is
  // applied.
  const struct {
    WinRect owner;
    int width;
    WinPoint at;
  } cases[] = {
      {{600, 100, 1247, 652}, 440, {150, 110}},  // room on the left
      {{450, 0, 1000, 500}, 440, {0, 10}},       // exactly room: x = 0 stays left
      {{449, 0, 1000, 500}, 440, {1010, 10}},    // one pixel short: to the right
      {{100, 300, 747, 852}, 440, {757, 310}},   // no room on the left
      {{-200, -50, 300, 400}, 440, {310, -40}},  // owner partly off screen
  };
  for (const auto& c : cases) {
    const WinPoint p = SettingDlg::PlaceBeside(c.owner, WinRect{}, c.width, 574);
    EXPECT_EQ(p, c.at) << c.owner.left << "," << c.owner.top;
  }
}

// With a 1280x800 work area, when neither side fits the dialog is held inside: x = 1280 - 440 =
// 840. A bottom past 800 lifts it to 800 - 574 = 226, and a negative top becomes 0.
TEST(SettingDlgPlacement, NoRoomOnEitherSide_PlaceBeside_StaysInsideTheWorkArea) {
  const WinRect screen{0, 0, 1280, 800};
  const struct {
    WinRect owner;
    WinPoint at;
  } cases[] = {
      {{316, 124, 963, 676}, {840, 134}},   // centred on a small screen: overlaps it
      {{600, 100, 1247, 652}, {150, 110}},  // room on the left: unchanged
      {{100, 300, 747, 852}, {757, 226}},   // low on the screen: lifted
      {{-200, -50, 300, 400}, {310, 0}},    // owner partly off the top
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingDlg::PlaceBeside(c.owner, screen, 440, 574), c.at) << c.owner.left;
}

TEST_F(SettingDlgTest, OwnerWithRoomOnTheLeft_Open_DialogLeftOfOwner) {
  SettingDlg* dlg = Open();
  ASSERT_NE(dlg, nullptr);
  // Placed 10 pixels left of the owner: 600 - 440 - 10 = 150, and 10 below its top. The dialog is
  // active and owned by the owner's window.
  EXPECT_EQ(dlg->Native()->Bounds(), WinRect::FromXYWH(600 - 440 - 10, 110, 440, 608));
  EXPECT_TRUE(dlg->Native()->IsVisible());
  EXPECT_EQ(sys_.ActiveWindow(), dlg->Native()->Id());
  EXPECT_EQ(sys_.Find(dlg->Native()->Id())->Owner(), owner_->Native()->Id());
}

TEST_F(SettingDlgTest, OwnerNearLeftEdge_Open_DialogRightOfOwner) {
  SettingDlg* dlg = Open(WinRect::FromXYWH(100, 50, 647, 552));
  ASSERT_NE(dlg, nullptr);
  // Not enough room on the left, so it goes to the right: 100 + 647 + 10 = 757.
  EXPECT_EQ(dlg->Native()->Bounds(), WinRect::FromXYWH(100 + 647 + 10, 60, 440, 608));
}

TEST_F(SettingDlgTest, OpenDialog_ShowAgainAfterOwnerMoved_SameDialogPlacedAgain) {
  SettingDlg* first = Open();
  ASSERT_NE(first, nullptr);
  // Changes a radio so the test can tell that the same dialog was reused rather than rebuilt.
  Click("week_radio_2");  // state a rebuilt dialog would not keep
  owner_->Native()->SetBounds(WinRect::FromXYWH(700, 200, 647, 552));
  ShowSettingDlg(owner_.get());
  sys_.RunUntilIdle();
  EXPECT_EQ(SettingDlg::Current(), first);
  EXPECT_EQ(DialogWindows(), 1);
  // The same dialog is placed again: x = 700 - 440 - 10 = 250, and its bottom is held at 800.
  EXPECT_EQ(first->Native()->Bounds(), WinRect::FromXYWH(700 - 450, 800 - 608, 440, 608));
}

// Closing destroys the dialog. Opening again builds a new one from memory as it stands, so engweek
// set false elsewhere shows week_radio_1 checked.
TEST_F(SettingDlgTest, Closed_OpenAgain_NewDialogFromCurrentSettings) {
  ASSERT_NE(Open(), nullptr);
  Click("week_radio_2");
  Click("btnclose");
  EXPECT_EQ(SettingDlg::Current(), nullptr);
  EXPECT_EQ(DialogWindows(), 0);
  GetGlobalSetting().engweek = false;  // changed elsewhere meanwhile
  ShowSettingDlg(owner_.get());
  sys_.RunUntilIdle();
  ASSERT_NE(SettingDlg::Current(), nullptr);
  EXPECT_EQ(DialogWindows(), 1);
  EXPECT_TRUE(Get<UICheckBox>("week_radio_1")->IsChecked());
}

TEST_F(SettingDlgTest, OkButton_Click_ClosesTheDialog) {
  ASSERT_NE(Open(), nullptr);
  Click("idok");
  EXPECT_EQ(SettingDlg::Current(), nullptr);
  EXPECT_EQ(DialogWindows(), 0);
  // Closing the dialog leaves the owner shown.
  EXPECT_TRUE(owner_->Native()->IsVisible());
}

TEST_F(SettingDlgTest, Created_WithoutShowing_HiddenButBuiltAndPaintable) {
  GetGlobalSetting().Load(data_.Path());
  // Create builds the dialog hidden and 440 wide, and one idle run paints it into a back buffer.
  UIRefPtr<SettingDlg> dlg = SettingDlg::Create(sys_, nullptr);
  ASSERT_TRUE(dlg);
  EXPECT_FALSE(dlg->Native()->IsVisible());
  EXPECT_EQ(dlg->Native()->Bounds().Width(), 440);
  sys_.RunUntilIdle();
  EXPECT_GT(dlg->PaintCount(), 0);
  cairo_surface_t* back = dlg->Native()->BackBuffer();
  ASSERT_NE(back, nullptr);
  // The panel is opaque inside and the rounded corner leaves the very corner clear.
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(back));
  // cairo's stride is in bytes, so dividing by 4 gives the number of 32-bit pixels per row.
  const int stride = cairo_image_surface_get_stride(back) / 4;
  // The top byte of each ARGB32 pixel is alpha. The corner pixel is fully clear, while the pixel
  // at row 300, column 220 is at least 0xF0 opaque.
  EXPECT_EQ(pixels[0] >> 24, 0u);
  EXPECT_GE(pixels[300 * stride + 220] >> 24, 0xF0u);
  dlg->CloseHost();
}

}  // namespace
}  // namespace vr
