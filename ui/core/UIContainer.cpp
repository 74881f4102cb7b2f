/*
 * Implements the host interface on top of the root control of a window. Focus is delegated to
 * UIFocusManager, while capture, hover and the leave-tracking list are kept as serials and
 * resolved through ControlRegistry on every use, so a control freed meanwhile simply resolves to
 * null. RouteMessage sorts each native message into focus changes, cursor queries, keyboard input
 * for the focused control, or pointer input for the captured or hit control, keeping hover and
 * tracked mouse-leave notifications in step. The deriving class supplies the native window, the
 * modifier state, the pointer and the queued pointer move.
 */
#include "ui/core/UIContainer.h"

#include <algorithm>

#include "platform/NativeWindow.h"
#include "ui/core/ControlRegistry.h"
#include "ui/core/UIMessages.h"
#include "ui/core/WindowMessages.h"

namespace vr {

namespace {

bool IsAncestorOrSelf(const UIControl* ancestor, const UIControl* control) {
  // Walks up the parent chain from `control`, so a control counts as its own ancestor.
  for (const UIControl* c = control; c; c = c->Parent()) {
    if (c == ancestor) return true;
  }
  return false;
}

bool IsButtonMessage(uint32_t msg) {
  return (msg >= uimsg::kLButtonDown && msg <= wndmsg::kMButtonDblClk) ||
         (msg >= 523 && msg <= 525) || msg == uimsg::kMouseHover;
}

// Key down itself is excluded (strict greater-than) because RouteMessage offers it to the focus
// manager before the focused control.
bool IsFocusedInput(uint32_t msg) {
  return (msg > uimsg::kKeyDown && msg <= 265) ||
         (msg >= wndmsg::kImeStartComposition && msg <= wndmsg::kImeComposition) ||
         msg == wndmsg::kImeChar;
}

}  // namespace

UIContainer::UIContainer() = default;
UIContainer::~UIContainer() = default;

// Serials are process-wide, so lookups are not limited to this window's tree.
UIControl* UIContainer::Find(int serial) const { return ControlRegistry::Instance().Find(serial); }

// --- Focus and capture -------------------------------------------------------

void UIContainer::SetFocusId(int serial) {
  NativeWindow* native = HostNative();
  // Native focus is taken only when focusing a control; clearing focus with 0 leaves the native
  // window's focus alone.
  if (serial != 0 && native && !native->HasKeyboardFocus()) native->TakeKeyboardFocus();
  focus_.SetFocus(serial, UIFocusManager::kReasonDirect);
}

int UIContainer::SetCaptureId(int serial) {
  // 0 is returned both when the serial already holds capture and when the control is missing or
  // disabled; in these cases capture is unchanged.
  if (serial == capture_) return 0;
  UIControl* c = Find(serial);
  if (!c || c->IsDisabled()) return 0;
  if (NativeWindow* native = HostNative()) native->SetCapture();
  const int previous = capture_;
  capture_ = serial;
  // May be 0 when nothing held capture before.
  return previous;
}

void UIContainer::ReleaseCaptureId() {
  capture_ = 0;
  NativeWindow* native = HostNative();
  if (native && native->HasCapture()) native->ReleaseCapture();
  // While captured, the control kept hover regardless of the pointer; the queued move lets hover
  // be worked out again at the pointer's real position.
  PostPointerMove();
}

// --- Events and invalidation ---------------------------------------------------

int UIContainer::RaiseEvent(UIControl* sender, const std::string& name, int value1, int value2) {
  // The sender's id goes with the event; a null sender gives an empty id.
  const UIEvent event{sender, name, sender ? sender->Id() : std::string(), value1, value2};
  return OnNotify(event);
}

// Consumes every event by default; windows override it to answer their notifications.
int UIContainer::OnNotify(const UIEvent&) { return 1; }

void UIContainer::InvalidateInParent(const UIRect& rect) {
  // A hidden or top-level root has nothing to pass the area on to.
  if (!IsVisibleSelf() || !Parent()) return;
  // Root coordinates become the parent's by adding the root's own offset within it.
  const UIRect moved = rect.Offset(Rect().left, Rect().top);
  Parent()->Invalidate(&moved);
}

// --- Hover and leave tracking ----------------------------------------------------

void UIContainer::AddLeaveTracking(int serial) {
  // Linear search keeps the list free of duplicates.
  if (std::find(tracking_.begin(), tracking_.end(), serial) == tracking_.end())
    tracking_.push_back(serial);
}

void UIContainer::RemoveLeaveTracking(int serial) {
  tracking_.erase(std::remove(tracking_.begin(), tracking_.end(), serial), tracking_.end());
}

void UIContainer::SetHover(UIControl* control) {
  // The previous control is looked up before hover_ changes, so it can be sent its leave.
  const int serial = control ? control->Serial() : 0;
  if (serial == hover_) return;
  UIControl* previous = Find(hover_);
  hover_ = serial;
  // Tracked controls get their leave from CheckTracked, only once the pointer has left their
  // descendants too.
  if (previous && !previous->IsTrack()) previous->SendMsg(uimsg::kMouseLeave, 0, 0);
  if (!control) return;
  if (control->IsTrack()) AddLeaveTracking(serial);
  control->SendMsg(uimsg::kMouseHover, 0, 0);
}

void UIContainer::CheckTracked(UIControl* target, UIPoint point) {
  // Copied because hover and leave handlers may add or remove tracking while the loop runs.
  const std::vector<int> tracked = tracking_;
  for (int serial : tracked) {
    UIControl* c = Find(serial);
    if (!c) {
      // Serials of freed controls are pruned as they are met.
      RemoveLeaveTracking(serial);
      continue;
    }
    if (!c->IsVisibleSelf() || c->IsHidden()) continue;
    // With a target, the pointer being over any descendant counts as inside; with none, the
    // control's window rectangle decides.
    const bool inside = target ? IsAncestorOrSelf(c, target) : c->PtInControl(point);
    const bool hovered = (c->State() & kStateHover) != 0;
    // Messages go only on a change of the hover state bit, so repeated moves inside a tracked
    // control send nothing.
    if (inside && !hovered) c->SendMsg(uimsg::kMouseHover, 0, 0);
    if (!inside && hovered) c->SendMsg(uimsg::kMouseLeave, 0, 0);
  }
}

// --- Routing --------------------------------------------------------------------------

intptr_t UIContainer::RouteMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool* handled) {
  UIRefHold<UIControl> hold(this);  // a handler may close the window
  bool took = false;
  intptr_t result = 0;
  // The order of these branches matters: activation and focus messages come first, and key down
  // goes to the focus manager before any focused control sees it.
  if (msg == uimsg::kSetFocus || (msg == uimsg::kActivateApp && wparam)) {
    focus_.Activate();
    took = true;
  } else if (msg == uimsg::kKillFocus || (msg == uimsg::kActivateApp && !wparam) ||
             (msg == uimsg::kActivate && wparam == wndmsg::kInactive)) {
    focus_.Deactivate();
    took = true;
  } else if (msg == uimsg::kSetCursor) {
    took = RouteSetCursor(lparam);
    result = took ? 1 : 0;
  } else if (msg == uimsg::kKeyDown) {
    took = focus_.HandleKeyDown(static_cast<int>(wparam), InputModifiers());
    // Only a key the focus manager declined reaches the focused control.
    if (!took) result = RouteToFocused(msg, wparam, lparam, &took);
  } else if (IsFocusedInput(msg)) {
    result = RouteToFocused(msg, wparam, lparam, &took);
  } else if (msg == uimsg::kMouseMove) {
    result = RouteMouseMove(wparam, lparam);
    // Mouse moves always count as handled, even over empty space.
    took = true;
  } else if (IsButtonMessage(msg)) {
    result = RouteButton(msg, wparam, lparam, &took);
  } else if (msg == uimsg::kMouseWheel || msg == uimsg::kMouseHWheel) {
    result = RouteWheel(msg, wparam, lparam, &took);
  } else if (msg == uimsg::kMouseLeave) {
    RouteMouseLeave();
    took = true;
  }
  if (handled) *handled = took;
  return result;
}

intptr_t UIContainer::RouteToFocused(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                     bool* handled) {
  UIControl* focused = Find(focus_.Focused());
  // With no focused control the message is unhandled and 0 is returned.
  if (!focused) return 0;
  return focused->SendMsg(msg, wparam, lparam, handled);
}

bool UIContainer::RouteSetCursor(intptr_t lparam) {
  // The captured control chooses the cursor; otherwise the hovered one, unless it is disabled;
  // with neither the arrow is set and the query still counts as handled.
  UIControl* c = Find(capture_);
  if (!c) {
    c = Find(hover_);
    if (c && c->IsDisabled()) c = nullptr;
  }
  if (c) return c->OnSetCursor(LParamLow(lparam), LParamHigh(lparam));
  SetSystemCursor(uicursor::kArrow);
  return true;
}

intptr_t UIContainer::RouteMouseMove(uintptr_t wparam, intptr_t lparam) {
  const UIPoint point{LParamLow(lparam), LParamHigh(lparam)};
  // A captured control receives every move, even outside its rectangle, and keeps hover.
  UIControl* target = Find(capture_);
  if (!target) target = HitTest(point.x, point.y);
  // Held across SetHover and SendMsg, whose handlers may remove the target from the tree.
  UIRefHold<UIControl> holdTarget(target);
  SetHover(target);
  intptr_t result = 0;
  if (target) result = target->SendMsg(uimsg::kMouseMove, wparam, lparam);
  // Runs after the move is delivered, so tracked controls see the target's final hover state.
  CheckTracked(target, point);
  return result;
}

intptr_t UIContainer::RouteButton(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool* handled) {
  // A captured control gets the button without a hit test, a hover update or a focus change.
  if (UIControl* captured = Find(capture_)) return captured->SendMsg(msg, wparam, lparam, handled);
  UIControl* hit = HitTest(LParamLow(lparam), LParamHigh(lparam));
  // Hover is updated here without hover or leave messages; the next mouse move sends them.
  hover_ = hit ? hit->Serial() : 0;
  if (!hit) return 0;
  UIRefHold<UIControl> holdHit(hit);
  // A left press on any control other than the focused one clears focus first, whether or not that
  // control will take focus itself.
  if (msg == uimsg::kLButtonDown && hit->Serial() != focus_.Focused()) {
    focus_.SetFocus(0, UIFocusManager::kReasonDirect);
  }
  // A disabled control still clears focus and hover but gets no message, and the press counts as
  // unhandled.
  if (hit->IsDisabled()) return 0;
  return hit->SendMsg(msg, wparam, lparam, handled);
}

intptr_t UIContainer::RouteWheel(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool* handled) {
  UIControl* target = Find(capture_);
  if (!target) target = HitTest(LParamLow(lparam), LParamHigh(lparam));
  if (!target) return 0;
  UIRefHold<UIControl> holdTarget(target);
  // Hover follows the wheel target even when that target is disabled and gets nothing.
  SetHover(target);
  if (target->IsDisabled()) return 0;
  return target->SendMsg(msg, wparam, lparam, handled);
}

void UIContainer::RouteMouseLeave() {
  UIControl* captured = Find(capture_);
  // The pointer has left the window: the captured control is told first.
  if (captured) captured->SendMsg(uimsg::kMouseLeave, 0, 0);
  UIControl* hovered = Find(hover_);
  hover_ = 0;
  // The captured control is skipped so it gets only one leave; tracked ones are left to the loop
  // below.
  if (hovered && hovered != captured && !hovered->IsTrack())
    hovered->SendMsg(uimsg::kMouseLeave, 0, 0);
  // Copied for the same reason as in CheckTracked; every tracked control still in the hover state
  // gets its leave.
  const std::vector<int> tracked = tracking_;
  for (int serial : tracked) {
    UIControl* c = Find(serial);
    if (!c) {
      RemoveLeaveTracking(serial);
      continue;
    }
    if (c->IsVisibleSelf() && !c->IsHidden() && (c->State() & kStateHover)) {
      c->SendMsg(uimsg::kMouseLeave, 0, 0);
    }
  }
}

}  // namespace vr
