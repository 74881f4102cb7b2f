/*
 * Hosts one platform window and turns its events into window messages that all pass through
 * SendWindowMessage, which runs the phase-0 filter, the virtual handler, the phase-1 filter and,
 * for unhandled messages, DefaultProcessing. Messages may nest: current_ and depth_ track the
 * innermost record, and OnFinalMessage waits until the outermost dispatch after the non-client
 * destroy has returned, so a handler may end the window mid-dispatch. Without a window manager
 * that moves the window, it hit-tests the caption and drags the window itself while holding the
 * capture. Placement helpers move the window into a monitor's work area with the WindowPlacement
 * arithmetic.
 */
#include "ui/host/UIWindowImp.h"

#include <algorithm>

#include "platform/MonitorLayout.h"
#include "ui/core/UIMessages.h"
#include "ui/core/WindowMessages.h"
#include "ui/host/WindowPlacement.h"

namespace vr {

namespace {

// Packs a point into lparam with MakeLParam, x as the first argument and y as the second.
intptr_t PointLParam(WinPoint p) { return MakeLParam(p.x, p.y); }

// A release never yields a double-click code, and kNone gives 0, which callers treat as nothing to
// send. Example: kRight, down, doubleClick gives uimsg::kRButtonDblClk.
uint32_t ButtonMessage(MouseButton button, bool down, bool doubleClick) {
  switch (button) {
    case MouseButton::kLeft:
      return !down ? uimsg::kLButtonUp : doubleClick ? uimsg::kLButtonDblClk : uimsg::kLButtonDown;
    case MouseButton::kRight:
      return !down ? uimsg::kRButtonUp : doubleClick ? uimsg::kRButtonDblClk : uimsg::kRButtonDown;
    case MouseButton::kMiddle:
      // The middle double-click code comes from wndmsg, unlike the other button codes.
      return !down ? uimsg::kMButtonUp : doubleClick ? wndmsg::kMButtonDblClk : uimsg::kMButtonDown;
    case MouseButton::kNone:
      break;
  }
  return 0;
}

}  // namespace

UIWindowImp::UIWindowImp(WindowSystem& system) : system_(system) {}

// Windows that still exist here go without messages: the deriving object
// is already gone. UIHostWnd destroys its window properly before that.
UIWindowImp::~UIWindowImp() = default;

void UIWindowImp::SetOwner(UIWindowImp* owner) {
  owner_ = owner;
  // The owner's alive token is kept so Owner() and CenterWindow stop using owner_ once that object
  // is destroyed; a null owner leaves an empty weak pointer, which reads as expired.
  ownerAlive_ = owner ? owner->AliveToken() : std::weak_ptr<int>();
}

// --- Window procedure -----------------------------------------------------------

void UIWindowImp::FilterMessage(MessageRecord* record, int phase) {
  // Runs before any handler sees the end of a move, so a window with keepInWorkArea_ set is pulled
  // back into its work area whether or not a subclass handles kExitSizeMove; an override that does
  // not call this loses that.
  if (phase == 0 && record->msg == wndmsg::kExitSizeMove && keepInWorkArea_) KeepInWorkArea();
}

// Handles nothing, so every message falls through to DefaultProcessing.
bool UIWindowImp::HandleWindowMessage(uint32_t, uintptr_t, intptr_t, intptr_t*) { return false; }

void UIWindowImp::OnFinalMessage() {}

intptr_t UIWindowImp::SendWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  MessageRecord record{msg, wparam, lparam, 0};
  // The outer record is saved and restored so nested sends see their own record and
  // CurrentRecord() points at the outer one again afterwards.
  MessageRecord* previous = current_;
  current_ = &record;
  ++depth_;
  FilterMessage(&record, 0);
  intptr_t result = 0;
  const bool handled = HandleWindowMessage(msg, wparam, lparam, &result);
  // Stored before phase 1 so the filter can read or change a handled message's result; that value
  // is what gets returned.
  record.result = result;
  FilterMessage(&record, 1);
  // An unhandled message returns DefaultProcessing's result, replacing whatever the handler or
  // phase-1 filter left in the record.
  if (!handled) record.result = DefaultProcessing(msg, wparam, lparam);
  current_ = previous;
  --depth_;
  const intptr_t out = record.result;
  // destroyed_ is set by kNcDestroy's default processing; waiting for depth_ to reach 0 defers
  // OnFinalMessage until every enclosing dispatch, such as the kClose that led to the destruction,
  // has returned. Clearing the flag first keeps it from running twice.
  if (destroyed_ && depth_ == 0) {
    destroyed_ = false;
    OnFinalMessage();  // may delete this object: nothing is touched after
  }
  return out;
}

// The task holds alive_ weakly next to a raw this and checks the token before touching this, so a
// message posted to an object destroyed meanwhile, or to one whose native window is gone, is
// dropped.
void UIWindowImp::PostWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  std::weak_ptr<int> alive = alive_;
  system_.Loop().PostTask([alive, this, msg, wparam, lparam] {
    if (!alive.expired() && native_) SendWindowMessage(msg, wparam, lparam);
  });
}

intptr_t UIWindowImp::DefaultProcessing(uint32_t msg, uintptr_t, intptr_t) {
  switch (msg) {
    // Everything counts as client area unless a handler answers otherwise, so no caption drag
    // starts without a handler returning kHitCaption.
    case wndmsg::kNcHitTest:
      return wndmsg::kHitClient;
    case wndmsg::kClose:
      DestroyNativeWindow();
      return 0;
    case wndmsg::kNcDestroy:
      destroyed_ = true;
      return 0;
    default:
      return 0;
  }
}

// --- Native window -----------------------------------------------------------------

bool UIWindowImp::CreateNativeWindow(const WindowParams& params) {
  // A second create on a live window fails and changes nothing.
  if (native_) return false;
  // Remembered so BringToFront can restore the layer after raising the window.
  layer_ = params.layer;
  native_ = system_.CreateWindow(params, *this);
  if (!native_) return false;
  // A create handler answering -1 aborts: the native window is released without the destroy
  // messages, so OnFinalMessage does not run.
  if (SendWindowMessage(uimsg::kCreate) == -1) {
    native_.reset();
    return false;
  }
  return true;
}

void UIWindowImp::DestroyNativeWindow() {
  // Has no effect without a window, so a repeated call or a kClose after destruction does nothing.
  if (!native_) return;
  drag_.active = false;
  // kDestroy runs while native_ still exists; kNcDestroy runs after the reset, and its default
  // processing marks the object for OnFinalMessage.
  SendWindowMessage(uimsg::kDestroy);
  native_.reset();
  SendWindowMessage(wndmsg::kNcDestroy);
}

// --- Events into messages ---------------------------------------------------------------

bool UIWindowImp::IsInput(WindowEventType type) {
  // Focus, activation, geometry and other notifications are not input, so they still arrive while
  // input is disabled.
  switch (type) {
    case WindowEventType::kMouseMove:
    case WindowEventType::kButtonDown:
    case WindowEventType::kButtonUp:
    case WindowEventType::kWheel:
    case WindowEventType::kHWheel:
    case WindowEventType::kKeyDown:
    case WindowEventType::kKeyUp:
    case WindowEventType::kChar:
      return true;
    default:
      return false;
  }
}

void UIWindowImp::OnWindowEvent(const WindowEvent& e) {
  if (!native_) return;
  if (IsInput(e.type)) {
    // Modifiers and the pointer's screen position are recorded even for a disabled window; key and
    // character events leave the position unchanged.
    lastMods_ = e.mods;
    if (e.type != WindowEventType::kKeyDown && e.type != WindowEventType::kKeyUp &&
        e.type != WindowEventType::kChar) {
      lastScreen_ = e.screenPos;
    }
    if (!inputEnabled_) return;
  }
  // Brackets the whole dispatch so a handler dropping the last reference does not free the object
  // while this switch runs.
  HoldSelf();
  switch (e.type) {
    case WindowEventType::kMouseMove:
      TranslateMouse(e);
      break;
    case WindowEventType::kButtonDown:
    case WindowEventType::kButtonUp:
      TranslateButton(e, e.type == WindowEventType::kButtonDown);
      break;
    case WindowEventType::kWheel:
    case WindowEventType::kHWheel: {
      // Win32 packing: the signed delta in the high 16 bits, buttons and
      // modifiers below; the position in screen coordinates.
      const uintptr_t wparam =
          (static_cast<uint32_t>(e.wheelDelta & 0xFFFF) << 16) | (e.mods & winmod::kMouseMask);
      SendWindowMessage(
          e.type == WindowEventType::kWheel ? uimsg::kMouseWheel : uimsg::kMouseHWheel, wparam,
          PointLParam(e.screenPos));
      break;
    }
    // Entering sends nothing; only leaving produces a message.
    case WindowEventType::kMouseEnter:
      break;
    case WindowEventType::kMouseLeave:
      SendWindowMessage(uimsg::kMouseLeave);
      break;
    case WindowEventType::kKeyDown:
    case WindowEventType::kKeyUp:
      TranslateKey(e);
      break;
    case WindowEventType::kChar:
      // The character goes in wparam as its code point, with a repeat count of 1 in lparam.
      SendWindowMessage(uimsg::kChar, static_cast<uintptr_t>(e.codePoint), 1);
      break;
    case WindowEventType::kFocusIn:
      SendWindowMessage(uimsg::kSetFocus);
      break;
    case WindowEventType::kFocusOut:
      SendWindowMessage(uimsg::kKillFocus);
      break;
    case WindowEventType::kActivate:
      SendWindowMessage(uimsg::kActivate, wndmsg::kActive);
      break;
    case WindowEventType::kDeactivate:
      SendWindowMessage(uimsg::kActivate, wndmsg::kInactive);
      break;
    case WindowEventType::kMoved:
      // kMove carries the window's top-left corner, kSize its width and height, both taken from
      // the event's bounds.
      SendWindowMessage(wndmsg::kMove, 0, MakeLParam(e.bounds.left, e.bounds.top));
      break;
    case WindowEventType::kResized:
      SendWindowMessage(uimsg::kSize, 0, MakeLParam(e.bounds.Width(), e.bounds.Height()));
      break;
    case WindowEventType::kShown:
    case WindowEventType::kHidden:
      SendWindowMessage(uimsg::kShowWindow, e.type == WindowEventType::kShown ? 1 : 0);
      break;
    case WindowEventType::kCloseRequest:
      // Routed through kClose so a handler can refuse it; otherwise DefaultProcessing destroys the
      // window.
      SendWindowMessage(wndmsg::kClose);
      break;
    case WindowEventType::kExpose:
      // lparam: the exposed client rectangle, valid during the call.
      SendWindowMessage(uimsg::kPaint, 0, reinterpret_cast<intptr_t>(&e.rect));
      break;
    case WindowEventType::kCaptureLost:
      // Losing capture mid-drag ends the self-driven drag and reports the end of the move before
      // the capture change itself.
      if (drag_.active) {
        drag_.active = false;
        SendWindowMessage(wndmsg::kExitSizeMove);
      }
      SendWindowMessage(uimsg::kCaptureChanged);
      break;
    case WindowEventType::kMoveSizeEnded:
      SendWindowMessage(wndmsg::kExitSizeMove);
      break;
    case WindowEventType::kDisplayChanged:
      SendWindowMessage(wndmsg::kDisplayChange);
      break;
    case WindowEventType::kCompositorChanged:
      // The native window blends translucency itself while no compositor
      // runs; the kExpose that follows is all this window has to do.
      break;
  }
  ReleaseSelf();  // may delete this object
}

void UIWindowImp::TranslateMouse(const WindowEvent& e) {
  // During a self-driven drag each move repositions the window at an unchanged size and sends no
  // mouse messages. Example: offset (30,10) and pointer at (500,300) put the top-left corner at
  // (470,290).
  if (drag_.active) {
    const WinRect b = native_->Bounds();
    native_->SetBounds(WinRect::FromXYWH(e.screenPos.x - drag_.offset.x,
                                         e.screenPos.y - drag_.offset.y, b.Width(), b.Height()));
    return;
  }
  const intptr_t lparam = PointLParam(e.pos);
  SendWindowMessage(uimsg::kSetCursor, wndmsg::kSetCursorClient, lparam);
  // The kSetCursor handler may have destroyed the window, hence the second check.
  if (native_) SendWindowMessage(uimsg::kMouseMove, e.mods & winmod::kMouseMask, lparam);
}

void UIWindowImp::TranslateButton(const WindowEvent& e, bool down) {
  if (e.button == MouseButton::kLeft) {
    // Releasing the left button ends a self-driven drag; that release is not delivered as a button
    // message.
    if (!down && drag_.active) {
      FinishCaptionDrag();
      return;
    }
    // Only a single left press is hit-tested, so a double click on the caption arrives as a
    // double-click message. The hit-test takes screen coordinates, the button messages client
    // ones.
    if (down && e.clicks < 2 &&
        SendWindowMessage(wndmsg::kNcHitTest, 0, PointLParam(e.screenPos)) == wndmsg::kHitCaption) {
      if (native_) {
        BeginCaptionDrag(e.screenPos);
        return;
      }
    }
  }
  const uint32_t msg = ButtonMessage(e.button, down, e.clicks >= 2);
  if (msg && native_) SendWindowMessage(msg, e.mods & winmod::kMouseMask, PointLParam(e.pos));
}

void UIWindowImp::BeginCaptionDrag(WinPoint screenPos) {
  if (!native_ || drag_.active) return;
  // A move begins, whoever carries it out (pop-ups beside the window hide).
  SendWindowMessage(wndmsg::kEnterSizeMove);
  // A kEnterSizeMove handler may have destroyed the window.
  if (!native_) return;
  // A window manager moves the window itself; without one the window follows
  // the pointer while it holds the capture, as the system move loop does.
  if (native_->BeginMoveDrag(screenPos, MouseButton::kLeft)) return;
  const WinRect b = native_->Bounds();
  drag_.active = true;
  // Pointer minus window origin, so TranslateMouse keeps the grabbed point under the pointer.
  drag_.offset = WinPoint{screenPos.x - b.left, screenPos.y - b.top};
  native_->SetCapture();
}

void UIWindowImp::FinishCaptionDrag() {
  // Cleared before releasing capture and sending kExitSizeMove, so a kCaptureLost raised by the
  // release does not end the drag a second time.
  drag_.active = false;
  if (native_) native_->ReleaseCapture();
  SendWindowMessage(wndmsg::kExitSizeMove);
}

void UIWindowImp::TranslateKey(const WindowEvent& e) {
  const bool down = e.type == WindowEventType::kKeyDown;
  // Any key pressed with Alt held becomes a system key message.
  const bool system = (e.mods & winmod::kAlt) != 0;
  const uint32_t msg = system ? (down ? uimsg::kSysKeyDown : uimsg::kSysKeyUp)
                              : (down ? uimsg::kKeyDown : uimsg::kKeyUp);
  // The count stays 1; auto-repeat only sets kKeyRepeatBit.
  intptr_t lparam = 1;  // repeat count
  if (e.repeat) lparam |= wndmsg::kKeyRepeatBit;
  SendWindowMessage(msg, static_cast<uintptr_t>(e.virtualKey), lparam);
}

// --- Placement ---------------------------------------------------------------------------

WinRect UIWindowImp::WorkAreaFor(const WinRect& rect) const {
  const std::vector<MonitorInfo> monitors = system_.Monitors();
  // Without any monitor the rectangle itself is the work area, so KeepInWorkArea then leaves the
  // window where it is.
  if (monitors.empty()) return rect;
  return monitors[NearestMonitor(monitors, rect)].workArea;
}

void UIWindowImp::CenterWindow(const UIWindowImp* reference) {
  if (!native_) return;
  // With no reference given, the owner is used only while its alive token holds.
  if (!reference && !ownerAlive_.expired()) reference = owner_;
  // A reference without a visible window counts as none, and the window centres in its own
  // monitor's work area.
  const bool overWindow = reference && reference->native_ && reference->native_->IsVisible();
  const WinRect self = native_->Bounds();
  const WinRect work = WorkAreaFor(overWindow ? reference->native_->Bounds() : self);
  const WinRect center = overWindow ? reference->native_->Bounds() : work;
  const int w = self.Width(), h = self.Height();
  // Example: a reference at left 100 and width 800, with a window width of 300, gives left 100 +
  // 250 = 350; odd differences round toward zero.
  const WinRect centred = WinRect::FromXYWH(center.left + (center.Width() - w) / 2,
                                            center.top + (center.Height() - h) / 2, w, h);
  // KeepInside may pull the centred rectangle aside, so a window near a screen edge is not always
  // centred over its reference.
  native_->SetBounds(KeepInside(centred, work));
}

void UIWindowImp::KeepInWorkArea() {
  if (!native_) return;
  const WinRect b = native_->Bounds();
  const WinRect work = WorkAreaFor(b);
  const int w = b.Width(), h = b.Height();
  // Left and top are raised first, then right and bottom are pulled back. Example: work area 0 to
  // 1000, window 1200 wide at left 50: left stays 50, then becomes 1000 - 1200 = -200.
  int left = std::max(b.left, work.left);
  int top = std::max(b.top, work.top);
  if (left + w > work.right) left = work.right - w;
  if (top + h > work.bottom) top = work.bottom - h;
  // SetBounds is called only when the position actually changes.
  if (left != b.left || top != b.top) native_->SetBounds(WinRect::FromXYWH(left, top, w, h));
}

void UIWindowImp::EnableBlurBehind(NativeWindow* window, uint32_t) {
  if (window) window->SetBlurBehind(true);
}

void UIWindowImp::BringToFront() {
  if (!native_) return;
  // Raising the window to kAbove for the call, then restoring the layer given at creation, brings
  // it forward without leaving it topmost.
  native_->SetLayer(WindowLayer::kAbove);
  native_->BringToFront();
  native_->SetLayer(layer_);
}

}  // namespace vr
