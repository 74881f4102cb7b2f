#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "browser/BrowserFrame.h"
#include "browser/CefControlClientLess.h"
#include "browser/ScriptBridge.h"
#include "ui/core/UIControl.h"

namespace vr {

class CefNativeCtrl;

// What the control's owner (the online page) hears of its page.
class CefNativeCtrlDel {
 public:
  virtual ~CefNativeCtrlDel() = default;
  virtual void OnPageLoadError(CefNativeCtrl* ctrl, int code, const std::string& url) = 0;
  virtual void OnPageLoadEnd(int httpStatus) = 0;
  // The browser ended by itself; the control is empty until created again.
  virtual void OnBrowserGone(CefNativeCtrl* ctrl) = 0;
};

// A control that shows a windowless web page and forwards mouse, wheel,
// keys, focus and committed input-method text to it. The engine is Chromium
// over its DevTools protocol (CefControlClientLess); its frames are copied
// into the control's bitmap under a lock and a repaint is posted.
class CefNativeCtrl : public UIControl, public CefControlClientLessDel {
 public:
  CefNativeCtrl(EventLoop& loop, CefNativeCtrlDel* owner);

  const char* ClassName() const override { return "CefNativeCtrl"; }

  // Starts the browser with a view of width × height and loads `url`. False
  // when Chromium could not be started.
  [[nodiscard]] bool CreateBrowser(int width, int height, const std::string& url,
                                   const ChromiumOptions& options);
  void CloseBrowser();
  bool HasBrowser() const { return client_ && client_->Running(); }
  void LoadUrl(const std::string& url);
  ScriptBridge& Bridge() { return bridge_; }

  // A copy of the view bitmap (tests, screenshots).
  BrowserFrame ViewBitmap() const;

  // --- UIControl ---
  void Paint(UIGraphics& g) override;
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;
  void OnPosChanged() override;
  bool IsFocusable() const override { return true; }
  // Tab and Alt combinations belong to the page while it has the focus.
  int GetDlgCode() const override;
  bool OnSetCursor(int x, int y) override;
  // The page's caret, in the control's coordinates; false when no text
  // field of the page has the focus.
  bool TextInputCaret(UIRect* caret) const override;

  // --- CefControlClientLessDel ---
  void OnProcessMessage(const std::string& name, const Json::Value& list, int contextId) override;
  void OnLoadError(int code, const std::string& text, const std::string& url) override;
  void OnLoadEnd(int httpStatus) override;
  void OnPaint(BrowserFrame&& frame) override;
  void OnBrowserGone() override;
  void OnPageNotice(const PageNotice& notice) override;

 protected:
  ~CefNativeCtrl() override;

 private:
  UIPoint ToView(intptr_t lparam) const;
  // The DevTools modifiers of the input being handled.
  int Modifiers() const;
  void OnKey(uint32_t msg, int virtualKey, intptr_t lparam);
  // Device pixels per layout pixel of the window the page is shown in.
  double DeviceScale() const;
  void OnCharacter(char32_t c);
  // Sends a key press held back for the character it may type, as a press
  // that types nothing.
  void FlushHeldKey();
  // Ctrl+V and Shift+Insert: the desktop's clipboard into the page.
  bool IsPasteKey(int virtualKey, int modifiers) const;

  EventLoop& loop_;
  CefNativeCtrlDel* owner_;
  std::unique_ptr<CefControlClientLess> client_;
  ScriptBridge bridge_;
  mutable std::mutex lock_;  // guards view_ and viewSerial_
  BrowserFrame view_;
  unsigned viewSerial_ = 0;            // counts the pictures the page sent
  unsigned paintedSerial_ = 0;         // the last one drawn
  std::optional<BrowserKey> heldKey_;  // a press waiting for its character
  int cursorId_ = 32512;               // the page's pointer (arrow)
  UIRect caret_;                       // the page's caret; empty when none
};

}  // namespace vr
