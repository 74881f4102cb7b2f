#include "browser/CefControlClientLess.h"

#include <json/reader.h>
#include "net/CurlCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "browser/JsonField.h"
#include "browser/ScriptBridge.h"

namespace vr {

namespace {

Json::Value Point(const char* type, int x, int y, int modifiers) {
  Json::Value p(Json::objectValue);
  p["type"] = type;
  p["x"] = x;
  p["y"] = y;
  p["modifiers"] = modifiers;
  return p;
}

// A <select>'s list is a widget of its own, which the screencast never shows
// (the page would look as if the click did nothing). Lists drawn by the page
// itself ("base-select") are part of the page's picture, over the view at
// their place, and take the mouse and keys like the rest of the page. Added
// as a constructed sheet in a layer: it needs no <head>, and the page's own
// style wins wherever it says otherwise.
constexpr const char* kInPageLists = R"JS((function () {
  var sheet = new CSSStyleSheet();
  sheet.replaceSync('@layer vesko { select, ::picker(select) { appearance: base-select; } }');
  document.adoptedStyleSheets = [sheet].concat(document.adoptedStyleSheets);
})();)JS";

}  // namespace

int NetErrorCode(const std::string& errorText) {
  static const std::pair<const char*, int> kCodes[] = {
      {"net::ERR_ABORTED", -3},
      {"net::ERR_TIMED_OUT", -7},
      {"net::ERR_ACCESS_DENIED", -10},
      {"net::ERR_CONNECTION_CLOSED", -100},
      {"net::ERR_CONNECTION_RESET", -101},
      {"net::ERR_CONNECTION_REFUSED", -102},
      {"net::ERR_NAME_NOT_RESOLVED", -105},
      {"net::ERR_INTERNET_DISCONNECTED", -106},
      {"net::ERR_SSL_PROTOCOL_ERROR", -107},
      {"net::ERR_ADDRESS_UNREACHABLE", -109},
      {"net::ERR_CERT_COMMON_NAME_INVALID", -200},
      {"net::ERR_CERT_DATE_INVALID", -201},
      {"net::ERR_CERT_AUTHORITY_INVALID", -202},
      {"net::ERR_FILE_NOT_FOUND", -6},
  };
  for (const auto& [name, code] : kCodes)
    if (errorText == name) return code;
  return -2;
}

std::string DesktopUserAgent(const std::string& headless) {
  std::string agent = headless;
  const std::string mark = "HeadlessChrome/";
  for (size_t at; (at = agent.find(mark)) != std::string::npos;)
    agent.replace(at, mark.size(), "Chrome/");
  return agent;
}

std::string WebOrigin(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string origin;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    const std::string s = scheme;
    if (s == "http" || s == "https") {
      // Chromium writes hosts in lower case. (A non-ASCII host gives no
      // origin here; its limit follows when the frame commits.)
      std::string h = host;
      for (char& c : h)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      origin = s + "://" + h;
      // Only a port other than the scheme's own is part of the origin.
      if (curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_NO_DEFAULT_PORT) == CURLUE_OK)
        origin += std::string(":") + port;
    }
  }
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(parsed);
  return origin;
}

CefControlClientLess::CefControlClientLess(EventLoop& loop, CefControlClientLessDel* del,
                                           std::function<bool(const std::string&)> openExternal)
    : loop_(loop), del_(del), openExternal_(std::move(openExternal)), pipe_(loop) {
  pipe_.SetEventHandler(
      [this](const std::string& method, const Json::Value& params, const std::string& sessionId) {
        OnEvent(method, params, sessionId);
      });
  pipe_.SetExitHandler([this] {
    targetId_.clear();
    session_.clear();
    watchContext_ = 0;
    limitedOrigins_.clear();
    ready_ = false;
    del_->OnBrowserGone();
  });
}

CefControlClientLess::~CefControlClientLess() { Stop(); }

bool CefControlClientLess::Start(const ChromiumOptions& options, int width, int height) {
  if (pipe_.Running()) return true;
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  options_ = options;
  startedScale_ = scale_;
  // Chromium's screen capture comes at the browser's own density: only a
  // browser started at the screen's scale sends frames in device pixels.
  ChromiumOptions dense = options;
  char factor[64];
  std::snprintf(factor, sizeof factor, "--force-device-scale-factor=%g", scale_);
  dense.extraArgs.push_back(factor);
  if (!pipe_.Start(dense)) return false;
  Json::Value discover(Json::objectValue);
  discover["discover"] = true;
  pipe_.Send("Target.setDiscoverTargets", discover);
  Json::Value deny(Json::objectValue);
  deny["behavior"] = "deny";
  pipe_.Send("Browser.setDownloadBehavior", deny);
  // Answered before the tab is attached below: the pipe answers in order.
  pipe_.Send("Browser.getVersion", Json::Value(), {},
             [this](const Json::Value& result, const std::string&) {
               userAgent_ = DesktopUserAgent(TextField(result, "userAgent"));
             });
  // The tab Chromium opened at start is reused: a new one would cost a renderer.
  pipe_.Send("Target.getTargets", Json::Value(), {},
             [this](const Json::Value& result, const std::string&) {
               const Json::Value& infos = Field(result, "targetInfos");
               if (infos.isArray())
                 for (const auto& info : infos)
                   if (TextField(info, "type") == "page" && !TextField(info, "targetId").empty())
                     return Attach(TextField(info, "targetId"));
               Json::Value create(Json::objectValue);
               create["url"] = "about:blank";
               pipe_.Send("Target.createTarget", create, {},
                          [this](const Json::Value& created, const std::string&) {
                            const std::string id = TextField(created, "targetId");
                            if (!id.empty()) Attach(id);
                          });
             });
  return true;
}

void CefControlClientLess::Stop() {
  if (restartTimer_) loop_.KillTimer(restartTimer_);
  restartTimer_ = 0;
  pipe_.Stop();
  targetId_.clear();
  session_.clear();
  watchContext_ = 0;
  limitedOrigins_.clear();
  ready_ = false;
}

void CefControlClientLess::Attach(const std::string& targetId) {
  targetId_ = targetId;
  Json::Value attach(Json::objectValue);
  attach["targetId"] = targetId;
  attach["flatten"] = true;
  pipe_.Send("Target.attachToTarget", attach, {},
             [this](const Json::Value& result, const std::string&) {
               session_ = TextField(result, "sessionId");
               if (session_.empty()) return;
               Setup();
             });
}

void CefControlClientLess::Setup() {
  // The tab is made ready before anything loads: Chromium answers these out
  // of order and a navigation may overtake them, so the pending URL waits
  // for every answer (a document that loaded before the bridge script was
  // added would have no bridge).
  ready_ = false;
  auto remaining = std::make_shared<int>(0);
  const auto step = [this, remaining](const std::string& method, const Json::Value& params) {
    ++*remaining;
    Command(method, params, [this, remaining](const Json::Value&, const std::string&) {
      if (--*remaining > 0) return;
      ready_ = true;
      ResizeView(width_, height_);
      if (!pendingUrl_.empty()) Navigate();
    });
  };
  step("Page.enable", Json::Value());
  step("Runtime.enable", Json::Value());
  Json::Value binding(Json::objectValue);
  binding["name"] = kBridgeBinding;
  step("Runtime.addBinding", binding);
  Json::Value script(Json::objectValue);
  script["source"] = BridgeScript();
  step("Page.addScriptToEvaluateOnNewDocument", script);
  Json::Value lists(Json::objectValue);
  lists["source"] = kInPageLists;
  step("Page.addScriptToEvaluateOnNewDocument", lists);
  // The host's own script, in a world of its own that the page cannot reach.
  Json::Value watchBinding(Json::objectValue);
  watchBinding["name"] = kWatchBinding;
  watchBinding["executionContextName"] = kWatchWorld;
  step("Runtime.addBinding", watchBinding);
  Json::Value watch(Json::objectValue);
  watch["source"] = PageWatchScript();
  watch["worldName"] = kWatchWorld;
  step("Page.addScriptToEvaluateOnNewDocument", watch);
  // Sites get the page a desktop Chromium would get.
  if (!userAgent_.empty()) {
    Json::Value agent(Json::objectValue);
    agent["userAgent"] = userAgent_;
    step("Emulation.setUserAgentOverride", agent);
  }
  // The page's background stays Chromium's opaque white wherever the page
  // sets none: text is drawn on it with its full sharpness.
  Json::Value focus(Json::objectValue);
  focus["enabled"] = true;
  step("Emulation.setFocusEmulationEnabled", focus);
}

void CefControlClientLess::Command(const std::string& method, const Json::Value& params,
                                   ChromiumPipe::Reply reply) {
  if (!session_.empty()) pipe_.Send(method, params, session_, std::move(reply));
}

void CefControlClientLess::LoadUrl(const std::string& url) {
  pendingUrl_ = url;
  pageUrl_.clear();
  if (ready_) Navigate();
}

void CefControlClientLess::Navigate() {
  const std::string url = pendingUrl_;
  errorReported_ = false;
  // The limit is in place before the page's first script can store anything.
  LimitStorage(WebOrigin(url), [this, url] {
    Json::Value nav(Json::objectValue);
    nav["url"] = url;
    Command("Page.navigate", nav, [this, url](const Json::Value& result, const std::string& error) {
      if (!error.empty()) return del_->OnLoadError(-2, error, url);
      const std::string text = TextField(result, "errorText");
      // A navigation that another one replaced is no failure.
      if (text.empty() || text == "net::ERR_ABORTED") return;
      errorReported_ = true;
      del_->OnLoadError(NetErrorCode(text), text, url);
    });
  });
}

void CefControlClientLess::LimitStorage(const std::string& origin, std::function<void()> then) {
  const bool web = origin.rfind("http://", 0) == 0 || origin.rfind("https://", 0) == 0;
  if (!web || !limitedOrigins_.insert(origin).second) {
    if (then) then();
    return;
  }
  // Chromium keeps the override while this session lasts; the quota it
  // enforces for IndexedDB, caches and file systems is then this one.
  Json::Value quota(Json::objectValue);
  quota["origin"] = origin;
  quota["quotaSize"] = static_cast<Json::Int64>(kStorageQuota);
  Command("Storage.overrideQuotaForOrigin", quota,
          [then = std::move(then)](const Json::Value&, const std::string&) {
            if (then) then();
          });
}

void CefControlClientLess::ResizeView(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  if (!ready_) return;
  Json::Value metrics(Json::objectValue);
  metrics["width"] = width_;
  metrics["height"] = height_;
  metrics["deviceScaleFactor"] = scale_;
  metrics["mobile"] = false;
  Command("Emulation.setDeviceMetricsOverride", metrics);
  // After a metrics change the running screencast may never send the new
  // size, so it is restarted.
  Command("Page.stopScreencast");
  StartScreencast();
}

void CefControlClientLess::SetDeviceScale(double factor) {
  factor = std::clamp(factor, 1.0, 4.0);
  if (factor == scale_) return;
  scale_ = factor;
  ResizeView(width_, height_);
  if (!pipe_.Running() || restartTimer_) return;
  // Not from inside the caller (a paint): stopping waits for the browser.
  restartTimer_ = loop_.AddTimer(std::chrono::milliseconds(0), [this] {
    loop_.KillTimer(restartTimer_);
    restartTimer_ = 0;
    if (pipe_.Running() && scale_ != startedScale_) Restart();
  });
}

void CefControlClientLess::Restart() {
  const std::string url = pageUrl_.empty() ? pendingUrl_ : pageUrl_;
  Stop();
  if (!Start(options_, width_, height_)) return del_->OnBrowserGone();
  if (!url.empty()) LoadUrl(url);
}

void CefControlClientLess::StartScreencast() {
  Json::Value cast(Json::objectValue);
  cast["format"] = "png";
  cast["maxWidth"] = static_cast<int>(std::lround(width_ * scale_));
  cast["maxHeight"] = static_cast<int>(std::lround(height_ * scale_));
  cast["everyNthFrame"] = 1;
  Command("Page.startScreencast", cast);
}

void CefControlClientLess::OnEvent(const std::string& method, const Json::Value& params,
                                   const std::string& sessionId) {
  if (method == "Target.targetCreated") {
    // A tab opened by ours (target=_blank, window.open): its address went to
    // the system browser through Page.windowOpen; the tab itself is closed.
    const Json::Value& info = Field(params, "targetInfo");
    if (!targetId_.empty() && TextField(info, "openerId") == targetId_ &&
        !TextField(info, "targetId").empty()) {
      Json::Value close(Json::objectValue);
      close["targetId"] = TextField(info, "targetId");
      pipe_.Send("Target.closeTarget", close);
    }
    return;
  }
  if (sessionId.empty() || sessionId != session_) return;
  if (method == "Page.screencastFrame") {
    // Acknowledged at once: a late ack holds back the next frames.
    Json::Value ack(Json::objectValue);
    const std::optional<int> frameSession = IntField(params, "sessionId");
    if (!frameSession) return;
    ack["sessionId"] = *frameSession;
    Command("Page.screencastFrameAck", ack);
    BrowserFrame frame;
    if (DecodeFrame(TextField(params, "data"), &frame)) del_->OnPaint(std::move(frame));
  } else if (method == "Page.javascriptDialogOpening") {
    // Dialogs are suppressed: answered at once, as if dismissed.
    Json::Value answer(Json::objectValue);
    answer["accept"] = false;
    Command("Page.handleJavaScriptDialog", answer);
  } else if (method == "Page.windowOpen") {
    const std::string url = TextField(params, "url");
    if (openExternal_ && !url.empty()) openExternal_(url);
  } else if (method == "Page.frameNavigated") {
    // Links, redirects and frames reach origins of their own.
    const Json::Value& frame = Field(params, "frame");
    LimitStorage(TextField(frame, "securityOrigin"));
    // Chromium's error page in the main frame, after a link or a reload the
    // page made itself: the host shows its own message instead.
    const std::string unreachable = TextField(frame, "unreachableUrl");
    if (TextField(frame, "id") == targetId_)
      pageUrl_ = unreachable.empty() ? TextField(frame, "url") : unreachable;
    if (TextField(frame, "id") == targetId_ && !unreachable.empty() && !errorReported_) {
      errorReported_ = true;
      del_->OnLoadError(-2, "", unreachable);
    }
  } else if (method == "Runtime.executionContextCreated") {
    OnContextCreated(params);
  } else if (method == "Runtime.executionContextsCleared") {
    watchContext_ = 0;
  } else if (method == "Page.loadEventFired") {
    crashes_ = 0;
    del_->OnLoadEnd(mainStatus_);
  } else if (method == "Inspector.targetCrashed") {
    // The renderer died (now and then one does right after start): the page
    // is loaded again in a new one. A page that keeps crashing it is given up
    // as if the browser had gone, and the host offers to load it again.
    if (++crashes_ <= kCrashRetries && !pendingUrl_.empty()) return Navigate();
    Stop();
    del_->OnBrowserGone();
  } else if (method == "Runtime.bindingCalled") {
    OnBindingCalled(params);
  }
}

void CefControlClientLess::OnBindingCalled(const Json::Value& params) {
  const std::optional<int> context = IntField(params, "executionContextId");
  const std::string binding = TextField(params, "name");
  if (!context) return;
  if (binding == kBridgeBinding) {
    std::string name;
    Json::Value list;
    if (ParseBridgeMessage(TextField(params, "payload"), &name, &list))
      del_->OnProcessMessage(name, list, *context);
  } else if (binding == kWatchBinding && *context == watchContext_) {
    // Only the main frame's watcher speaks for the view.
    PageNotice notice;
    if (ParsePageNotice(TextField(params, "payload"), &notice)) del_->OnPageNotice(notice);
  }
}

void CefControlClientLess::OnContextCreated(const Json::Value& params) {
  const Json::Value& context = Field(params, "context");
  const Json::Value& aux = Field(context, "auxData");
  const std::optional<int> id = IntField(context, "id");
  if (id && TextField(context, "name") == kWatchWorld && TextField(aux, "frameId") == targetId_)
    watchContext_ = *id;
}

void CefControlClientLess::SendMouseMove(int x, int y, int modifiers, bool leaving) {
  // Leaving is a move to outside the view: the page sees mouseleave.
  Json::Value e =
      leaving ? Point("mouseMoved", -1, -1, modifiers) : Point("mouseMoved", x, y, modifiers);
  e["button"] = mouseDown_ ? "left" : "none";
  e["buttons"] = mouseDown_ ? 1 : 0;
  if (!leaving) {
    mouseX_ = x;
    mouseY_ = y;
  }
  Command("Input.dispatchMouseEvent", e);
}

void CefControlClientLess::SendMouseClick(int x, int y, bool up, int modifiers) {
  Json::Value e = Point(up ? "mouseReleased" : "mousePressed", x, y, modifiers);
  e["button"] = "left";
  e["buttons"] = up ? 0 : 1;
  e["clickCount"] = 1;
  mouseDown_ = !up;
  mouseX_ = x;
  mouseY_ = y;
  Command("Input.dispatchMouseEvent", e);
}

void CefControlClientLess::SendMouseWheel(int x, int y, int deltaX, int deltaY, int modifiers) {
  Json::Value e = Point("mouseWheel", x, y, modifiers);
  e["deltaX"] = deltaX;
  e["deltaY"] = deltaY;
  Command("Input.dispatchMouseEvent", e);
}

void CefControlClientLess::SendKeyEvent(const BrowserKey& key) {
  Json::Value e(Json::objectValue);
  // A press that types goes as "keyDown": Chromium then dispatches keydown,
  // keypress and the text, as for a real key.
  e["type"] = key.kind == BrowserKey::Kind::kUp     ? "keyUp"
              : key.kind == BrowserKey::Kind::kChar ? "char"
              : key.text.empty()                    ? "rawKeyDown"
                                                    : "keyDown";
  e["modifiers"] = key.modifiers;
  if (key.location) e["location"] = key.location;
  if (key.autoRepeat) e["autoRepeat"] = true;
  if (key.windowsKeyCode) {
    e["windowsVirtualKeyCode"] = key.windowsKeyCode;
    e["nativeVirtualKeyCode"] = key.windowsKeyCode;
  }
  if (!key.key.empty()) e["key"] = key.key;
  if (!key.code.empty()) e["code"] = key.code;
  if (!key.text.empty()) {
    e["text"] = key.text;
    e["unmodifiedText"] = key.text;
  }
  Command("Input.dispatchKeyEvent", e);
}

void CefControlClientLess::SendFocusEvent(bool focused) {
  Json::Value focus(Json::objectValue);
  focus["enabled"] = focused;
  Command("Emulation.setFocusEmulationEnabled", focus);
}

void CefControlClientLess::SendCaptureLostEvent() {
  if (!mouseDown_) return;
  SendMouseClick(mouseX_, mouseY_, true, 0);
  Command("Input.cancelDragging");
}

void CefControlClientLess::InsertText(const std::string& text) {
  Json::Value insert(Json::objectValue);
  insert["text"] = text;
  Command("Input.insertText", insert);
}

void CefControlClientLess::Paste(const std::string& text) {
  if (!watchContext_) return InsertText(text);
  Json::Value eval(Json::objectValue);
  eval["expression"] = PasteExpression(text);
  eval["contextId"] = watchContext_;
  Command("Runtime.evaluate", eval);
}

void CefControlClientLess::SendProcessMessage(const std::string& name, const Json::Value& list,
                                              int contextId) {
  Json::Value eval(Json::objectValue);
  eval["expression"] = BridgeDelivery(name, list);
  eval["contextId"] = contextId;
  Command("Runtime.evaluate", eval);
}

}  // namespace vr
