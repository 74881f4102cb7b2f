#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "browser/CefNativeCtrl.h"
#include "platform/EventLoop.h"

namespace vr {

class UIControl;

// The address page6 shows: net.ini's `online` with "?ct=fanyi" (and
// "&type=white" on the dark theme); without one, the page shipped in the
// program folder's online/ (a file: address, with the theme as its query).
std::string OnlineUrl(const std::string& online, bool darkTheme, const std::string& programFolder);

// Not one of Chromium's net errors: the browser could not start or stopped.
inline constexpr int kBrowserFailed = -1000;

// The line shown over 重新加载 when the page could not be shown, by Chromium's
// net error code (-105: host not found) or kBrowserFailed.
std::string LoadErrorText(int code);

// page6 ("在线"): a web page inside the widget. Chromium costs hundreds of
// megabytes, so it starts on the first visit to the page, never at start-up,
// and stops when the page has been left for kIdleStop; the next visit starts
// it again and loads the page anew.
class PageOnline : public CefNativeCtrlDel {
 public:
  static constexpr std::chrono::minutes kIdleStop{10};

  struct Context {
    std::function<bool()> darkTheme;
    std::function<std::string()> onlineAddress;  // net.ini's `online`
    std::string programFolder;
    std::string dataFolder;                 // Chromium's profile goes into its "web"
    std::string chromium;                   // the executable; FindChromium() when empty
    std::vector<std::string> chromiumArgs;  // added to its command line
  };

  // `page` is the page6 control of the window's tree; it outlives this.
  PageOnline(UIControl* page, EventLoop& loop, Context context);
  ~PageOnline() override;

  void OnShown();
  void OnHidden();
  void Layout(int width, int height);
  // A click inside the page; true when it was the reload button.
  bool OnClick(const std::string& id);
  // The colour scheme changed: the page loads its address for the new one.
  void OnThemeChanged();

  CefNativeCtrl* Browser() const { return ctrl_; }
  std::string CurrentUrl() const {
    return OnlineUrl(context_.onlineAddress(), context_.darkTheme(), context_.programFolder);
  }

  // --- CefNativeCtrlDel ---
  void OnPageLoadError(CefNativeCtrl* ctrl, int code, const std::string& url) override;
  void OnPageLoadEnd(int httpStatus) override;
  void OnBrowserGone(CefNativeCtrl* ctrl) override;

 private:
  void StartBrowser();
  void StopBrowser();
  void ShowReload(bool show);
  // Hides the page behind its error line and 重新加载.
  void ShowError(int code);

  UIControl* page_;
  EventLoop& loop_;
  Context context_;
  CefNativeCtrl* ctrl_ = nullptr;  // a child of cef_ctrl, owned by the tree
  EventLoop::TimerId idleTimer_ = 0;
};

}  // namespace vr
