/*
 * Runs the online page's browser only while it is wanted. OnShown starts it through CefNativeCtrl,
 * OnHidden arms an idle timer that closes it, and a load error or a lost browser swaps the view
 * for an error line and the reload button. ShowReload and ShowError switch the reload button, the
 * error label and the browser control, and the control is hidden whenever the button shows.
 * OnlineUrl and LoadErrorText turn the settings and Chromium's net error codes into the address
 * and the message.
 */
#include "browser/PageOnline.h"

#include <unistd.h>

#include "browser/CalendarBridge.h"
#include "platform/Paths.h"
#include "ui/core/UIControl.h"

namespace vr {

namespace {

// Acts only when the visibility differs, so repeated calls cause no redundant SetVisible; a null
// control is ignored.
void Show(UIControl* control, bool show) {
  if (control && control->IsVisibleSelf() != show) control->SetVisible(show, true);
}

}  // namespace

std::string LoadErrorText(int code) {
  switch (code) {
    case -105:  // name not resolved
    case -106:  // internet disconnected
    case -109:  // address unreachable
      return "网络不通，页面没有打开";
    case -7:  // timed out
      return "连接超时，页面没有打开";
    case -100:
    case -101:
    case -102:
      return "网站拒绝了连接，页面没有打开";
    case kBrowserFailed:
      return "浏览器意外停止了";
    default:
      break;
  }
  // Certificate errors are -200 to -299.
  if (code <= -200 && code > -300) return "网站的安全证书无效，页面没有打开";
  // Any other code, including positive ones, gets the generic line.
  return "页面没有打开";
}

std::string OnlineUrl(const std::string& online, bool darkTheme, const std::string& programFolder) {
  if (online.empty())
    return "file://" + JoinPath(programFolder, "online/index.html") +
           (darkTheme ? "?type=white" : "");
  std::string url = online;
  if (url.find('/', url.find("://") == std::string::npos ? 0 : url.find("://") + 3) ==
      std::string::npos)
    url += "/";
  url += "?ct=fanyi";
  if (darkTheme) url += "&type=white";
  return url;
}

PageOnline::PageOnline(UIControl* page, EventLoop& loop, Context context)
    : page_(page), loop_(loop), context_(std::move(context)) {}

PageOnline::~PageOnline() {
  // The timer is killed first, so its callback cannot run on a destroyed page; Release then drops
  // the reference taken by AddRef in StartBrowser.
  if (idleTimer_) loop_.KillTimer(idleTimer_);
  if (ctrl_) {
    ctrl_->CloseBrowser();
    ctrl_->Release();
  }
}

void PageOnline::OnShown() {
  // Returning before kIdleStop cancels the pending stop and keeps the running browser.
  if (idleTimer_) {
    loop_.KillTimer(idleTimer_);
    idleTimer_ = 0;
  }
  if (!ctrl_ || !ctrl_->HasBrowser()) StartBrowser();
}

void PageOnline::OnHidden() {
  // At most one timer is armed, and only while a browser exists.
  if (!ctrl_ || !ctrl_->HasBrowser() || idleTimer_) return;
  idleTimer_ = loop_.AddTimer(kIdleStop, [this] {
    // The timer kills itself so it fires once; zeroing idleTimer_ lets a later OnHidden arm a new
    // one.
    loop_.KillTimer(idleTimer_);
    idleTimer_ = 0;
    StopBrowser();
  });
}

void PageOnline::StartBrowser() {
  UIControl* host = page_->FindById("cef_ctrl");
  UIControl* missing = page_->FindById("idweb_missing");
  if (!host) return;
  ChromiumOptions options;
  options.executable = context_.chromium.empty() ? FindChromium() : context_.chromium;
  options.userDataDir = JoinPath(context_.dataFolder, "web");
  // The log file is only set when the profile folder exists or could be made; otherwise Chromium's
  // output is discarded.
  if (MakeFolders(options.userDataDir)) options.logFile = JoinPath(options.userDataDir, "Cef.log");
  options.extraArgs = context_.chromiumArgs;
  if (options.executable.empty() || access(options.executable.c_str(), X_OK) != 0) {
    // Everything else of the widget works without it; the page says why it is empty.
    Show(missing, true);
    return;
  }
  Show(missing, false);
  // The control is made once and reused across restarts; the calendar functions are registered on
  // its bridge before the first browser is created.
  if (!ctrl_) {
    ctrl_ = new CefNativeCtrl(loop_, this);
    RegisterCalendarFunctions(ctrl_->Bridge(), context_.darkTheme);
    ctrl_->AddRef();  // kept while this page lives, whenever the tree goes
    host->AddChild(ctrl_);
    ctrl_->SetPos(0, 0, host->Width(), host->Height());
  }
  ShowReload(false);
  if (!ctrl_->CreateBrowser(host->Width(), host->Height(), CurrentUrl(), options))
    ShowError(kBrowserFailed);
}

void PageOnline::StopBrowser() {
  // Only the browser closes; ctrl_ stays in the tree so StartBrowser can reuse it.
  if (ctrl_) ctrl_->CloseBrowser();
}

void PageOnline::ShowReload(bool show) {
  Show(page_->FindById("idweb_reload"), show);
  // Hiding the button also clears the error line; showing it leaves the label as ShowError set it.
  if (!show) Show(page_->FindById("idweb_error"), false);
  Show(ctrl_, !show);
}

void PageOnline::ShowError(int code) {
  if (UIControl* label = page_->FindById("idweb_error")) {
    label->SetText(LoadErrorText(code));
    Show(label, true);
  }
  ShowReload(true);
}

// A 36-pixel header, then the host inset by one pixel: at 400x300 the host sits at (1,37) with
// size 398x262, and the browser control fills it.
void PageOnline::Layout(int w, int h) {
  if (UIControl* head = page_->FindById("pagehead")) head->SetPos(0, 0, w, 36);
  if (UIControl* close = page_->FindById("idcloseonline")) close->SetPos(w - 30, 8, 20, 20);
  if (UIControl* host = page_->FindById("cef_ctrl")) {
    host->SetPos(1, 37, w - 2, h - 38);
    if (ctrl_) ctrl_->SetPos(0, 0, w - 2, h - 38);
  }
  if (UIControl* reload = page_->FindById("idweb_reload"))
    reload->SetPos(w / 2 - 60, h / 2 - 20, 120, 35);
  if (UIControl* error = page_->FindById("idweb_error")) error->SetPos(0, h / 2 - 64, w, 36);
  if (UIControl* missing = page_->FindById("idweb_missing")) missing->SetPos(0, h / 2 - 20, w, 40);
}

bool PageOnline::OnClick(const std::string& id) {
  if (id != "idweb_reload") return false;
  ShowReload(false);
  // Reload reuses a running browser, or starts a new one when it was stopped or has gone.
  if (ctrl_ && ctrl_->HasBrowser())
    ctrl_->LoadUrl(CurrentUrl());
  else
    StartBrowser();
  return true;
}

void PageOnline::OnThemeChanged() {
  // A stopped browser is not started here; it picks up the new theme through CurrentUrl on its
  // next start.
  if (ctrl_ && ctrl_->HasBrowser()) ctrl_->LoadUrl(CurrentUrl());
}

void PageOnline::OnPageLoadError(CefNativeCtrl*, int code, const std::string&) {
  // The page gives way to a short message of ours and 重新加载, never to
  // Chromium's own (English) error page.
  ShowError(code);
}

void PageOnline::OnPageLoadEnd(int) {}

// A lost browser shows the same error as one that could not start.
void PageOnline::OnBrowserGone(CefNativeCtrl*) { ShowError(kBrowserFailed); }

}  // namespace vr
