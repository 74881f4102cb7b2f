/*
 * Builds and drives the one settings dialog. Its controls are filled from GlobalSetting, and each
 * radio, check box, slider or combo change is written straight back to the setting, stored and
 * notified, with no separate apply step. Radio pairs and check flags are table rows holding member
 * pointers, so one handler serves every row. The dialog observes GlobalSetting to restyle itself
 * when the colour scheme flips, and it listens to the global CalDAV sync to refresh its sync page.
 * ShowSettingDlg creates it once and holds a reference while its window lives; OnFinalMessage
 * drops that hold and clears the current-instance pointer.
 */
#include "app/SettingDlg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/CalDavSync.h"
#include "app/UiScale.h"
#include "app/theme/ApplyThemeColor.h"
#include "app/theme/Theme.h"
#include "app/theme/ThemeControls.h"
#include "app/theme/ThemePicture.h"
#include "app/theme/UIThemeButton.h"
#include "calendar/HolidayRegion.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "sync/ClearTextPassword.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIComboBox.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/controls/UIRadioBox.h"
#include "ui/controls/UISlider.h"
#include "ui/core/TextScript.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/WindowPlacement.h"
#include "ui/render/SkinBitmap.h"

namespace vr {

namespace {

// The dialog whose window exists. There is one settings dialog per process by
// design, so the pointer is the instance, not a cache.
SettingDlg* g_current = nullptr;

// Theme buttons have the ids theme0 through theme6; the last one, kUserTheme, shows the user's own
// picture instead of a shipped thumbnail.
constexpr int kThemeCount = 7;

// The display scripts in the order of TextScript.
constexpr const char* kScriptNames[] = {"简体", "繁體（台灣）", "繁體（香港）"};
// The one theme whose picture lives in the settings folder. It has no shipped thumbnail, and its
// button is shown only while it is the selected theme.
constexpr const char* kUserTheme = "theme6";

// A radio pair and the key it edits: the stored value is `whenFirst` while
// the first radio is checked and the other value (0 or 1) otherwise.
struct RadioPair {
  const char* prefix;  // ids are prefix + "_1" and prefix + "_2"
  const char* key;
  // Example: firstdayofweek has whenFirst 1, so radio _1 stores 1 and radio _2 stores 0; engweek
  // has 0, so radio _1 stores 0 and radio _2 stores 1.
  int whenFirst;
  // Each table row sets exactly one of flag and number; a non-null number selects the int path in
  // LoadFromSettings and OnRadioChecked.
  bool GlobalSetting::*flag;       // the field, for flags
  int32_t GlobalSetting::*number;  // the field, for numbers
};

// OnRadioChecked writes every key here as an int and then notifies it under the same name.
constexpr RadioPair kRadioPairs[] = {
    {"first_radio", "firstdayofweek", 1, nullptr, &GlobalSetting::firstdayofweek},
    {"week_radio", "engweek", 0, &GlobalSetting::engweek, nullptr},
    {"lunar_radio", "showlunar", 1, &GlobalSetting::showlunar, nullptr},
    {"clr_radio", "themeclr", 1, &GlobalSetting::themeclr, nullptr},
    {"wkclr_radio", "weekred", 0, &GlobalSetting::weekred, nullptr},
    {"jieclr_radio", "jiered", 0, &GlobalSetting::jiered, nullptr},
    {"gaos_radio", "blur", 1, &GlobalSetting::blur, nullptr},
};

// A check box and the flag it edits (stored as 1 or 0, written and notified).
struct CheckFlag {
  const char* id;
  const char* key;
  bool GlobalSetting::*flag;
};

// The autorun box is not listed here, because it goes to the desktop's autostart entry instead of
// a stored flag.
constexpr CheckFlag kCheckFlags[] = {
    {"chAutoHide", "autohide", &GlobalSetting::autohide},
    {"chShowLine", "showline", &GlobalSetting::showline},
    {"chNotify", "notify", &GlobalSetting::notify},
};

// Matches a radio id against either suffix of each prefix. It returns null for any other id, and
// OnNotify relies on that to tell radios from check boxes.
const RadioPair* PairOf(const std::string& id) {
  for (const RadioPair& pair : kRadioPairs) {
    const std::string prefix = pair.prefix;
    if (id == prefix + "_1" || id == prefix + "_2") return &pair;
  }
  return nullptr;
}

// The faces that follow the colour scheme and that the theme switch cannot
// express (it only swaps picture folders and text colours).
struct DialogLook {
  const char* panel;
  const char* tabTrack;
  const char* tabNormal;
  const char* tabHover;
  const char* tabText;
  const char* addNormal;
  const char* addHover;
  const char* closeHover;
  const char* themeSlot;   // behind a thumbnail, so a missing one still shows its place
  const char* themeHover;  // ring around the theme under the pointer
};

// White text on a dark panel, as the widget's dark bars; dark text on a light
// panel for the light scheme. Selected tabs use the accent in both.
constexpr DialogLook kDarkPanelLook = {
    "clr:clr=#f2262a31|border=#33ffffff|round=12",
    "clr:clr=#14ffffff|round=8",
    "clr:clr=#00000000|round=6",
    "clr:clr=#14ffffff|round=6",
    kThemeTextWhite,
    "clr:clr=#12ffffff|border=#59ffffff|round=6",
    "clr:clr=#24ffffff|border=#8cffffff|round=6",
    "clr:clr=#24ffffff|round=6",
    "clr:clr=#1affffff|round=6",
    "clr:clr=#00000000|border=#b3ffffff|round=6",
};
// Has the same fields for the light scheme. ApplyLook picks this one when themeclr is false.
constexpr DialogLook kLightPanelLook = {
    "clr:clr=#fafbfcfe|border=#26000000|round=12",
    "clr:clr=#ffeef1f5|round=8",
    "clr:clr=#00000000|round=6",
    "clr:clr=#ffe2e7ee|round=6",
    kThemeTextDark,
    "clr:clr=#fff6f8fa|border=#ffc4cad3|round=6",
    "clr:clr=#ffe9eef5|border=#ff2f7cf6|round=6",
    "clr:clr=#14000000|round=6",
    "clr:clr=#ffeef1f5|round=6",
    "clr:clr=#00000000|border=#ff8fa3bf|round=6",
};
// Used by both schemes: the accent fill of the selected tab, set on each tab as its bkp face.
constexpr const char* kTabSelected = "clr:clr=#ff2f7cf6|round=6";
// A warning's text: orange, readable on either panel.
constexpr const char* kWarningOnDark = "#ffffa94d";
constexpr const char* kWarningOnLight = "#ffc2410c";
// Used by both schemes: the ring around the selected theme button, set as its bkp face.
constexpr const char* kThemeSelected = "clr:clr=#00000000|border=#ff2f7cf6|round=6";
constexpr const char* kTabSelectedText = "#ffffffff";

// AddTheme shows this when the chosen file cannot be read or decoded.
constexpr const char* kRefusedPicture =
    "这张图片不能用作背景。\n请选择不超过 8192×8192 像素的 PNG 或 JPG 图片。";
// AddTheme shows this when the atomic write to the user theme path fails.
constexpr const char* kCopyFailed = "图片没能保存到数据文件夹。";

}  // namespace

// --- Making and finding it ------------------------------------------------------------

SettingDlg::SettingDlg(WindowSystem& system, UIWindowImp* owner)
    : UIHostWnd(system, kDocument),
      owner_(owner),
      ownerAlive_(owner ? owner->AliveToken() : std::weak_ptr<int>()),
      picker_(&PickImageFile) {
  // Registering as an observer lets OnSettingChanged restyle the dialog when themeclr changes.
  // ownerAlive_ lets PlaceBesideOwner detect an owner that has already been destroyed.
  GetGlobalSetting().AddObserver(this);
}

// Clears the same global pointer and listener as OnFinalMessage. Each step is guarded, and
// syncListener_ is 0 after OnFinalMessage, so running after it does nothing more.
SettingDlg::~SettingDlg() {
  if (g_current == this) g_current = nullptr;
  if (CalDavSync* sync = GlobalCalDavSync(); sync && syncListener_)
    sync->RemoveStatusListener(syncListener_);
}

// Returns null when the native window cannot be made. Otherwise the dialog is filled from
// settings, styled, wired to sync status and recorded as Current.
UIRefPtr<SettingDlg> SettingDlg::Create(WindowSystem& system, UIWindowImp* owner) {
  RegisterThemeControls();
  UIRefPtr<SettingDlg> dlg(new SettingDlg(system, owner));
  WindowParams params;
  params.kind = WindowKind::kDialog;
  // An owner id of 0 means no native owner: either owner is null or it has no native window.
  params.owner = owner && owner->Native() ? owner->Native()->Id() : 0;
  params.title = "Vesko日历 设置";
  // On failure the local reference goes away with the empty result, and g_current is never set.
  if (!dlg->CreateNative(params)) return {};
  dlg->SetOwner(owner);
  dlg->LoadFromSettings();
  dlg->ApplyLook(GetGlobalSetting().themeclr);
  if (CalDavSync* sync = GlobalCalDavSync()) {
    // The lambda captures a raw pointer, so the listener must be removed before the dialog dies;
    // OnFinalMessage and the destructor both do this.
    SettingDlg* self = dlg.get();
    dlg->syncListener_ =
        sync->AddStatusListener([self](const CalDavSync::Status&) { self->ShowSyncStatus(); });
  }
  // Set last, so Current never returns a dialog whose window failed to be created.
  g_current = dlg.get();
  return dlg;
}

SettingDlg* SettingDlg::Current() { return g_current; }

// Takes at most one extra reference, and only once a native window exists. OnFinalMessage releases
// it, which keeps the dialog alive after ShowSettingDlg's local pointer goes.
void SettingDlg::HoldWhileOpen() {
  if (heldWhileOpen_ || !Native()) return;
  heldWhileOpen_ = true;
  AddRef();
}

// Runs as the window ends. Clearing Current makes the next ShowSettingDlg create a fresh dialog,
// and zeroing the listener keeps the destructor from removing it a second time.
void SettingDlg::OnFinalMessage() {
  if (g_current == this) g_current = nullptr;
  if (CalDavSync* sync = GlobalCalDavSync(); sync && syncListener_)
    sync->RemoveStatusListener(syncListener_);
  syncListener_ = 0;
  if (heldWhileOpen_) {
    heldWhileOpen_ = false;
    Release();  // may delete this object: nothing is touched after
  }
}

// Returns null both when no control has the id and when the control has another type, so every
// caller's null check covers both cases.
template <typename T>
T* SettingDlg::Find(const std::string& id) {
  return dynamic_cast<T*>(FindById(id));
}

// --- Placement ---------------------------------------------------------------------------

WinPoint SettingDlg::PlaceBeside(const WinRect& owner, const WinRect& workArea, int width,
                                 int height) {
  // Both gaps are kOwnerGap. Only the top-left corner of BesideRect's result is used; the size
  // stays width by height.
  const WinRect r = BesideRect(owner, kOwnerGap, kOwnerGap, width, height, workArea);
  return WinPoint{r.left, r.top};
}

void SettingDlg::PlaceBesideOwner() {
  // Does nothing when the owner was never given, has been destroyed or has no native window.
  if (!Native() || !owner_ || ownerAlive_.expired() || !owner_->Native()) return;
  const WinRect bounds = Native()->Bounds();
  const WinRect owner = owner_->Native()->Bounds();
  // The work area is looked up from the owner's rectangle, not from the dialog's current one.
  const WinPoint at = PlaceBeside(owner, WorkAreaFor(owner), bounds.Width(), bounds.Height());
  Native()->SetBounds(WinRect::FromXYWH(at.x, at.y, bounds.Width(), bounds.Height()));
}

// --- Setting the controls -------------------------------------------------------------------

void SettingDlg::LoadFromSettings() {
  const GlobalSetting& s = GetGlobalSetting();
  // A pair whose radios are missing from the document is skipped and left untouched.
  for (const RadioPair& pair : kRadioPairs) {
    auto* first = Find<UIRadioBox>(std::string(pair.prefix) + "_1");
    auto* second = Find<UIRadioBox>(std::string(pair.prefix) + "_2");
    if (!first || !second) continue;
    if (pair.number) {
      // Only the two meaningful numbers check a radio; anything else checks none.
      first->SetChecked(s.*pair.number == pair.whenFirst);
      second->SetChecked(s.*pair.number == 1 - pair.whenFirst);
    } else {
      // Example: weekred has whenFirst 0, so a false flag checks radio _1 and a true flag checks
      // radio _2.
      const bool firstChecked = (s.*pair.flag) == (pair.whenFirst != 0);
      first->SetChecked(firstChecked);
      second->SetChecked(!firstChecked);
    }
  }
  // The sliders show opacity while the settings store transparency, so both directions use 100
  // minus the value; a stored 30 shows as 70.
  if (auto* slider = Find<UISlider>("idalpaslider")) slider->SetValue(100 - s.backalpha);
  if (auto* slider = Find<UISlider>("idimgslider")) slider->SetValue(100 - s.backimgalpha);
  // The labels follow the slider values just set.
  ShowSliderValues();
  if (auto* check = Find<UICheckBox>("chAutoRun")) check->SetChecked(s.IsAutoRun());
  for (const CheckFlag& c : kCheckFlags) {
    if (auto* check = Find<UICheckBox>(c.id)) check->SetChecked(s.*c.flag);
  }
  if (auto* combo = Find<UIComboBox>("uiscale_combo")) {
    combo->ClearItems();
    for (const char* label : kUiScaleLabels) combo->AddItem(label);
    // OnUiScaleChosen later maps this same row index back through kUiScaleChoices.
    combo->SetCurSel(UiScaleChoiceIndex(s.uiscale));
  }

  if (auto* combo = Find<UIComboBox>("idholidayregion")) {
    combo->ClearItems();
    const HolidayRegion current = ParseHolidayRegion(s.holidayregion);
    // A row is selected only where the parsed region equals a listed one. Rows follow the order of
    // kAllHolidayRegions, which is the index OnComboChanged maps back.
    int index = 0;
    for (HolidayRegion region : kAllHolidayRegions) {
      combo->AddItem(HolidayRegionName(region));
      if (region == current) combo->SetCurSel(index);
      ++index;
    }
  }

  if (auto* combo = Find<UIComboBox>("idtextscript")) {
    combo->ClearItems();
    // Each script is named in its own writing, whatever the current one.
    for (const char* name : kScriptNames) combo->AddLiteralItem(name);
    // ParseTextScript is also given the environment locale. The enum value is used directly as the
    // row, matching the order of kScriptNames.
    const TextScript current = ParseTextScript(s.textscript, EnvironmentLocale());
    combo->SetCurSel(static_cast<int>(current));
  }

  const std::string programFolder = ProgramFolder();
  for (int i = 0; i < kThemeCount; ++i) {
    const std::string id = "theme" + std::to_string(i);
    auto* button = Find<UIThemeButton>(id);
    if (!button) continue;
    // The user theme's thumbnail comes from the settings folder instead; RefreshUserTheme sets it
    // below.
    if (id != kUserTheme) button->SetThumbnailFile(ThemeThumbnailPath(id, programFolder));
    // Only a button whose id equals the stored theme is marked; if no id matches, none is.
    button->SetThemeSelected(id == s.theme);
  }
  RefreshUserTheme();

  LoadSyncFields();

  // The calendar page first, whatever the document preselects.
  if (auto* tab = Find<UIButton>("btn_setrili")) tab->SetAttribute("select", "true");
  for (const char* id : {"btn_setnormal", "btn_setsync"})
    if (auto* tab = Find<UIButton>(id)) tab->SetAttribute("select", "false");
  if (UIControl* page = FindById("page1")) page->SetVisible(true, true);
  for (const char* id : {"page2", "page3"})
    if (UIControl* page = FindById(id)) page->SetVisible(false, true);
}

// --- The 同步 page ---------------------------------------------------------------------

namespace {

struct SyncField {
  const char* id;
  const char* key;
};
// Edit ids and the string keys they are stored under. The password has no key here; SyncNow hands
// it straight to the sync object.
constexpr SyncField kSyncFields[] = {
    {"caldav_url", "caldavurl"},
    {"caldav_user", "caldavuser"},
    {"caldav_passcmd", "caldavpasscmd"},
};

// Formats the time as year-month-day hour:minute in local time; the 32-byte buffer holds that
// 16-character form with room to spare.
std::string LocalTimeText(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// The calendar's name as a user knows it: the last part of its address.
std::string CalendarName(const std::string& href) {
  // Example: "/cal/work/" loses its trailing slash and yields "work"; text with no slash is
  // returned whole after trimming.
  std::string path = href;
  while (!path.empty() && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Selects the sync tab and page with the same attribute and visibility switches LoadFromSettings
// uses. It then focuses the password box and asks for the calendar list, which AskForCalendars
// sends at most once.
void SettingDlg::ShowSyncPage() {
  for (const char* id : {"btn_setrili", "btn_setnormal", "btn_setsync"})
    if (auto* tab = Find<UIButton>(id))
      tab->SetAttribute("select", std::string(id) == "btn_setsync" ? "true" : "false");
  for (const char* id : {"page1", "page2", "page3"})
    if (UIControl* page = FindById(id)) page->SetVisible(std::string(id) == "page3", true);
  if (auto* pass = Find<UIEditCtrl>("caldav_pass")) pass->RequestFocus();
  AskForCalendars();
  Invalidate(nullptr);
}

// Keys that are missing show as empty text. The status lines are then refreshed to match.
void SettingDlg::LoadSyncFields() {
  const GlobalSetting& s = GetGlobalSetting();
  for (const SyncField& f : kSyncFields)
    if (auto* edit = Find<UIEditCtrl>(f.id)) edit->SetText(s.ReadString(f.key, ""));
  ShowSyncStatus();
}

// Writes only the fields whose text differs from the stored value, so unchanged fields cause no
// write.
void SettingDlg::SaveSyncFields() {
  GlobalSetting& s = GetGlobalSetting();
  for (const SyncField& f : kSyncFields) {
    auto* edit = Find<UIEditCtrl>(f.id);
    if (!edit) continue;
    const std::string value = edit->EditText();
    if (value != s.ReadString(f.key, "")) s.WriteString(f.key, value);
  }
}

// Stores the edited address, user and command first so the sync runs with them. A typed password
// is handed to the sync object and the box is emptied; an empty box sends no password.
void SettingDlg::SyncNow() {
  SaveSyncFields();
  CalDavSync* sync = GlobalCalDavSync();
  if (!sync) return;
  if (auto* pass = Find<UIEditCtrl>("caldav_pass"); pass && !pass->EditText().empty()) {
    sync->SetPassword(pass->EditText());
    pass->SetText("");
  }
  calendarsAsked_ = false;  // listed again once this sync is done
  sync->SyncNow();
  ShowSyncStatus();
}

// Asks at most once until SyncNow clears calendarsAsked_, and never without a stored address. Here
// the argument is false; OnCalendarPicked passes true when the new-calendar row is chosen.
void SettingDlg::AskForCalendars() {
  CalDavSync* sync = GlobalCalDavSync();
  if (!sync || calendarsAsked_ || GetGlobalSetting().ReadString("caldavurl", "").empty()) return;
  calendarsAsked_ = true;
  sync->FindCalendars(false);
}

// Rebuilds the calendar combo from the sync status. Row i maps to shownCalendars_[i], and the
// new-calendar row is added after them only when the list is not empty.
void SettingDlg::ShowCalendars() {
  auto* chooser = Find<UIComboBox>("caldav_calendar");
  const CalDavSync* sync = GlobalCalDavSync();
  if (!chooser || !sync) return;
  const CalDavSync::Status& st = sync->CurrentStatus();
  GlobalSetting& s = GetGlobalSetting();
  // Once a creation request has finished, the calendar it made becomes the stored choice; an empty
  // result leaves the choice unchanged.
  if (makingCalendar_ && !st.findingCalendars) {
    makingCalendar_ = false;
    if (!st.madeCalendar.empty()) s.WriteString("caldavcalendar", st.madeCalendar);
  }
  std::string picked = s.ReadString("caldavcalendar", "");
  // With no stored choice, the sync's current collection is treated as the picked one.
  if (picked.empty()) picked = st.collection;
  chooser->ClearItems();
  shownCalendars_.clear();
  int selected = -1;
  for (const DavCalendar& c : st.calendars) {
    std::string text = c.name.empty() ? CalendarName(c.href) : c.name;
    // Two of the same name are told apart by their addresses.
    for (const DavCalendar& other : st.calendars)
      if (&other != &c && other.name == c.name && !c.name.empty()) {
        text += "（" + CalendarName(c.href) + "）";
        break;
      }
    // Matching is by href, so the stored choice is selected even if the calendar's display name
    // has changed.
    if (c.href == picked) selected = static_cast<int>(shownCalendars_.size());
    chooser->AddLiteralItem(text);  // the server's name, as written
    shownCalendars_.push_back(c.href);
  }
  // This row sits at index shownCalendars_.size(), which OnCalendarPicked checks for.
  if (!st.calendars.empty()) chooser->AddItem("新建日历");
  chooser->SetCurSel(selected);
  // With no matching row, the combo text says why, in this order: a search is running, the chosen
  // calendar is not listed, the server's answer when nothing was found, or a prompt for the first
  // sync.
  if (selected < 0) {
    std::string text;
    if (st.findingCalendars)
      text = "正在查找日历…";
    else if (!picked.empty())
      text = CalendarName(picked);
    else if (st.calendars.empty() && !st.calendarsResult.empty())
      text = st.calendarsResult;
    else
      text = "首次同步时选择或创建";
    chooser->SetText(text);
  }
}

// A real row stores its href. The row just past them starts making a new calendar, whose result
// ShowCalendars stores once the search ends. Any other row, such as -1, stores nothing.
void SettingDlg::OnCalendarPicked() {
  auto* chooser = Find<UIComboBox>("caldav_calendar");
  CalDavSync* sync = GlobalCalDavSync();
  if (!chooser || !sync) return;
  const int row = chooser->GetCurSel();
  if (row >= 0 && row < static_cast<int>(shownCalendars_.size())) {
    GetGlobalSetting().WriteString("caldavcalendar", shownCalendars_[static_cast<size_t>(row)]);
  } else if (row == static_cast<int>(shownCalendars_.size())) {
    SaveSyncFields();  // the address and user the new calendar is made with
    makingCalendar_ = true;
    sync->FindCalendars(true);
  }
  ShowSyncStatus();
}

// Returns early without a window, since the sync listener calls this whenever the status changes.
void SettingDlg::ShowSyncStatus() {
  if (!Native()) return;
  const CalDavSync* sync = GlobalCalDavSync();
  const GlobalSetting& s = GetGlobalSetting();
  const bool configured = !s.ReadString("caldavurl", "").empty();
  std::string keyring, status;
  // A password command takes precedence over both keyring messages.
  if (!s.ReadString("caldavpasscmd", "").empty()) {
    keyring = "密码由密码命令提供（取其输出的第一行）。";
  } else if (sync && sync->CurrentStatus().keyring == CalDavSync::Status::Keyring::kMissing) {
    keyring = "没有可用的系统密钥环：密码只保存在内存中，每次启动后需要重新输入。";
  } else {
    keyring = "密码保存在系统密钥环中，不会写入 cfg.ini。";
  }
  // Without an address, no sync state is consulted; a lastSync of 0 means no sync has finished
  // yet.
  if (!configured) {
    status = "尚未设置服务器：不会向任何地方发送数据。";
  } else if (!sync) {
    status = "同步未运行。";
  } else {
    const CalDavSync::Status& st = sync->CurrentStatus();
    if (st.running)
      status = "正在同步…";
    else if (st.lastSync == 0)
      status = "尚未同步。";
    else
      status = "上次同步：" + LocalTimeText(st.lastSync) + "\n" + st.lastResult;
  }
  if (UIControl* label = FindById("caldav_keyring")) label->SetText(keyring);
  if (sync && configured && !sync->CurrentStatus().running && sync->CurrentStatus().lastOk)
    AskForCalendars();  // after a good sync: the server answers, its calendars can be listed
  ShowCalendars();
  if (UIControl* label = FindById("caldav_status")) label->SetText(status);
  ShowClearTextWarning();
  Invalidate(nullptr);
}

// Sets the label only when its text changes, so typing in the address or user box repaints only
// when the warning appears or disappears.
void SettingDlg::ShowClearTextWarning() {
  auto* url = Find<UIEditCtrl>("caldav_url");
  auto* user = Find<UIEditCtrl>("caldav_user");
  UIControl* label = FindById("caldav_cleartext");
  if (!url || !user || !label) return;
  const bool warn = SendsPasswordInClear(url->EditText(), user->EditText());
  const std::string text = warn ? kClearTextPasswordWarning : "";
  if (label->Text() == text) return;
  label->SetText(text);
  Invalidate(nullptr);
}

// Each label shows its slider's own value with a percent sign, which is the opacity and not the
// stored transparency.
void SettingDlg::ShowSliderValues() {
  const struct {
    const char* slider;
    const char* label;
  } pairs[] = {{"idalpaslider", "alphavalue"}, {"idimgslider", "imgvalue"}};
  for (const auto& p : pairs) {
    auto* slider = Find<UISlider>(p.slider);
    UIControl* label = FindById(p.label);
    if (slider && label) label->SetText(std::to_string(slider->Value()) + "%");
  }
}

// white is the themeclr flag: true picks the dark panel with white text, false picks the light
// one. Faces are set as attributes on controls found by id, and any absent control is skipped.
void SettingDlg::ApplyLook(bool white) {
  const DialogLook& look = white ? kDarkPanelLook : kLightPanelLook;
  ApplySchemeBackdrop(Native(), white);  // the panel is not quite opaque
  ApplyThemeColor(this, white);
  if (UIControl* panel = FindById("setdlg")) panel->SetAttribute("back", look.panel);
  if (UIControl* track = FindById("tabbar")) track->SetAttribute("back", look.tabTrack);
  for (const char* id : {"btn_setrili", "btn_setnormal", "btn_setsync"}) {
    UIControl* tab = FindById(id);
    if (!tab) continue;
    tab->SetAttribute("bkn", look.tabNormal);
    tab->SetAttribute("bkh", look.tabHover);
    tab->SetAttribute("bkp", kTabSelected);
    tab->SetAttribute("clr", look.tabText);
    tab->SetAttribute("clr2", kTabSelectedText);
  }
  if (UIControl* add = FindById("addtheme")) {
    add->SetAttribute("bkn", look.addNormal);
    add->SetAttribute("bkh", look.addHover);
  }
  if (UIControl* close = FindById("btnclose")) close->SetAttribute("bkh", look.closeHover);
  if (UIControl* warning = FindById("caldav_cleartext"))
    warning->SetAttribute("clr", white ? kWarningOnDark : kWarningOnLight);
  for (int i = 0; i < kThemeCount; ++i) {
    UIControl* theme = FindById("theme" + std::to_string(i));
    if (!theme) continue;
    theme->SetAttribute("back", look.themeSlot);
    theme->SetAttribute("bkh", look.themeHover);
    theme->SetAttribute("bkp", kThemeSelected);
  }
  Invalidate(nullptr);
}

// --- Events ------------------------------------------------------------------------------

int SettingDlg::OnNotify(const UIEvent& event) {
  // Keeps the dialog alive until the handler returns, even if a step closes the window and drops
  // the open-window hold.
  UIRefHold<UIControl> hold(this);
  const std::string& id = event.id;
  if (event.name == "checkchanged") {
    if (PairOf(id)) {
      // Radios raise it only when they become checked; the pair's first one
      // decides the value either way.
      OnRadioChecked(id);
    } else {
      // For a plain check box, value2 carries its new state.
      OnCheckChanged(id, event.value2 != 0);
    }
  } else if (event.name == "comboselectchanged") {
    OnComboChanged(id);
  } else if (event.name == "sliderposchanged") {
    OnSliderMoved(id);
  } else if (event.name == UIEditCtrl::kNotifyEvent && event.value1 == en::kChange &&
             (id == "caldav_url" || id == "caldav_user")) {
    // Only edits to the address and user boxes affect the cleartext warning; other edit
    // notifications are ignored here.
    ShowClearTextWarning();
  } else if (event.name == "click") {
    // Any id starting with "theme" goes to SelectTheme, which rejects ids ThemeNumber cannot read.
    // "addtheme" and "iddeltheme" do not start with it, so they reach their own branches.
    if (id.rfind("theme", 0) == 0) {
      SelectTheme(id);
    } else if (id == "addtheme") {
      AddTheme();
    } else if (id == "iddeltheme") {
      DeleteTheme();
    } else if (id == "caldav_syncnow") {
      SyncNow();
    } else if (id == "btn_setsync") {
      AskForCalendars();
    } else if (id == "idok" || id == "btnclose") {
      // Closing by either button saves the sync fields first; every other setting was already
      // written when it changed.
      SaveSyncFields();
      CloseHost();
    }
  }
  // Every event reports 1, whether or not it was handled.
  return 1;
}

// Reads only the first radio, so the value is the same whichever radio of the pair raised the
// event.
void SettingDlg::OnRadioChecked(const std::string& id) {
  const RadioPair* pair = PairOf(id);
  auto* first = Find<UIRadioBox>(std::string(pair->prefix) + "_1");
  if (!first) return;
  const int value = first->IsChecked() ? pair->whenFirst : 1 - pair->whenFirst;
  GlobalSetting& s = GetGlobalSetting();
  if (pair->number) {
    s.*pair->number = value;
  } else {
    s.*pair->flag = value != 0;
  }
  // The field, the file and the observers are updated in that order, so observers see the new
  // field value.
  s.WriteInt(pair->key, value);
  s.Notify(pair->key);
}

// Holiday and script rows map back by index into the arrays that filled them; rows out of range,
// such as -1, change nothing.
void SettingDlg::OnComboChanged(const std::string& id) {
  auto* combo = Find<UIComboBox>(id);
  if (!combo) return;
  const int index = combo->GetCurSel();
  if (id == "uiscale_combo") {
    OnUiScaleChosen();
  } else if (id == "caldav_calendar") {
    OnCalendarPicked();
  } else if (id == "idholidayregion" && index >= 0 &&
             index < static_cast<int>(std::size(kAllHolidayRegions))) {
    GetGlobalSetting().SetHolidayRegion(HolidayRegionCode(kAllHolidayRegions[index]));
  } else if (id == "idtextscript" && index >= 0 &&
             index < static_cast<int>(std::size(kScriptNames))) {
    GetGlobalSetting().SetTextScript(TextScriptCode(static_cast<TextScript>(index)));
  }
}

void SettingDlg::OnCheckChanged(const std::string& id, bool checked) {
  GlobalSetting& s = GetGlobalSetting();
  if (id == "chAutoRun") {
    // The desktop's autostart entry only; nothing to notify. When the entry
    // cannot be written the box shows what the desktop will really do.
    if (!s.SetAutoRun(checked)) {
      if (auto* check = Find<UICheckBox>("chAutoRun")) check->SetChecked(s.IsAutoRun());
    }
    return;
  }
  // An unknown id matches no entry and changes nothing.
  for (const CheckFlag& c : kCheckFlags) {
    if (id != c.id) continue;
    s.*c.flag = checked;
    s.WriteInt(c.key, checked ? 1 : 0);
    s.Notify(c.key);
  }
}

void SettingDlg::OnSliderMoved(const std::string& id) {
  auto* slider = Find<UISlider>(id);
  if (!slider) return;
  GlobalSetting& s = GetGlobalSetting();
  // The slider shows opacity, so v is the stored transparency clamped to 0..100. Example: a slider
  // at 100 gives v 0.
  const int v = std::clamp(100 - slider->Value(), 0, 100);
  if (id == "idalpaslider") {
    // A bar that is wholly transparent could neither be seen nor clicked: the
    // file keeps the user's 0, the running widget uses 1.
    s.backalpha = v == 0 ? 1 : v;
    s.WriteInt("backalpha", v);
    s.Notify("backalpha");
  } else if (id == "idimgslider") {
    s.backimgalpha = v;
    s.WriteInt("backimgalpha", v);
    s.Notify("backimgalpha");
  } else {
    return;
  }
  // Reached only for the two known sliders.
  ShowSliderValues();
}

// Ignores a missing combo or a row outside kUiScaleChoices.
void SettingDlg::OnUiScaleChosen() {
  auto* combo = Find<UIComboBox>("uiscale_combo");
  const int row = combo ? combo->GetCurSel() : -1;
  if (row < 0 || row >= static_cast<int>(std::size(kUiScaleChoices))) return;
  GetGlobalSetting().SetUiScale(kUiScaleChoices[row]);
}

// Only themeclr is handled here; the window check skips restyling once the window is gone.
void SettingDlg::OnSettingChanged(const std::string& key) {
  if (key == "themeclr" && Native()) ApplyLook(GetGlobalSetting().themeclr);
}

// --- Themes ------------------------------------------------------------------------------

std::string SettingDlg::UserThemePath() const {
  // Builds the user theme's picture path from both the program folder and the settings folder.
  // AddTheme, DeleteTheme and RefreshUserTheme all use it.
  return SkinPath(kUserTheme, ProgramFolder(), GetGlobalSetting().Folder());
}

// An id that ThemeNumber rejects changes nothing. Otherwise only the clicked button is marked, and
// the setting is stored.
void SettingDlg::SelectTheme(const std::string& id) {
  if (ThemeNumber(id) < 0) return;
  for (int i = 0; i < kThemeCount; ++i) {
    const std::string each = "theme" + std::to_string(i);
    if (auto* button = Find<UIThemeButton>(each)) button->SetThemeSelected(each == id);
  }
  GetGlobalSetting().SetTheme(id);
}

// While the user theme is selected, its button shows and the add button hides; otherwise the
// reverse. This leaves a single user slot.
void SettingDlg::RefreshUserTheme() {
  const bool user = GetGlobalSetting().theme == kUserTheme;
  if (auto* button = Find<UIThemeButton>(kUserTheme)) {
    button->SetThumbnailFile(UserThemePath());
    button->SetVisible(user, true);
  }
  if (UIControl* add = FindById("addtheme")) add->SetVisible(!user, true);
}

void SettingDlg::AddTheme() {
  // Nothing happens without a picker or a settings folder to copy the picture into.
  if (!picker_ || GetGlobalSetting().Folder().empty()) return;
  const std::string chosen = picker_(this, {{"PNG", "*.png"}, {"JPG", "*.jpg"}});
  // An empty path stops here, and so does a window that closed while the picker ran.
  if (chosen.empty() || !Native()) return;
  // The picture is checked before anything changes: one the background could
  // not show would only leave an empty theme behind.
  std::optional<std::string> bytes = ReadPictureFile(chosen);
  if (!bytes || !DecodePicture(*bytes)) {
    MsgBoxWarn(this, kRefusedPicture, "确定");
    return;
  }
  // Written beside the old picture and renamed over it: a failed copy leaves
  // the previous picture whole.
  if (!WriteFileAtomically(UserThemePath(), *bytes, 0600)) {
    MsgBoxWarn(this, kCopyFailed, "确定");
    return;
  }
  // The window is checked again before any controls are touched.
  if (!Native()) return;
  SelectTheme(kUserTheme);
  RefreshUserTheme();
}

// Falls back to theme0 before removing the file. The result of remove is not checked, so the
// buttons refresh even when no file was there.
void SettingDlg::DeleteTheme() {
  SelectTheme("theme0");
  std::remove(UserThemePath().c_str());
  RefreshUserTheme();
}

// --- Opening ------------------------------------------------------------------------------

void ShowSettingDlg(UIWindowImp* owner) {
  // Reuses the open dialog if there is one, so an owner is needed only to create it. A reused
  // dialog is placed beside the owner it was created with, not the one passed here.
  SettingDlg* dlg = SettingDlg::Current();
  if (!dlg) {
    if (!owner) return;
    UIRefPtr<SettingDlg> made = SettingDlg::Create(owner->System(), owner);
    if (!made) return;
    made->HoldWhileOpen();
    dlg = made.get();  // the hold keeps it once `made` lets go
  }
  dlg->PlaceBesideOwner();
  dlg->ShowHost(true);
  dlg->BringToFront();
}

// Does nothing when no dialog is open.
void CloseSettingDlg() {
  if (SettingDlg* dlg = SettingDlg::Current()) dlg->CloseHost();
}

}  // namespace vr
