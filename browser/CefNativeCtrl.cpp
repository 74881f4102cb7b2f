#include "browser/CefNativeCtrl.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>

#include "base/Utf8.h"
#include "platform/OpenUrl.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowTypes.h"
#include "ui/edit/EditMessages.h"
#include "ui/host/ThreadTask.h"
#include "ui/render/UIGraphics.h"

namespace vr {

namespace {

// Keys the page needs as key presses (editing, moving); everything else
// arrives as characters.
struct KeyName {
  int vk;
  const char* key;
};
constexpr KeyName kKeys[] = {
    {vk::kBack, "Backspace"}, {vk::kTab, "Tab"},          {vk::kReturn, "Enter"},
    {vk::kEscape, "Escape"},  {vk::kPrior, "PageUp"},     {vk::kNext, "PageDown"},
    {vk::kEnd, "End"},        {vk::kHome, "Home"},        {vk::kLeft, "ArrowLeft"},
    {vk::kUp, "ArrowUp"},     {vk::kRight, "ArrowRight"}, {vk::kDown, "ArrowDown"},
    {vk::kDelete, "Delete"},  {vk::kShift, "Shift"},      {vk::kControl, "Control"},
    {vk::kMenu, "Alt"},
};

const char* KeyNameOf(int virtualKey) {
  for (const auto& k : kKeys)
    if (k.vk == virtualKey) return k.key;
  return nullptr;
}

// For the page's measurement (bench/measure_online.py): one line on stderr
// each time a new picture of the page is drawn, only when asked for.
void ReportPageFrame() {
  static const bool report = std::getenv("VESKORILI_REPORT_FRAME") != nullptr;
  if (!report) return;
  std::fprintf(stderr, "page frame\n");
  std::fflush(stderr);
}

}  // namespace

CefNativeCtrl::CefNativeCtrl(EventLoop& loop, CefNativeCtrlDel* owner)
    : loop_(loop), owner_(owner) {}

CefNativeCtrl::~CefNativeCtrl() { CloseBrowser(); }

bool CefNativeCtrl::CreateBrowser(int width, int height, const std::string& url,
                                  const ChromiumOptions& options) {
  if (!client_)
    client_ = std::make_unique<CefControlClientLess>(
        loop_, this, [](const std::string& target) { return OpenUrl(target); });
  if (!client_->Start(options, width, height)) return false;
  client_->LoadUrl(url);
  return true;
}

void CefNativeCtrl::CloseBrowser() {
  if (client_) client_->Stop();
}

void CefNativeCtrl::LoadUrl(const std::string& url) {
  if (client_) client_->LoadUrl(url);
}

BrowserFrame CefNativeCtrl::ViewBitmap() const {
  std::lock_guard<std::mutex> guard(lock_);
  return view_;
}

void CefNativeCtrl::OnPosChanged() {
  UIControl::OnPosChanged();
  if (client_) client_->ResizeView(Width(), Height());
}

void CefNativeCtrl::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  std::lock_guard<std::mutex> guard(lock_);
  if (view_.Empty() || Width() <= 0 || Height() <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(view_.pixels.data()), CAIRO_FORMAT_ARGB32, view_.width,
      view_.height, view_.width * 4);
  cairo_t* cr = g.Cairo();
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, Width(), Height());
  cairo_clip(cr);
  // Stretched to the control when the page's picture lags behind a resize.
  cairo_scale(cr, static_cast<double>(Width()) / view_.width,
              static_cast<double>(Height()) / view_.height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
  if (paintedSerial_ != viewSerial_) {
    paintedSerial_ = viewSerial_;
    ReportPageFrame();
  }
}

void CefNativeCtrl::OnPaint(BrowserFrame&& frame) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    view_ = std::move(frame);
    ++viewSerial_;
  }
  // Frames are read on the UI thread today, but the repaint goes through the
  // task queue like any other thread's would, after the current message.
  AddRef();
  if (!PostTask(new ThreadTaskPost([this] {
        if (IsVisibleSelf()) Invalidate(nullptr);
        Release();
      })))
    Release();
}

UIPoint CefNativeCtrl::ToView(intptr_t lparam) const {
  UIRect wr;
  WindowRect(&wr);
  return UIPoint{LParamLow(lparam) - wr.left, LParamHigh(lparam) - wr.top};
}

int CefNativeCtrl::Modifiers(uintptr_t mouseKeys) {
  int mods = 0;
  if (mouseKeys & winmod::kShift) mods |= kModShift;
  if (mouseKeys & winmod::kControl) mods |= kModCtrl;
  if (mouseKeys & winmod::kAlt) mods |= kModAlt;
  return mods;
}

bool CefNativeCtrl::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                  intptr_t* result) {
  if (!client_ || !client_->Attached())
    return UIControl::HandleMessage(msg, wparam, lparam, result);
  const UIPoint p = ToView(lparam);
  switch (msg) {
    case uimsg::kSetFocus:
    case uimsg::kKillFocus:
      client_->SendFocusEvent(msg == uimsg::kSetFocus);
      break;
    case uimsg::kMouseMove:
      client_->SendMouseMove(p.x, p.y, Modifiers(wparam), false);
      break;
    case uimsg::kMouseLeave:
      client_->SendMouseMove(0, 0, 0, true);
      break;
    case uimsg::kLButtonDown:
    case uimsg::kLButtonDblClk:
      client_->SendMouseClick(p.x, p.y, false, Modifiers(wparam));
      RequestFocus();
      break;
    case uimsg::kLButtonUp:
      client_->SendMouseClick(p.x, p.y, true, Modifiers(wparam));
      break;
    case uimsg::kCaptureChanged:
      client_->SendCaptureLostEvent();
      break;
    case uimsg::kMouseWheel: {
      // One notch (120) scrolls about three lines; Shift turns it sideways.
      const int delta = -static_cast<int16_t>((wparam >> 16) & 0xFFFF);
      const int keys = static_cast<int>(wparam & 0xFFFF);
      if (keys & winmod::kShift)
        client_->SendMouseWheel(p.x, p.y, delta, 0, Modifiers(keys));
      else
        client_->SendMouseWheel(p.x, p.y, 0, delta, Modifiers(keys));
      *result = 1;
      SetHandled(true);
      return true;
    }
    case uimsg::kKeyDown:
    case uimsg::kSysKeyDown:
    case uimsg::kKeyUp:
    case uimsg::kSysKeyUp: {
      const char* name = KeyNameOf(static_cast<int>(wparam));
      if (!name) break;
      BrowserKey key;
      key.kind = (msg == uimsg::kKeyUp || msg == uimsg::kSysKeyUp) ? BrowserKey::Kind::kUp
                                                                   : BrowserKey::Kind::kDown;
      key.windowsKeyCode = static_cast<int>(wparam);
      key.key = name;
      key.code = name;
      client_->SendKeyEvent(key);
      SetHandled(true);
      return true;
    }
    case uimsg::kChar: {
      const char32_t c = static_cast<char32_t>(wparam);
      if (c < 0x20 || c == 0x7F) break;  // control characters went as key presses
      BrowserKey key;
      key.kind = BrowserKey::Kind::kChar;
      key.text = EncodeUtf8(std::u32string(1, c));
      client_->SendKeyEvent(key);
      SetHandled(true);
      return true;
    }
    case editmsg::kImeChar:
      // Text committed by the input method goes in as text, not as keys.
      client_->InsertText(EncodeUtf8(std::u32string(1, static_cast<char32_t>(wparam))));
      SetHandled(true);
      return true;
    default:
      break;
  }
  return UIControl::HandleMessage(msg, wparam, lparam, result);
}

void CefNativeCtrl::OnProcessMessage(const std::string& name, const Json::Value& list,
                                     int contextId) {
  bridge_.OnMessage(name, list, [this, contextId](const std::string& reply, const Json::Value& l) {
    if (client_) client_->SendProcessMessage(reply, l, contextId);
  });
}

void CefNativeCtrl::OnLoadError(int code, const std::string&, const std::string& url) {
  if (owner_) owner_->OnPageLoadError(this, code, url);
}

void CefNativeCtrl::OnLoadEnd(int httpStatus) {
  if (owner_) owner_->OnPageLoadEnd(httpStatus);
}

void CefNativeCtrl::OnBrowserGone() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    view_ = BrowserFrame();
  }
  if (owner_) owner_->OnBrowserGone(this);
  Invalidate(nullptr);
}

}  // namespace vr
