/*
 * Runs the widget's main window. Create makes the native window. OnCreated, which runs once the
 * layout tree exists, finds the controls by id, wires the pages, popups and position manager, and
 * subscribes to settings and time. CreateAndShow then adds the tray icon and shows the window.
 * Each size message re-lays the top bar, the page area and the tool bar. Clicks, menu commands
 * from the window or the tray, setting changes and clock ticks drive the pages, the theme and the
 * account display. OnFinalMessage detaches everything and ends the event loop.
 */
#include "app/VeskoRiliWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/DayMonthArea.h"
#include "app/ImportIcsDlg.h"
#include "app/PickImageFile.h"
#include "app/SettingDlg.h"
#include "app/TrayIcon.h"
#include "app/UIPortrait.h"
#include "app/UIReSizeCtrl.h"
#include "app/WindowIcons.h"
#include "app/WndPosMgr.h"
#include "app/theme/ApplyThemeColor.h"
#include "app/theme/Theme.h"
#include "app/theme/UIMainBgnd.h"
#include "browser/PageOnline.h"
#include "interop/IcsExport.h"
#include "net/NetSettings.h"
#include "net/UpdateCheck.h"
#include "net/UrlText.h"
#include "net/VeskoUpdate.h"
#include "pages/NoteEditors.h"
#include "pages/PageBirthDay.h"
#include "pages/PageCalc.h"
#include "pages/PageNote.h"
#include "pages/PagePass.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/OpenUrl.h"
#include "platform/Paths.h"
#include "platform/WindowSystem.h"
#include "records/NoteMgr.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/core/TextScript.h"
#include "ui/core/UIEvent.h"
#include "ui/core/UIMessages.h"
#include "ui/core/WindowMessages.h"
#include "ui/menu/MenuLoader.h"
#include "ui/menu/MenuMnemonic.h"
#include "ui/menu/SkinMenu.h"
#include "views/CalendarPopups.h"
#include "views/UIRiliCtrl.h"
#include "weather/WeatherMgr.h"

namespace vr {
namespace {

// Ids of the pages inside idrilipage; ShowPage keeps exactly one of them visible. page5 and page6
// are also told when they are hidden and shown.
constexpr const char* kPages[] = {"page1", "page2", "page3", "page4", "page5", "page6"};
// Heights of the top and tool bars; the pages get what remains less the 2-pixel border, e.g. 500 −
// 90 − 60 − 2 = 348.
constexpr int kTopHeight = 90;
constexpr int kToolHeight = 60;
// Larger than any screen; a hand-edited size beyond it is not believed.
constexpr int kMaxSide = 8192;

// Menu item ids of xml\mainmenu.xml.
enum MenuCommand {
  // Ids start at 1 because ShowMainMenuAt runs only a positive choice, so 0 or less means nothing
  // was chosen.
  kMenuHomepage = 1,
  kMenuCheckUpdate = 2,
  kMenuFeedback = 3,
  kMenuSettings = 4,
  kMenuExit = 5,
  kMenuHide = 6,
  kMenuImportIcs = 7,
  kMenuExportIcs = 8,
};

// Shared by the import and export file dialogs.
const std::vector<FileFilter> kIcsFilters = {{"iCalendar 日历文件", "*.ics"}};

// Close buttons of the pages: each returns to the calendar.
bool IsPageCloseButton(const std::string& id) {
  // Checked only after the online page has declined the click in OnNotify, so that page may claim
  // ids first.
  for (const char* close : {"idcloseNote", "idclosebirdday", "idclosecalc", "idclosefanyi",
                            "idcloseonline", "idclosepass", "idclosesetting"}) {
    if (id == close) return true;
  }
  return false;
}

}  // namespace

VeskoRiliWnd::VeskoRiliWnd(WindowSystem& system, const Clock& clock)
    : UIHostWnd(system, "xml\\main.xml"), clock_(clock) {
  SetSizing(true);
}

VeskoRiliWnd::~VeskoRiliWnd() {
  // The tray icon goes first because its destructor reaches back through this window to kill its
  // timers, so it must run while the window is whole. Each later detach happens only if its attach
  // took place.
  tray_.reset();
  if (placing_) GetWndPosMgr().Attach(nullptr, nullptr, nullptr);
  if (observing_) {
    GetGlobalSetting().RemoveObserver(this);
    GlobalTimeService().RemoveTimeObserver(this);
  }
}

bool VeskoRiliWnd::Create() {
  WindowParams params;
  // A placeholder size; RestorePlacement below sets the stored size once the tree exists.
  params.bounds = WinRect::FromXYWH(0, 0, 200, 200);
  params.title = kTitle;
  params.kind = WindowKind::kNormal;
  params.perPixelAlpha = true;
  // A desktop widget: no task-bar or pager entry of its own.
  params.skipTaskbar = true;
  params.skipPager = true;
  params.sticky = true;
  params.layer = WindowLayer::kBelow;
  // root_ is set by OnCreated, so a tree without a first child fails creation just as a missing
  // native window does.
  if (!CreateNative(params) || !root_) return false;
  Native()->SetIcons(AppWindowIcons());
  // Shows the time at once instead of waiting for the first tick.
  SetClockText(clock_.Now());
  if (monthArea_) monthArea_->GoToday();
  ApplyComposition();
  RestorePlacement();
  return true;
}

bool VeskoRiliWnd::CreateAndShow() {
  if (!Create()) return false;
  // Made after Create because the tray reads the native window's id when it is built; from Add on,
  // the icon keeps itself added.
  tray_ = std::make_unique<TrayIcon>(*this);
  tray_->Add();
  ShowHost(false);
  return true;
}

void VeskoRiliWnd::OnCreated() {
  // Without a root nothing else is wired, and Create reports failure.
  root_ = GetRelative(kFirstChild);
  if (!root_) return;
  rootWnd_ = FindById("idRootWnd");
  top_ = FindById("idtop");
  pageHost_ = FindById("idrilipage");
  if (UIControl* page6 = pageHost_ ? pageHost_->FindById("page6") : nullptr) {
    PageOnline::Context context;
    // The online page reads the theme and the address through these lambdas at each call, so later
    // setting changes reach it.
    context.darkTheme = [] { return GetGlobalSetting().themeclr; };
    context.onlineAddress = [] { return CurrentNetSettings().online; };
    context.programFolder = ProgramFolder();
    context.dataFolder = DataFolder();
    online_ = std::make_unique<PageOnline>(page6, System().Loop(), std::move(context));
  }
  tool_ = FindById("idtool");
  // The bars are the widget's background: a press on them falls through to
  // idRootWnd, which moves the window (unless it is locked).
  for (UIControl* bar : {top_, tool_})
    if (bar) bar->SetAttribute("hit", "false");
  time_ = FindById("idtime");
  UIControl* area = FindById("iddaymontharea");
  // The class name is checked before the static cast, so any other control under that id is left
  // unused.
  if (area && std::string(area->ClassName()) == "DayMonthArea") {
    monthArea_ = static_cast<DayMonthArea*>(area);
  }
  UIControl* grid = FindById("idrili");
  if (grid && std::string(grid->ClassName()) == "UIRiliCtrl") {
    calendar_ = static_cast<UIRiliCtrl*>(grid);
  }
  if (calendar_) {
    calendar_->SetClock(clock_);
    popups_ = std::make_unique<CalendarPopups>(*this, GlobalNoteMgr());
    calendar_->SetActions(popups_.get());
    calendar_->SetDayDetailPresenter(popups_.get());
  }
  UIControl* portrait = FindById("idportrait");
  if (portrait && std::string(portrait->ClassName()) == "UIPortrait") {
    portrait_ = static_cast<UIPortrait*>(portrait);
  }
  if (auto* grip = dynamic_cast<UIReSizeCtrl*>(FindById("idUIReSizeCtrl")))
    grip->SetMinSize(kDefaultWidth, kDefaultHeight);
  GetWndPosMgr().Attach(this, FindById("idmain_lock"), FindById("idmain_unlock"));
  // Before the position manager docks the window, the day detail popup is closed.
  GetWndPosMgr().SetBeforeDock([this] {
    if (popups_) popups_->HideDetail();
  });
  // Set once attached. The destructor and OnFinalMessage detach, and FilterMessage forwards
  // messages, only while this is true.
  placing_ = true;
  noteEditors_ = std::make_unique<NoteEditors>(*this, GlobalNoteMgr(), clock_);
  // The popups get the note editor only once it exists.
  if (popups_) popups_->SetNoteEditor(noteEditors_.get());
  pageNote_ = dynamic_cast<PageNote*>(FindById("page2"));
  if (pageNote_) pageNote_->Attach(GlobalNoteMgr(), clock_);
  pageBirthday_ = dynamic_cast<PageBirthDay*>(FindById("page3"));
  if (pageBirthday_) pageBirthday_->Attach(GlobalNoteMgr(), clock_);
  pagePass_ = dynamic_cast<PagePass*>(FindById("page5"));
  if (pagePass_) pagePass_->Attach(GlobalNoteMgr());
  if (auto* calc = dynamic_cast<PageCalc*>(FindById("page4"))) calc->Attach(clock_);
  if (monthArea_) monthArea_->Link(calendar_, FindById("idday"), &clock_);
  if (rootWnd_ && std::string(rootWnd_->ClassName()) == "UIMainBgnd") {
    static_cast<UIMainBgnd*>(rootWnd_)->ReloadSkin();
  }
  // The first page is shown first; ApplyTheme comes after every page is attached, so each page
  // takes the colours.
  ShowPage("page1");
  ApplyTheme();
  GetGlobalSetting().AddObserver(this);
  GlobalTimeService().AddTimeObserver(this);
  // Tells the destructor that the observers were added and must be removed.
  observing_ = true;
  Layout(Width(), Height());
}

// --- Layout ------------------------------------------------------------------

void VeskoRiliWnd::Layout(int w, int h) {
  // Before the tree exists, or for an empty size, nothing is placed.
  if (!root_ || w <= 0 || h <= 0) return;
  // rootWnd is inset by the 1-pixel border, and the bars and pages are w − 2 wide. For a 400 by
  // 500 window: rootWnd is (1, 1, 398, 498), the top bar (0, 0, 398, 90), the pages (0, 90, 398,
  // 348) and the tool bar (0, 438, 398, 60).
  if (rootWnd_) rootWnd_->SetPos(1, 1, w - 2, h - 2);
  if (top_) top_->SetPos(0, 0, w - 2, kTopHeight);
  if (pageHost_) {
    pageHost_->SetPos(0, kTopHeight, w - 2, h - kTopHeight - kToolHeight - 2);
    for (const char* name : kPages) {
      if (UIControl* page = pageHost_->FindById(name)) {
        page->SetPos(0, 0, w - 2, h - kTopHeight - kToolHeight - 2);
      }
    }
    // The online page sizes its own content to the same area.
    if (online_) online_->Layout(w - 2, h - kTopHeight - kToolHeight - 2);
  }
  if (tool_) tool_->SetPos(0, h - kToolHeight - 2, w - 2, kToolHeight);
}

void VeskoRiliWnd::RestorePlacement() {
  GlobalSetting& s = GetGlobalSetting();
  // A size smaller than the window can be or beyond any screen (a
  // hand-edited cfg.ini) falls back to the default; nothing is written.
  auto side = [](int32_t value, int minimum) {
    // A value below the default or above 8192, e.g. 9000, becomes the default; a value in range is
    // kept as it is.
    return value < minimum || value > kMaxSide ? minimum : static_cast<int>(value);
  };
  s.lastwndsizex = side(s.lastwndsizex, kDefaultWidth);
  s.lastwndsizey = side(s.lastwndsizey, kDefaultHeight);
  GetWndPosMgr().RestorePlacement();
  // The tree takes the size now rather than when the window system confirms it.
  SendWindowMessage(uimsg::kSize, 0, MakeLParam(s.lastwndsizex, s.lastwndsizey));
  // The top bar places its parts by its new width.
  if (top_) top_->Relayout();
}

// --- Pages ---------------------------------------------------------------------

void VeskoRiliWnd::ShowPage(const std::string& name) {
  if (!pageHost_) return;
  // The page being left is told before the switch; the page being entered is told after it is
  // visible.
  if (online_ && page_ == "page6" && name != "page6") online_->OnHidden();
  if (pagePass_ && page_ == "page5" && name != "page5") pagePass_->OnHidden();
  page_ = name;
  for (const char* pageName : kPages) {
    UIControl* page = pageHost_->FindById(pageName);
    if (!page) continue;
    const bool show = name == pageName;
    // Only pages whose visibility differs are touched.
    if (page->IsVisibleSelf() != show) page->SetVisible(show, true);
  }
  if (online_ && name == "page6") online_->OnShown();
  if (pagePass_ && name == "page5") pagePass_->OnShown();
}

// --- Theme ---------------------------------------------------------------------

void VeskoRiliWnd::ApplyTheme() {
  // themeclr chooses the colour scheme for the tree, the tooltips, the pages and the composition.
  const bool dark = GetGlobalSetting().themeclr;
  if (root_) ApplyThemeColor(root_, dark);
  SetToolTipDark(dark);
  ApplyPageBackgrounds();
  ApplyComposition();
  if (monthArea_) monthArea_->UpdateNoteToggles();
  if (online_) online_->OnThemeChanged();
  Invalidate(nullptr);
}

void VeskoRiliWnd::ApplyPageBackgrounds() {
  const GlobalSetting& s = GetGlobalSetting();
  // Pages and bars share one background made from the scheme and the backalpha setting.
  const std::string alphaBack = BarBackground(s.themeclr, s.backalpha);
  const char* headBack = s.themeclr ? "clr:clr=#1fffffff" : "clr:clr=#0f000000";
  if (!pageHost_) return;
  for (const char* name : kPages) {
    UIControl* page = pageHost_->FindById(name);
    if (!page) continue;
    page->SetAttribute("back", alphaBack);
    if (UIControl* head = page->FindById("pagehead")) head->SetAttribute("back", headBack);
  }
  if (calendar_) {
    // The calendar's head and body take tinted backgrounds by scheme too.
    calendar_->SetPartBackgrounds(headBack, s.themeclr ? "clr:clr=#0fffffff" : "clr:clr=#07000000");
  }
  if (pageNote_) pageNote_->ApplyTheme(s.themeclr, s.backalpha);
  if (pageBirthday_) pageBirthday_->ApplyTheme(s.themeclr, s.backalpha);
  if (pagePass_) pagePass_->ApplyTheme(s.themeclr, s.backalpha);
}

void VeskoRiliWnd::ApplyComposition() {
  const GlobalSetting& s = GetGlobalSetting();
  // Before the native window exists, only the bars' backgrounds are set.
  if (Native()) {
    Native()->SetBlurBehind(s.blur);
    // Without a compositor (and no desktop picture) the window blends over
    // an opaque colour of its scheme rather than showing black.
    ApplySchemeBackdrop(Native(), s.themeclr);
  }
  const std::string bars = BarBackground(s.themeclr, s.backalpha);
  if (top_) top_->SetAttribute("back", bars);
  if (tool_) tool_->SetAttribute("back", bars);
}

// --- Clock and settings --------------------------------------------------------

void VeskoRiliWnd::SetClockText(const TimeRecord& now) {
  if (!time_) return;
  char text[32];
  // A time of 9:05:07 becomes "09:05:07".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  // An unchanged text is neither set nor repainted.
  if (time_->Text() == text) return;
  time_->SetText(text);
  // Only the clock's rectangle is repainted and pushed.
  time_->Invalidate(nullptr);
}

void VeskoRiliWnd::OnSecond(const TimeRecord& now) { SetClockText(now); }

// On a new day the calendar jumps to today and the weather is fetched again.
void VeskoRiliWnd::OnNewDay(const TimeRecord&) {
  if (monthArea_) monthArea_->GoToday();
  WeatherMgr::Instance().RequestRefresh();
}

void VeskoRiliWnd::OnSettingChanged(const std::string& key) {
  // One key can trigger several of these checks, and the whole window is repainted after any key,
  // even one not listed here.
  if (key == "themeclr") ApplyTheme();
  if (key == "theme" && rootWnd_ && std::string(rootWnd_->ClassName()) == "UIMainBgnd") {
    static_cast<UIMainBgnd*>(rootWnd_)->ReloadSkin();
  }
  if (key == "whitebgnd" || key == "blur") ApplyComposition();
  if (key == "backalpha") {
    ApplyComposition();
    ApplyPageBackgrounds();
  }
  if (key == "shownote") {
    if (monthArea_) monthArea_->UpdateNoteToggles();
    if (calendar_) calendar_->Refresh();
  }
  Invalidate(nullptr);
}

// --- Input ---------------------------------------------------------------------

int VeskoRiliWnd::OnNotify(const UIEvent& event) {
  // Anything but a click goes to the base unchanged.
  if (event.name != "click") return UIHostWnd::OnNotify(event);
  const std::string& id = event.id;
  if (id == "idbtnNote") {
    ShowPage("page2");
  } else if (id == "idbtnBirthday") {
    ShowPage("page3");
  } else if (id == "idbtnCalc") {
    ShowPage("page4");
  } else if (id == "idbtnPassword") {
    ShowPage("page5");
  } else if (id == "idbtnOnline") {
    ShowPage("page6");
  } else if (online_ && online_->OnClick(id)) {
  } else if (IsPageCloseButton(id)) {
    ShowPage("page1");
  } else if (id == "idmain_lock" || id == "idmain_unlock") {
    // The lock button locks and the unlock button unlocks.
    GetWndPosMgr().SetLock(id == "idmain_lock", true);
  } else if (id == "idmain_set") {
    OpenSettings();
  } else if (id == "idmenu") {
    ShowMainMenu();
  } else if (id == "idportrait") {
    // The user centre is a site of its own; without one the click does nothing.
    const std::string center = CurrentNetSettings().usercenter;
    if (!center.empty()) GetIVeskoUserMgr()->OpenUserCenter(JoinUrl(center, "/") + "?ct=clock");
  } else {
    // Clicks on unknown ids fall through to the base; handled clicks return 1.
    return UIHostWnd::OnNotify(event);
  }
  return 1;
}

void VeskoRiliWnd::ShowMainMenu() {
  UIControl* button = FindById("idmenu");
  UIPoint origin;
  if (button) button->ScreenOrigin(&origin);
  // The menu opens below the button's origin, offset by the button's height.
  ShowMainMenuAt(origin.x, origin.y + (button ? button->Height() : 0));
}

// The items that need an address are off while the settings have none.
static void EnableMainMenuItems(SkinMenu& menu) {
  // Used both for the window's own menu and for the tray's exported entries, so both show the same
  // items enabled.
  const NetSettings net = CurrentNetSettings();
  menu.EnableItem(kMenuHomepage, !net.homepage.empty());
  menu.EnableItem(kMenuFeedback, !net.feedback.empty());
}

void VeskoRiliWnd::ShowMainMenuAt(int x, int y) {
  if (!Native()) return;
  MenuLoader loader;
  loader.SetCallback(&EnableMainMenuItems);
  const int chosen = loader.TrackSkinMenu(this, x, y, "xml\\mainmenu.xml");
  if (chosen > 0) RunMenuCommand(chosen);
}

std::vector<TrayMenuEntry> VeskoRiliWnd::MainMenuEntries() const {
  std::vector<TrayMenuEntry> entries;
  // Built from the menu file without being shown; if it cannot be built, the list is empty.
  UIRefPtr<SkinMenu> menu = MenuLoader::BuildFromPack("xml\\mainmenu.xml");
  if (!menu) return entries;
  EnableMainMenuItems(*menu);
  for (const SkinMenuItem& item : menu->Items()) {
    TrayMenuEntry entry;
    entry.separator = item.type == SkinMenuItem::Type::kSeparator;
    entry.id = item.id;
    // The text is converted for display, and its mnemonic is written in underscore form for the
    // tray.
    entry.text = ToUnderscoreMnemonic(ToDisplayScript(item.text));
    // An entry is disabled when the item's state carries the disabled bit.
    entry.enabled = (item.state & SkinMenuItem::kDisabled) == 0;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Reached from the window's own menu and, as a posted task, from the tray; unknown ids do nothing.
void VeskoRiliWnd::RunMenuCommand(int id) {
  const NetSettings net = CurrentNetSettings();
  switch (id) {
    case kMenuHide:
      HideWindow();
      break;
    case kMenuHomepage:
      (void)OpenUrl(net.homepage);  // nothing to tell the user: the browser shows or not
      break;
    case kMenuCheckUpdate:
      GetIVeskoUpdate()->CheckNow(Handle());
      break;
    case kMenuFeedback:
      (void)OpenUrl(BuildFeedbackUrl());
      break;
    case kMenuSettings:
      OpenSettings();
      break;
    case kMenuImportIcs:
      ImportCalendar();
      break;
    case kMenuExportIcs:
      ExportCalendar();
      break;
    case kMenuExit:
      // Ending the event loop ends the program.
      System().Loop().Quit();
      break;
    default:
      break;
  }
}

void VeskoRiliWnd::OpenSettings() { ShowSettingDlg(this); }

void VeskoRiliWnd::ImportCalendar() {
  FilePick pick;
  pick.title = "导入日历";
  pick.filters = kIcsFilters;
  // An empty path means the dialog was cancelled.
  const std::string path = PickFile(this, pick);
  if (!path.empty()) (void)RunImportIcs(*this, path, GlobalNoteMgr());
}

void VeskoRiliWnd::ExportCalendar() {
  FilePick pick;
  pick.title = "导出日历";
  pick.filters = kIcsFilters;
  pick.save = true;
  pick.suggestedName = "Vesko日历.ics";
  std::string path = PickFile(this, pick);
  if (path.empty()) return;
  // ".ics" is added when missing: "cal" becomes "cal.ics". The compare is case-sensitive, so
  // "cal.ICS" becomes "cal.ICS.ics".
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".ics") != 0) path += ".ics";
  const NoteMgr& records = GlobalNoteMgr();
  IcsExportOptions options;
  options.now = std::time(nullptr);
  // The file is written atomically with mode 0644; on failure a warning names the path, and no
  // counts are shown.
  if (!WriteFileAtomically(path, ExportIcs(records.Notes(), records.Birthdays(), options), 0644)) {
    MsgBoxWarn(this, "日历文件没能写入：" + path, "确定");
    return;
  }
  MsgBox(this,
         "已导出 " + std::to_string(records.Notes().size()) + " 条记事和 " +
             std::to_string(records.Birthdays().size()) + " 个生日。",
         "确定");
}

// --- Account ---------------------------------------------------------------------

VeskoTextHandle VeskoRiliWnd::GetConfigValue(const std::string& key) {
  IVeskoUserMgr* users = GetIVeskoUserMgr();
  // Answers the user manager's questions by key; an unknown key, or TokenUrl with no api address,
  // gets an empty string.
  if (key == "UserCenterExe") return users->MakeString("VeskoRiliUserCenter.exe");
  const std::string api = CurrentNetSettings().api;
  if (key == "TokenUrl" && !api.empty()) {
    return users->MakeString(JoinUrl(api, "/") + "?ct=api&ac=exchangedtoken");
  }
  return users->MakeString({});
}

void VeskoRiliWnd::OnUserStateChanged(int32_t state) {
  IVeskoUserMgr* users = GetIVeskoUserMgr();
  std::string nickname;
  // The nickname is fetched only in the logged-in state, and its handle is released right after
  // the copy.
  if (UIPortrait::IsLoggedInState(state)) {
    VeskoTextHandle handle = users->NicknameHandle();
    nickname = users->GetText(handle);
    users->ReleaseText(handle);
  }
  if (!portrait_) return;
  portrait_->SetState(state, nickname);
  // The portrait's width follows its text.
  if (top_) top_->Relayout();
  // The relayout comes before the repaint, so the repaint shows the new places.
  if (top_) top_->Invalidate(nullptr);
}

void VeskoRiliWnd::OnPortraitChanged() {
  IVeskoUserMgr* users = GetIVeskoUserMgr();
  VeskoTextHandle handle = users->AvatarHandle();
  const std::string path = users->GetText(handle);
  users->ReleaseText(handle);
  // An empty path clears the picture.
  if (portrait_) portrait_->SetAvatarFile(path);
}

void VeskoRiliWnd::HideWindow() {
  // The window is only hidden; the tray's activation brings it back through ShowFromOutside.
  if (Native()) Native()->Hide();
}

void VeskoRiliWnd::ShowFromOutside() {
  if (!Native()) return;
  // Shown even when it believes it is: something else (a desktop's "show
  // desktop", another program) may have hidden it behind our back.
  ShowHost(false);
  // The position manager brings the window onto the screen before it is raised.
  GetWndPosMgr().ShowOnScreen();
  BringToFront();
}

// Only phase 1 messages reach the position manager, and only while it is attached.
void VeskoRiliWnd::FilterMessage(MessageRecord* record, int phase) {
  // Instead of the framework's pull into the work area after a move: the
  // position manager decides, and lets the window hide at an edge.
  if (phase == 1 && placing_) GetWndPosMgr().OnWindowMessage(*record);
}

bool VeskoRiliWnd::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                       intptr_t* result) {
  // This records the paint count before the base handles the message; a higher count afterwards
  // means this message painted a frame.
  const int paints = PaintCount();
  const bool handled = UIHostWnd::HandleWindowMessage(msg, wparam, lparam, result);
  // The base handles the size first; then the parts are placed using the low and high halves of
  // lparam.
  if (msg == uimsg::kSize) Layout(LParamLow(lparam), LParamHigh(lparam));
  // A move or resize that starts closes the day detail popup.
  if (msg == wndmsg::kEnterSizeMove && popups_) popups_->HideDetail();
  if (msg == uimsg::kPaint && PaintCount() > paints) ReportFirstFrame();
  return handled;
}

void VeskoRiliWnd::ReportFirstFrame() {
  // For the start-up measurement (bench/measure_widget.py): one line on
  // stderr when the first frame reached the screen, only when asked for.
  if (frameReported_ || !Native() || !Native()->IsVisible()) return;
  // This is set on the first visible frame whether or not the variable is set, so the check runs
  // once.
  frameReported_ = true;
  if (std::getenv("VESKORILI_REPORT_FRAME")) {
    std::fprintf(stderr, "frame\n");
    std::fflush(stderr);
  }
}

void VeskoRiliWnd::OnFinalMessage() {
  // This is the same detaching as in the destructor. The tray is gone and placing_ is cleared, so
  // the destructor repeats neither step.
  tray_.reset();
  if (placing_) GetWndPosMgr().Attach(nullptr, nullptr, nullptr);
  placing_ = false;
  // The widget's window is the program: when it is gone, the loop ends.
  System().Loop().Quit();
}

}  // namespace vr
