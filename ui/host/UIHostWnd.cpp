/*
 * Implements the framework window: a native top-level window whose control tree is built from a
 * layout document when the create message arrives, then driven by window messages that
 * HandleWindowMessage hands to one handler per kind. Invalidate gathers areas into invalid_ and
 * posts a single paint message; OnPaintMessage paints that area through the window's scale into
 * the native back buffer, presents it and reports the text-input caret. Host timers and the
 * tool-tip delay are loop timers, and each callback holds a reference to the window while it runs.
 * A process-wide list of live windows lets a script change reach every window. DoModal runs a
 * nested loop until EndModal, CloseHost or a close button's notification clears modalRunning_.
 */
#include "ui/host/UIHostWnd.h"

#include <algorithm>
#include <vector>

#include "platform/VirtualKeys.h"
#include "ui/core/AccessHooks.h"
#include "ui/core/ControlRegistry.h"
#include "ui/core/UIAttr.h"
#include "ui/core/UIMessages.h"
#include "ui/core/WindowMessages.h"
#include "ui/edit/UIEditCtrl.h"
#include "ui/host/ControlTimerRoute.h"
#include "ui/host/FocusMark.h"
#include "ui/host/HostPaint.h"
#include "ui/host/ToolTipWnd.h"
#include "ui/render/UIGraphics.h"
#include "ui/resources/LayoutBuilder.h"

namespace vr {

namespace {

// A document asking for a larger window gets this much (the back buffer of
// 8192 x 8192 pixels is already 256 MB).
constexpr int kMaxSide = 8192;

// Maps a host cursor id onto the native pointer shape; any id not listed here, 0 included, falls
// back to the arrow.
PointerShape ShapeFor(int cursorId) {
  switch (cursorId) {
    case 32513:
      return PointerShape::kIBeam;
    case uicursor::kWait:
      return PointerShape::kWait;
    case uicursor::kCross:
      return PointerShape::kCross;
    case uicursor::kHand:
      return PointerShape::kHand;
    case 32642:
      return PointerShape::kSizeNWSE;
    case 32643:
      return PointerShape::kSizeNESW;
    case 32644:
      return PointerShape::kSizeWE;
    case 32645:
      return PointerShape::kSizeNS;
    case 32646:
      return PointerShape::kSizeAll;
    case 32648:
      return PointerShape::kNo;
    default:
      return PointerShape::kArrow;
  }
}

// The child list is copied before recursing, so a handler that adds or removes children changes
// neither the walk nor the order: a parent always receives the message before its descendants.
void SendNullPreOrder(UIControl* control) {
  control->SendMsg(uimsg::kNull, 0, 0);
  const std::vector<UIControl*> children = control->Children();
  for (UIControl* child : children) SendNullPreOrder(child);
}

// Gives the release message that ends a press or double click of the same button, e.g. a right
// double click yields the right-button up; any other message gives 0, which callers read as "not a
// press".
uint32_t UpMessageFor(uint32_t msg) {
  switch (msg) {
    case uimsg::kLButtonDown:
    case uimsg::kLButtonDblClk:
      return uimsg::kLButtonUp;
    case uimsg::kRButtonDown:
    case uimsg::kRButtonDblClk:
      return uimsg::kRButtonUp;
    case uimsg::kMButtonDown:
    case wndmsg::kMButtonDblClk:
      return uimsg::kMButtonUp;
    default:
      return 0;
  }
}

// The first shown, enabled control in pre-order that carries `mark` (a true
// boolean attribute) or, failing that, one of `ids`.
UIControl* FindShown(UIControl* control, const char* mark, std::initializer_list<const char*> ids,
                     bool byMark) {
  // A control that fails the focus check is skipped itself, but its children are still searched
  // below.
  if (UIFocusManager::CanTakeFocus(control)) {
    // byMark chooses the test: a true boolean attribute named `mark`, or an id equal to one of
    // `ids`.
    if (byMark ? ParseAttrBool(control->GetAttribute(mark))
               : std::find(ids.begin(), ids.end(), control->Id()) != ids.end()) {
      return control;
    }
  }
  for (UIControl* child : control->Children()) {
    if (UIControl* found = FindShown(child, mark, ids, byMark)) return found;
  }
  return nullptr;
}

// Two full passes: the whole tree is searched for a marked control before any id is tried, so a
// marked button deep in the tree wins over a matching id nearer the root.
UIControl* FindDialogButton(UIControl* root, const char* mark,
                            std::initializer_list<const char*> ids) {
  UIControl* marked = FindShown(root, mark, ids, true);
  return marked ? marked : FindShown(root, mark, ids, false);
}

bool IsButtonUp(uint32_t msg) {
  return msg == uimsg::kLButtonUp || msg == uimsg::kRButtonUp || msg == uimsg::kMButtonUp;
}

}  // namespace

namespace {

// Every framework window alive (UI thread only), for changes that reach all.
std::vector<UIHostWnd*>& LiveHosts() {
  // A function-local static, created on first use and never destroyed before the windows that
  // register in it.
  static std::vector<UIHostWnd*> hosts;
  return hosts;
}

}  // namespace

void ReapplyTextScriptToAllWindows() {
  // A copy: a window's handlers must not change what is walked.
  const std::vector<UIHostWnd*> hosts = LiveHosts();
  for (UIHostWnd* host : hosts) {
    host->ReapplyTextScript();
    host->Invalidate(nullptr);
  }
}

UIHostWnd::UIHostWnd(WindowSystem& system, std::string documentPath)
    : UIWindowImp(system), documentPath_(std::move(documentPath)) {
  // Registered here and erased first thing in the destructor, so the list holds only windows whose
  // destruction has not begun.
  LiveHosts().push_back(this);
}

UIHostWnd::~UIHostWnd() {
  std::erase(LiveHosts(), this);
  // The tree goes while this object is still whole: children's destroy
  // handlers may still ask the host for focus or capture.
  KillAllHostTimers();
  // Timers were killed just before, so no loop callback that captured `this` can run into a window
  // that is being torn down.
  HideToolTip();
  if (tip_) tip_->CloseHost();
  RemoveAllChildren();
  DestroyNativeWindow();
}

// --- Life cycle -------------------------------------------------------------------

bool UIHostWnd::CreateNative(const WindowParams& params) {
  // A null title is stored as the empty string, which AccessibleName then falls back on.
  layered_ = params.perPixelAlpha;
  title_ = params.title ? params.title : "";
  if (!CreateNativeWindow(params)) return false;
  // The tree already exists at this point (the create message built it), so every control, the
  // root first, gets the null message.
  SendNullPreOrder(this);
  Invalidate(nullptr);
  return true;
}

void UIHostWnd::ShowHost(bool activate) {
  if (!Native()) return;
  Native()->Show(activate);
  // The access hook is optional and is called only when one is set.
  if (auto tell = GetAccessHooks().windowShown) tell(this);
}

int UIHostWnd::DoModal(UIWindowImp* parent) {
  // Without a native window there is no loop to run; the last stored result comes back unchanged.
  if (!Native()) return modalResult_;
  // Keeps this window alive through the loop even if a handler releases the opener's reference.
  UIRefHold<UIControl> hold(this);
  // Taken before the loop so that a parent destroyed meanwhile is noticed afterwards and never
  // touched.
  std::weak_ptr<int> parentAlive = parent ? parent->AliveToken() : std::weak_ptr<int>();
  if (parent) parent->EnableInput(false);
  modalRunning_ = true;
  if (!Native()->IsVisible()) ShowHost(true);
  // Runs until EndModal, CloseHost or OnNotify clears modalRunning_.
  System().Loop().RunWhile(modalRunning_);
  modalRunning_ = false;
  if (parent && !parentAlive.expired()) {
    parent->EnableInput(true);
    if (parent->Native() && parent->Native()->IsVisible()) parent->Native()->TakeKeyboardFocus();
  }
  // CloseHost may already have destroyed the native window, hence the check.
  if (Native()) {
    Native()->Hide();
    DestroyNativeWindow();
  }
  return modalResult_;
}

void UIHostWnd::EndModal(int result) {
  // Only records the result and clears the flag; the loop returns the next time it checks, and
  // outside a loop the result is simply stored.
  modalResult_ = result;
  modalRunning_ = false;
}

void UIHostWnd::CloseHost() {
  if (Native()) Native()->Hide();
  modalRunning_ = false;
  DestroyNativeWindow();
}

int UIHostWnd::OnNotify(const UIEvent& event) {
  if (event.id == "btnclose" || event.id == "btncancel") {
    EndModal(0);
  } else if (event.id == "btnok") {
    EndModal(1);
  }
  // "btnmini" would minimise; the native window layer has no iconic state.
  return 1;
}

void UIHostWnd::OnTimer(int) {}

// --- Keyboard ------------------------------------------------------------------------

void UIHostWnd::SetDefaultButton(UIControl* button) {
  // A serial rather than a pointer: a button that no longer resolves through the registry makes
  // DefaultButton fall back to its search.
  defaultButton_ = button ? button->Serial() : 0;
}

void UIHostWnd::SetCancelButton(UIControl* button) {
  cancelButton_ = button ? button->Serial() : 0;
}

UIControl* UIHostWnd::DefaultButton() {
  // With no button set, or one that is gone, the document's mark or id decides.
  if (UIControl* set = ControlRegistry::Instance().Find(defaultButton_)) return set;
  return FindDialogButton(this, "default", {"btnok"});
}

UIControl* UIHostWnd::CancelButton() {
  if (UIControl* set = ControlRegistry::Instance().Find(cancelButton_)) return set;
  return FindDialogButton(this, "cancel", {"btncancel", "btnclose"});
}

void UIHostWnd::SetKeyboardCues(bool on) {
  // Repeated calls with the same value do nothing; a change repaints only the focus mark's bounds,
  // not the whole window.
  if (on == keyboardCues_) return;
  keyboardCues_ = on;
  if (const UIControl* focused = ControlRegistry::Instance().Find(GetFocusId())) {
    const UIRect mark = FocusMarkBounds(*focused);
    Invalidate(&mark);
  }
}

// --- Tool tips ----------------------------------------------------------------------

void UIHostWnd::SetHover(UIControl* control) {
  const int before = GetHoverId();
  // Hover ids are compared before and after, so moving within the same control does not restart
  // the tip delay.
  UIContainer::SetHover(control);
  if (GetHoverId() != before) ArmToolTip(control);
}

void UIHostWnd::ArmToolTip(const UIControl* control) {
  // Any pending or shown tip goes first; a control without tips, or a window without a native
  // window, leaves nothing armed.
  HideToolTip();
  std::string tips;
  if (control) control->GetTips(&tips);
  if (tips.empty() || !Native()) return;
  tipSerial_ = control->Serial();
  // tipSerial_ rather than the pointer identifies the control, so the callback survives the
  // control's removal during the delay.
  tipTimer_ = System().Loop().AddTimer(std::chrono::milliseconds(kToolTipDelayMs), [this] {
    UIRefHold<UIControl> hold(this);
    ShowPendingToolTip();
  });
}

void UIHostWnd::ShowPendingToolTip() {
  // The loop timer is killed on its first firing, so the tip shows once per hover.
  if (tipTimer_) System().Loop().KillTimer(tipTimer_);
  tipTimer_ = 0;
  const UIControl* control = ControlRegistry::Instance().Find(tipSerial_);
  // Everything is checked again: during the delay the control may have gone, the pointer moved or
  // the window been hidden.
  if (!control || GetHoverId() != tipSerial_ || !Native() || !Native()->IsVisible()) return;
  std::string tips;
  control->GetTips(&tips);
  if (tips.empty()) return;
  // The tip window is created on first use and reused afterwards.
  if (!tip_) tip_.reset(new ToolTipWnd(System()));
  const WinPoint pointer = System().PointerPosition();
  // Below the pointer's arrow, so the tip never sits under it.
  constexpr int kBelowPointer = 20;
  tip_->ShowTip(this, tips, WinPoint{pointer.x, pointer.y + kBelowPointer}, darkTips_);
}

void UIHostWnd::HideToolTip() {
  if (tipTimer_) System().Loop().KillTimer(tipTimer_);
  tipTimer_ = 0;
  if (tip_) tip_->HideTip();
}

// Enter and Escape that no focused control took press the window's default
// or cancel button, as Space on the button itself would.
bool UIHostWnd::PressDialogButton(int virtualKey) {
  // Enter or Escape with Ctrl or Alt held is never a dialog key.
  if (LastModifiers() & (winmod::kControl | winmod::kAlt)) return false;
  UIControl* button = nullptr;
  if (virtualKey == vk::kReturn) button = DefaultButton();
  if (virtualKey == vk::kEscape) button = CancelButton();
  if (!button || !UIFocusManager::CanTakeFocus(button)) return false;
  // Pressing the button may close the window and release its controls, so the button is held for
  // the duration.
  UIRefHold<UIControl> hold(button);
  bool handled = false;
  // Space is sent as a key down to the button, as if it had the focus; `handled` reports whether
  // the button took it.
  button->SendMsg(uimsg::kKeyDown, vk::kSpace, 0, &handled);
  return handled;
}

// --- Window commands ------------------------------------------------------------------

void UIHostWnd::Maximize() {
  // A second Maximize is ignored, so the saved bounds are never overwritten by the maximized ones.
  if (!Native() || maximized_) return;
  restoreBounds_ = Native()->Bounds();
  maximized_ = true;
  Native()->SetBounds(WorkAreaFor(restoreBounds_));
}

void UIHostWnd::Restore() {
  if (!Native() || !maximized_) return;
  maximized_ = false;
  Native()->SetBounds(restoreBounds_);
}

void UIHostWnd::BeginCaptionMove(int x, int y) {
  // The drag starts from screen coordinates; e.g. client (10,5) in a window at (200,100) begins at
  // (210,105).
  const UIPoint screen = ClientToScreen(UIPoint{x, y});
  BeginCaptionDrag(WinPoint{screen.x, screen.y});
}

void UIHostWnd::SendLeftButtonUp(int x, int y) {
  if (Native()) SendWindowMessage(uimsg::kLButtonUp, 0, MakeLParam(x, y));
}
void UIHostWnd::OnCreated() {}

// --- Host interface ----------------------------------------------------------------

UIRect UIHostWnd::ClientArea() const {
  // The client area is the native bounds' size with its origin at (0,0); without a native window
  // it is empty.
  if (!Native()) return UIRect{};
  const WinRect b = Native()->Bounds();
  return UIRect{0, 0, b.Width(), b.Height()};
}

UIRect UIHostWnd::HostClientRect() const { return ClientArea(); }

UIPoint UIHostWnd::ClientToScreen(UIPoint p) const {
  if (!Native()) return p;
  const WinRect b = Native()->Bounds();
  return UIPoint{p.x + b.left, p.y + b.top};
}

UIPoint UIHostWnd::PointerInClient() const {
  const WinPoint screen = System().PointerPosition();
  // Without a native window the bounds are zero, so screen coordinates come back unchanged.
  const WinRect b = Native() ? Native()->Bounds() : WinRect{};
  return UIPoint{screen.x - b.left, screen.y - b.top};
}

void UIHostWnd::PostPointerMove() {
  const UIPoint p = PointerInClient();
  // Only the mouse-button bits of the last modifiers travel with the synthetic move.
  PostWindowMessage(uimsg::kMouseMove, LastModifiers() & winmod::kMouseMask, MakeLParam(p.x, p.y));
}

void UIHostWnd::SetSystemCursor(int cursorId) {
  // cursor_ starts at 0, so a request for id 0 before any other id is skipped as unchanged.
  if (!Native() || cursorId == cursor_) return;
  cursor_ = cursorId;
  Native()->SetCursor(ShapeFor(cursorId));
}

void UIHostWnd::SetHostTimer(uint32_t id, uint32_t milliseconds) {
  if (!Native()) return;
  KillHostTimer(id);  // setting an existing timer restarts it
  // timers_ maps the host id to the loop's id; the callback delivers a timer message carrying the
  // host id, holding the window meanwhile.
  timers_[id] = System().Loop().AddTimer(std::chrono::milliseconds(milliseconds), [this, id] {
    UIRefHold<UIControl> hold(this);
    SendWindowMessage(uimsg::kTimer, id, 0);
  });
}

void UIHostWnd::KillHostTimer(uint32_t id) {
  auto it = timers_.find(id);
  // Unknown ids are ignored, which makes the kill in SetHostTimer harmless for a new timer.
  if (it == timers_.end()) return;
  System().Loop().KillTimer(it->second);
  timers_.erase(it);
}

void UIHostWnd::KillAllHostTimers() {
  for (const auto& [id, loopId] : timers_) System().Loop().KillTimer(loopId);
  timers_.clear();
}

// --- Painting --------------------------------------------------------------------------

void UIHostWnd::Invalidate(const UIRect* rect) {
  if (!Native()) return;
  const UIRect whole = ClientArea();
  // Null means the whole window; any area is clipped to the client, e.g. {700,500,900,700} in an
  // 800x600 window adds {700,500,800,600} to the union.
  invalid_ = UIRect::Union(invalid_, UIRect::Intersect(rect ? *rect : whole, whole));
  // Only one paint message is posted until the posted paint clears paintPending_; later areas
  // simply join invalid_.
  if (invalid_.IsEmpty() || paintPending_) return;
  paintPending_ = true;
  PostWindowMessage(uimsg::kPaint);
}

void UIHostWnd::PaintWindow(UIGraphics& g) { PaintWholeTree(this, g); }

void UIHostWnd::OnPaintMessage(const WinRect* exposed) {
  // The posted paint carries no rectangle, so only it clears the flag; a native expose leaves it
  // for the paint still queued.
  if (!exposed) paintPending_ = false;
  NativeWindow* native = Native();
  if (!native) return;
  UIRect area = invalid_;
  // Cleared before painting, so an Invalidate made while painting schedules a fresh paint instead
  // of being lost.
  invalid_ = UIRect{};
  if (exposed)
    area =
        UIRect::Union(area, UIRect{exposed->left, exposed->top, exposed->right, exposed->bottom});
  cairo_surface_t* back = native->BackBuffer();
  if (!back) return;
  // The buffer holds device pixels; the tree paints in layout pixels through
  // the window's scale, applied here once.
  const DisplayScale scale = native->Scale();
  const int w = cairo_image_surface_get_width(back);
  const int h = cairo_image_surface_get_height(back);
  // The area is in layout pixels: at scale 2 an 800x600 buffer gives a whole of {0,0,400,300} from
  // the client area.
  const UIRect whole = scale.IsIdentity() ? UIRect{0, 0, w, h} : ClientArea();
  // A different buffer, size or scale means the old pixels are gone, so the whole window repaints.
  if (back != lastBuffer_ || w != lastWidth_ || h != lastHeight_ || scale != lastScale_) {
    lastBuffer_ = back;
    lastWidth_ = w;
    lastHeight_ = h;
    lastScale_ = scale;
    area = whole;
  }
  area = UIRect::Intersect(area, whole);
  if (area.IsEmpty()) return;
  {
    // The graphics object lives only in this scope, so it is gone before the surface is flushed
    // and presented.
    UIGraphics g(back);
    if (!scale.IsIdentity()) g.ScaleToDevice(scale.Factor());
    BeginHostPaint(g, area);
    PaintWindow(g);
    // The focus mark is drawn last, over the tree, and only while keyboard cues are on and the
    // focused control can take focus.
    const UIControl* focused = ControlRegistry::Instance().Find(GetFocusId());
    if (keyboardCues_ && focused && UIFocusManager::CanTakeFocus(focused))
      PaintFocusMark(g, *focused);
  }
  cairo_surface_flush(back);
  native->Present(WinRect{area.left, area.top, area.right, area.bottom});
  ++paintCount_;
  ReportTextInputRect();
}

// A moving caret always repaints, so after each paint the native window
// learns where the focused edit's caret is (the input method's spot).
void UIHostWnd::ReportTextInputRect() {
  NativeWindow* native = Native();
  if (!native) return;
  // Stays empty when nothing editable has the caret, so the input method's spot is cleared.
  WinRect caret;
  UIControl* focused = ControlRegistry::Instance().Find(GetFocusId());
  auto* edit = dynamic_cast<UIEditCtrl*>(focused);
  UIRect r;
  bool has = false;
  if (edit) {
    // An edit reports its caret only while it has the focus itself.
    has = edit->HasFocus();
    if (has) r = edit->CaretRect();
  } else if (focused) {
    has = focused->TextInputCaret(&r);
  }
  if (has) {
    UIRect origin;
    // The caret is relative to its control, so the control's window position is added: a control
    // at (100,40) with caret {2,3,3,19} gives {102,43,103,59}.
    focused->WindowRect(&origin);
    caret = WinRect{origin.left + r.left, origin.top + r.top, origin.left + r.right,
                    origin.top + r.bottom};
  }
  native->SetTextInputRect(caret);
}

// --- Messages ----------------------------------------------------------------------------

bool UIHostWnd::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                    intptr_t* result) {
  *result = 0;
  switch (msg) {
    case uimsg::kCreate:
      OnCreateMessage();
      return true;
    case uimsg::kDestroy:
      OnDestroyMessage();
      return true;
    case uimsg::kSize:
      OnSizeMessage(lparam);
      return true;
    case uimsg::kActivate:
      // Any activation state other than inactive counts as active.
      OnActivateMessage(wparam != wndmsg::kInactive);
      return true;
    case uimsg::kSetFocus:
    case uimsg::kKillFocus:
    case uimsg::kActivateApp:
      RouteMessage(msg, wparam, lparam);
      return true;
    case uimsg::kPaint:
      OnPaintMessage(reinterpret_cast<const WinRect*>(lparam));
      return true;
    // Reports the background as erased without touching it; all painting goes into the back
    // buffer.
    case wndmsg::kEraseBkgnd:
      *result = 1;
      return true;
    case uimsg::kShowWindow:
      // Returns false so the default handling of the show still runs after the invalidation.
      if (wparam) Invalidate(nullptr);
      return false;
    case uimsg::kSetCursor:
      // Only cursor requests for the client area are routed; a nonzero answer means a control set
      // the cursor.
      if (wparam != wndmsg::kSetCursorClient) return false;
      *result = RouteMessage(uimsg::kSetCursor, 0, lparam);
      return *result != 0;
    case wndmsg::kNcHitTest:
      *result = OnNcHitTest(lparam);
      return true;
    case uimsg::kTimer:
      OnTimerMessage(static_cast<uint32_t>(wparam));
      return true;
    case uimsg::kCaptureChanged:
      if (UIControl* c = ControlRegistry::Instance().Find(GetCaptureId())) {
        // The id is cleared before the control is told, so its handler already sees no capture.
        ReleaseCaptureId();
        c->SendMsg(uimsg::kCaptureChanged, 0, 0);
      }
      return true;
    case wndmsg::kClose:
      CloseHost();
      return true;
    default:
      break;
  }
  // Keyboard and input-method messages go to the key handler, mouse messages to the mouse handler;
  // anything else is left unhandled.
  if ((msg >= uimsg::kKeyDown && msg <= 265) ||
      (msg >= wndmsg::kImeStartComposition && msg <= wndmsg::kImeComposition) ||
      msg == wndmsg::kImeChar) {
    return OnKeyMessage(msg, wparam, lparam);
  }
  if ((msg >= uimsg::kMouseMove && msg <= uimsg::kMouseHWheel) || msg == uimsg::kMouseHover ||
      msg == uimsg::kMouseLeave) {
    return OnMouseMessage(msg, wparam, lparam);
  }
  return false;
}

void UIHostWnd::OnCreateMessage() {
  // The host is set before building, so controls created from the document can already reach it.
  SetHost(this);
  const WinRect bounds = Native()->Bounds();
  int w = bounds.Width(), h = bounds.Height();
  if (!documentPath_.empty()) {
    if (UIControl* built = BuildFromDocument(UIBuilder{this}, this, documentPath_)) {
      if (built->Width() > 0 && built->Height() > 0) {
        // The document's root sizes the window, clamped per side: a root of 10000x600 gives
        // 8192x600; a root with zero width or height keeps the native size.
        w = std::min(built->Width(), kMaxSide);
        h = std::min(built->Height(), kMaxSide);
        Native()->SetBounds(WinRect::FromXYWH(bounds.left, bounds.top, w, h));
      }
    }
  }
  SetPos(0, 0, w, h);
  OnCreated();
  // The first child gets the whole window as well, just as OnSizeMessage does when sizing is on.
  if (UIControl* first = GetRelative(kFirstChild)) first->SetPos(0, 0, w, h);
}

void UIHostWnd::OnDestroyMessage() {
  KillAllHostTimers();
  HideToolTip();
  // During the object's own destruction no reference may be taken any more.
  if (RefCount() > 0) {
    SendMsg(uimsg::kDestroy, 0, 0);
  } else {
    RemoveAllChildren();
  }
  // Forgetting the last buffer makes the first paint of any later native window repaint
  // everything.
  lastBuffer_ = nullptr;
  paintPending_ = false;  // a paint posted for this window is dropped with it
  invalid_ = UIRect{};
}

void UIHostWnd::OnSizeMessage(intptr_t lparam) {
  const int w = LParamLow(lparam), h = LParamHigh(lparam);
  // Sizes of zero or below are ignored entirely, without a repaint.
  if (w <= 0 || h <= 0) return;
  // Without sizing_ the tree keeps its layout size and the window is only repainted.
  if (sizing_) {
    SetPos(0, 0, w, h);
    if (UIControl* first = GetRelative(kFirstChild)) first->SetPos(0, 0, w, h);
  }
  Invalidate(nullptr);
}

void UIHostWnd::OnActivateMessage(bool active) {
  if (active) {
    // Activation takes the keyboard focus only when the native window lacks it.
    if (!Native()->HasKeyboardFocus()) Native()->TakeKeyboardFocus();
    return;
  }
  HideToolTip();
  // A button still held when another window takes over would never see its
  // release: deliver it now, so no control stays pressed.
  const HeldButton held = held_;
  // Cleared before the release is sent, so the replayed up message, which passes through
  // OnMouseMessage, finds nothing held and a nested deactivation cannot send it twice.
  held_ = HeldButton{};
  if (held.upMsg) SendWindowMessage(held.upMsg, held.wparam, held.lparam);
}

intptr_t UIHostWnd::OnNcHitTest(intptr_t lparam) {
  // Only with caption drag on can a point report as caption, and only when the root itself, not a
  // child, is hit; e.g. screen (130,60) in a window at (100,50) tests client (30,10).
  if (!captionDrag_ || !Native()) return wndmsg::kHitClient;
  const WinRect b = Native()->Bounds();
  const int x = LParamLow(lparam) - b.left, y = LParamHigh(lparam) - b.top;
  return HitTest(x, y) == this ? wndmsg::kHitCaption : wndmsg::kHitClient;
}

void UIHostWnd::OnTimerMessage(uint32_t id) {
  // The window is passed as both host and control, and the lambda lets the router reach this
  // window's own OnTimer by index.
  DeliverControlTimer(id, this, *this, [this](int index) { OnTimer(index); });
}

bool UIHostWnd::OnKeyMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == uimsg::kSysKeyDown || msg == uimsg::kSysKeyUp) {
    UIControl* focused = ControlRegistry::Instance().Find(GetFocusId());
    // System keys reach the tree only when the focused control asks for them; otherwise the native
    // window handles them.
    if (!focused || !(focused->GetDlgCode() & dlgcode::kWantSysKeys)) return false;
  }
  if (msg == uimsg::kKeyDown) {
    SetKeyboardCues(true);
    HideToolTip();
  }
  // The Tab that moved the focus also sends its character, which must not
  // reach the control the focus moved to (an edit would insert it).
  if (msg == uimsg::kChar && wparam == '\t' && swallowTabChar_) {
    swallowTabChar_ = false;
    return true;
  }
  if (msg == uimsg::kKeyDown || msg == uimsg::kChar) swallowTabChar_ = false;
  const int focusBefore = GetFocusId();
  const UIControl* before = ControlRegistry::Instance().Find(focusBefore);
  // Worked out before routing, because routing the Tab moves the focus and `before` would no
  // longer be the control that saw it.
  const bool tabMovesFocus = msg == uimsg::kKeyDown && wparam == vk::kTab &&
                             !(before && (before->GetDlgCode() & dlgcode::kWantTab));
  bool handled = false;
  UIRefHold<UIControl> hold(this);  // a pressed button may close the window
  RouteMessage(msg, wparam, lparam, &handled);
  // The Tab's character is swallowed only when the Tab really moved the focus.
  if (tabMovesFocus && handled) swallowTabChar_ = true;
  // A key down no control handled may still press the default or cancel button.
  if (!handled && msg == uimsg::kKeyDown) handled = PressDialogButton(static_cast<int>(wparam));
  return handled;
}

bool UIHostWnd::OnMouseMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == uimsg::kMouseMove) {
    trackingArmed_ = true;  // the platform reports every leave; nothing to request
  } else if (msg == uimsg::kMouseLeave) {
    trackingArmed_ = false;
    HideToolTip();
  } else if (const uint32_t up = UpMessageFor(msg)) {
    // A press records its release, which OnActivateMessage sends if another window takes over
    // first.
    held_ = HeldButton{up, wparam, lparam};
    // A mouse press hides the focus mark until the next key.
    SetKeyboardCues(false);
    HideToolTip();
  } else if (IsButtonUp(msg)) {
    held_ = HeldButton{};
  }
  if (msg == uimsg::kMouseWheel || msg == uimsg::kMouseHWheel) {
    const WinRect b = Native()->Bounds();
    // Wheel coordinates arrive in screen pixels and are made client-relative: x 250 in a window at
    // left 200 becomes 50.
    lparam = MakeLParam(LParamLow(lparam) - b.left, LParamHigh(lparam) - b.top);
  }
  bool handled = false;
  RouteMessage(msg, wparam, lparam, &handled);
  // The hook runs after every routed mouse message, whatever the tree answered.
  MouseMovedHook();
  return true;
}

}  // namespace vr
