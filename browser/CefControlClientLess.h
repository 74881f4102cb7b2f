#pragma once
#include <json/value.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "browser/BrowserFrame.h"
#include "browser/DevToolsPipe.h"
#include "browser/PageWatch.h"

namespace vr {

// What the client of one page reports to its host control.
class CefControlClientLessDel {
 public:
  virtual ~CefControlClientLessDel() = default;
  // A bridge message from a page script ("vesko_call", "vesko_call_cb") with
  // its list; `contextId` names the script context that sent it.
  virtual void OnProcessMessage(const std::string& name, const Json::Value& list,
                                int contextId) = 0;
  // A navigation failed; `code` is Chromium's net error (-105: host not found).
  virtual void OnLoadError(int code, const std::string& text, const std::string& url) = 0;
  virtual void OnLoadEnd(int httpStatus) = 0;
  // A new picture of the view.
  virtual void OnPaint(BrowserFrame&& frame) = 0;
  // The browser process ended by itself (crash, killed), or the page's
  // renderer crashed again and again; the browser is stopped.
  virtual void OnBrowserGone() = 0;
  // The page's pointer shape, caret or copied text changed (PageWatch).
  virtual void OnPageNotice(const PageNotice& notice) { (void)notice; }
};

// Input modifiers as the DevTools protocol counts them.
enum BrowserModifier { kModAlt = 1, kModCtrl = 2, kModMeta = 4, kModShift = 8 };

// One key for the page, as Chromium takes it: a press (with the text it
// types, if any: the page then also sees keypress and the text goes in), a
// release, or a lone character (text that came without a key).
struct BrowserKey {
  enum class Kind { kDown, kUp, kChar } kind = Kind::kDown;
  int windowsKeyCode = 0;
  std::string key;   // DOM key ("Enter", "a")
  std::string code;  // DOM code ("Enter", "KeyA")
  std::string text;  // what the press types, or the lone character
  int modifiers = 0;
  int location = 0;  // 3: the numeric keypad
  bool autoRepeat = false;
};

// The client of one windowless page. The engine is Chromium driven over its
// DevTools protocol pipe: its first tab is attached, painted through the
// screencast and fed input events. Handlers: no context menu (no right button
// reaches the page), downloads denied, console ignored, script dialogs
// answered at once, new windows opened in the system browser and closed,
// storage of every web origin the page reaches held to kStorageQuota,
// <select> lists drawn by the page itself so that they appear in its picture.
class CefControlClientLess {
 public:
  // What one origin may keep (IndexedDB, caches, file systems): 20 MiB.
  static constexpr int64_t kStorageQuota = 20 * 1024 * 1024;

  // `openExternal` opens an address in the system browser.
  CefControlClientLess(EventLoop& loop, CefControlClientLessDel* del,
                       std::function<bool(const std::string&)> openExternal);
  ~CefControlClientLess();
  CefControlClientLess(const CefControlClientLess&) = delete;
  CefControlClientLess& operator=(const CefControlClientLess&) = delete;

  // Starts the browser with a view of `width` × `height`; false when Chromium
  // could not be started. The pending URL loads once the tab is attached.
  [[nodiscard]] bool Start(const ChromiumOptions& options, int width, int height);
  void Stop();
  bool Running() const { return pipe_.Running(); }
  // The tab is attached and set up; loads and input reach the page.
  bool Attached() const { return ready_; }

  void LoadUrl(const std::string& url);
  void ResizeView(int width, int height);
  // Device pixels per page pixel (2 at 200 %): the page lays out at the
  // view's size and its frames come at that size times `factor`, so text
  // is drawn at the screen's resolution rather than enlarged. Chromium's
  // frames keep the density it started with, so a change while it runs
  // starts it again at the new one (from the loop, soon after) and loads
  // the page it showed.
  void SetDeviceScale(double factor);
  double DeviceScale() const { return scale_; }

  void SendMouseMove(int x, int y, int modifiers, bool leaving);
  void SendMouseClick(int x, int y, bool up, int modifiers);
  void SendMouseWheel(int x, int y, int deltaX, int deltaY, int modifiers);
  void SendKeyEvent(const BrowserKey& key);
  void SendFocusEvent(bool focused);
  // The mouse was taken away while its button was down: the page sees the
  // button released where it was last, and any drag ends.
  void SendCaptureLostEvent();
  // Committed input-method text, inserted at the caret.
  void InsertText(const std::string& text);
  // Pastes `text` from the desktop's clipboard into the focused element, as
  // Ctrl+V does in a browser (the page gets its paste event).
  void Paste(const std::string& text);

  // Delivers a message to the bridge of the page's script context.
  void SendProcessMessage(const std::string& name, const Json::Value& list, int contextId);

  ChromiumPipe& Pipe() { return pipe_; }

 private:
  void Attach(const std::string& targetId);
  void Setup();
  void OnEvent(const std::string& method, const Json::Value& params, const std::string& sessionId);
  void Command(const std::string& method, const Json::Value& params = Json::Value(),
               ChromiumPipe::Reply reply = {});
  void StartScreencast();
  void Navigate();
  // Holds `origin` to kStorageQuota (once per browser run), then runs `then`.
  void LimitStorage(const std::string& origin, std::function<void()> then = {});
  void OnBindingCalled(const Json::Value& params);
  void OnContextCreated(const Json::Value& params);
  // Starts the browser again at the current scale, on the same page.
  void Restart();

  EventLoop& loop_;
  CefControlClientLessDel* del_;
  std::function<bool(const std::string&)> openExternal_;
  ChromiumPipe pipe_;
  std::string targetId_;
  std::string session_;
  std::string pendingUrl_;
  std::string pageUrl_;  // what the main frame shows (or failed to), for a restart
  ChromiumOptions options_;
  double startedScale_ = 1;  // the density of the running browser's frames
  EventLoop::TimerId restartTimer_ = 0;
  std::set<std::string> limitedOrigins_;
  std::string userAgent_;       // Chromium's own, without "Headless"
  int watchContext_ = 0;        // the watch world of the main frame; 0 while none
  bool errorReported_ = false;  // for the navigation under way
  int width_ = 1;
  int height_ = 1;
  double scale_ = 1;
  bool ready_ = false;
  int mainStatus_ = 0;
  static constexpr int kCrashRetries = 2;
  int crashes_ = 0;
  bool mouseDown_ = false;
  int mouseX_ = 0;
  int mouseY_ = 0;
};

// Chromium's number for a net error name ("net::ERR_NAME_NOT_RESOLVED" → -105);
// -2 (failed) for names it does not know.
int NetErrorCode(const std::string& errorText);

// A desktop browser's user agent from headless Chromium's own
// ("HeadlessChrome/…" becomes "Chrome/…").
std::string DesktopUserAgent(const std::string& headless);

// The web origin of an http(s) address as Chromium writes it
// ("http://127.0.0.1:8080", no default port); empty for other addresses.
std::string WebOrigin(const std::string& url);

}  // namespace vr
