#include "browser/CefNativeCtrl.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>

#include "base/Utf8.h"
#include "browser/BrowserKeys.h"
#include "platform/Clipboard.h"
#include "platform/OpenUrl.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowTypes.h"
#include "ui/core/UIContainer.h"
#include "ui/core/WindowMessages.h"
#include "ui/edit/EditMessages.h"
#include "ui/host/ThreadTask.h"
#include "ui/host/UIWindowImp.h"
#include "ui/render/UIGraphics.h"

namespace vr {

namespace {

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
  client_->SetDeviceScale(DeviceScale());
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
  if (!client_) return;
  client_->SetDeviceScale(DeviceScale());
  client_->ResizeView(Width(), Height());
}

double CefNativeCtrl::DeviceScale() const {
  const auto* window = dynamic_cast<const UIWindowImp*>(Host());
  return window && window->Native() ? window->Native()->Scale().Factor() : 1.0;
}

void CefNativeCtrl::Paint(UIGraphics& g) {
  UIControl::Paint(g);
  // A new scale repaints the whole window: the page follows it from here.
  if (client_) client_->SetDeviceScale(DeviceScale());
  std::lock_guard<std::mutex> guard(lock_);
  if (view_.Empty() || Width() <= 0 || Height() <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(view_.pixels.data()), CAIRO_FORMAT_ARGB32, view_.width,
      view_.height, view_.width * 4);
  cairo_t* cr = g.Cairo();
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, Width(), Height());
  cairo_clip(cr);
  // Frames come in device pixels, which the window's scale maps back 1:1;
  // stretched to the control when the page's picture lags behind a resize.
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

int CefNativeCtrl::Modifiers() const {
  const auto* container = dynamic_cast<const UIContainer*>(Host());
  const uint32_t held = container ? container->HeldModifiers() : 0;
  int mods = 0;
  if (held & winmod::kShift) mods |= kModShift;
  if (held & winmod::kControl) mods |= kModCtrl;
  if (held & winmod::kAlt) mods |= kModAlt;
  if (held & winmod::kSuper) mods |= kModMeta;
  return mods;
}

int CefNativeCtrl::GetDlgCode() const { return dlgcode::kWantTab | dlgcode::kWantSysKeys; }

bool CefNativeCtrl::OnSetCursor(int, int) {
  if (Host()) Host()->SetSystemCursor(cursorId_);
  SetHandled(true);
  return true;
}

bool CefNativeCtrl::TextInputCaret(UIRect* caret) const {
  if (caret_.IsEmpty()) return false;
  *caret = caret_;
  return true;
}

bool CefNativeCtrl::IsPasteKey(int virtualKey, int modifiers) const {
  const int others = modifiers & ~(kModCtrl | kModShift);
  if (others) return false;
  return (virtualKey == 'V' && (modifiers & kModCtrl)) ||
         (virtualKey == vk::kInsert && modifiers == kModShift);
}

void CefNativeCtrl::FlushHeldKey() {
  if (!heldKey_) return;
  BrowserKey key = std::move(*heldKey_);
  heldKey_.reset();
  client_->SendKeyEvent(key);
}

void CefNativeCtrl::OnKey(uint32_t msg, int virtualKey, intptr_t lparam) {
  FlushHeldKey();
  const bool up = msg == uimsg::kKeyUp || msg == uimsg::kSysKeyUp;
  const int mods = Modifiers();
  if (IsPasteKey(virtualKey, mods)) {
    // The page's own clipboard is not the desktop's: the desktop's text goes
    // in as a paste, and Chromium never sees the keys (it would paste its own).
    if (!up)
      if (std::optional<std::string> text = ProcessClipboard().GetText()) client_->Paste(*text);
    return;
  }
  const DomKey dom = DomKeyFor(virtualKey);
  BrowserKey key;
  key.kind = up ? BrowserKey::Kind::kUp : BrowserKey::Kind::kDown;
  key.windowsKeyCode = virtualKey;
  key.key = dom.key;
  key.code = dom.code;
  key.location = dom.location;
  key.modifiers = mods;
  key.autoRepeat = (lparam & wndmsg::kKeyRepeatBit) != 0;
  if (up) {
    // The key's DOM value on release: its name, or the letter it is on.
    if (key.key.empty() && virtualKey >= 'A' && virtualKey <= 'Z')
      key.key = std::string(1, static_cast<char>(virtualKey - 'A' + 'a'));
    client_->SendKeyEvent(key);
    return;
  }
  if (virtualKey == vk::kReturn && !(mods & (kModCtrl | kModAlt | kModMeta))) {
    key.text = "\r";  // Enter types a line break
  } else if (key.key.empty() && !(mods & (kModCtrl | kModAlt | kModMeta))) {
    // A key that may type: it waits for its character (which arrives as the
    // next message), so that the page sees one press that types.
    heldKey_ = std::move(key);
    AddRef();
    if (!PostTask(new ThreadTaskPost([this] {
          if (client_) FlushHeldKey();
          Release();
        })))
      Release();
    return;
  }
  // Shortcuts (Ctrl+A, Ctrl+C, Shift+Home, ...) are presses that type nothing;
  // the page's editing acts on them. Letters name themselves in lower case.
  if (key.key.empty() && virtualKey >= 'A' && virtualKey <= 'Z')
    key.key = std::string(1, static_cast<char>(virtualKey - 'A' + 'a'));
  client_->SendKeyEvent(key);
}

void CefNativeCtrl::OnCharacter(char32_t c) {
  const std::string text = EncodeUtf8(std::u32string(1, c));
  if (heldKey_) {
    BrowserKey key = std::move(*heldKey_);
    heldKey_.reset();
    key.text = text;
    key.key = text;  // the DOM key of a typing key is what it typed
    client_->SendKeyEvent(key);
    return;
  }
  // A shortcut's character (Alt+F gives "f"): its press went as a raw key,
  // and a browser types nothing for it.
  if (Modifiers() & (kModCtrl | kModAlt | kModMeta)) return;
  // Text without a key (an input method's): a lone character.
  BrowserKey key;
  key.kind = BrowserKey::Kind::kChar;
  key.text = text;
  key.modifiers = Modifiers();
  client_->SendKeyEvent(key);
}

bool CefNativeCtrl::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                  intptr_t* result) {
  if (!client_ || !client_->Attached())
    return UIControl::HandleMessage(msg, wparam, lparam, result);
  const UIPoint p = ToView(lparam);
  switch (msg) {
    case uimsg::kSetFocus:
    case uimsg::kKillFocus:
      FlushHeldKey();
      client_->SendFocusEvent(msg == uimsg::kSetFocus);
      break;
    case uimsg::kMouseMove:
      client_->SendMouseMove(p.x, p.y, Modifiers(), false);
      break;
    case uimsg::kMouseLeave:
      client_->SendMouseMove(0, 0, 0, true);
      break;
    case uimsg::kLButtonDown:
    case uimsg::kLButtonDblClk:
      client_->SendMouseClick(p.x, p.y, false, Modifiers());
      RequestFocus();
      break;
    case uimsg::kLButtonUp:
      client_->SendMouseClick(p.x, p.y, true, Modifiers());
      break;
    case uimsg::kCaptureChanged:
      client_->SendCaptureLostEvent();
      break;
    case uimsg::kMouseWheel: {
      // One notch (120) scrolls about three lines; Shift turns it sideways.
      const int delta = -static_cast<int16_t>((wparam >> 16) & 0xFFFF);
      const int keys = static_cast<int>(wparam & 0xFFFF);
      if (keys & winmod::kShift)
        client_->SendMouseWheel(p.x, p.y, delta, 0, Modifiers());
      else
        client_->SendMouseWheel(p.x, p.y, 0, delta, Modifiers());
      *result = 1;
      SetHandled(true);
      return true;
    }
    case uimsg::kKeyDown:
    case uimsg::kSysKeyDown:
    case uimsg::kKeyUp:
    case uimsg::kSysKeyUp:
      OnKey(msg, static_cast<int>(wparam), lparam);
      SetHandled(true);
      return true;
    case uimsg::kChar: {
      const char32_t c = static_cast<char32_t>(wparam);
      // Control characters (Ctrl+A gives 1, Enter 13) went as key presses.
      if (c < 0x20 || c == 0x7F) {
        SetHandled(true);
        return true;
      }
      OnCharacter(c);
      SetHandled(true);
      return true;
    }
    case editmsg::kImeChar:
      FlushHeldKey();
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

void CefNativeCtrl::OnPageNotice(const PageNotice& notice) {
  switch (notice.kind) {
    case PageNotice::Kind::kCursor:
      cursorId_ = CursorIdForCss(notice.cursor);
      // The pointer is over the page (it moved there): its shape changes now.
      if (Host() && Host()->GetHoverId() == Serial()) Host()->SetSystemCursor(cursorId_);
      break;
    case PageNotice::Kind::kCaret:
      caret_ = UIRect{notice.x, notice.y, notice.x + std::max(notice.width, 1),
                      notice.y + std::max(notice.height, 1)};
      if (notice.width == 0 && notice.height == 0) caret_ = UIRect{};
      // The host hands the caret to the input method after each paint.
      Invalidate(nullptr);
      break;
    case PageNotice::Kind::kCopy:
      (void)ProcessClipboard().SetText(notice.text);
      break;
  }
}

void CefNativeCtrl::OnBrowserGone() {
  heldKey_.reset();
  caret_ = UIRect{};
  {
    std::lock_guard<std::mutex> guard(lock_);
    view_ = BrowserFrame();
  }
  if (owner_) owner_->OnBrowserGone(this);
  Invalidate(nullptr);
}

}  // namespace vr
