/*
 * Implements the base of every control: registration by serial, a reference-owning child list,
 * message dispatch, layout, invalidation, state bits, script-converted text and tips, events and
 * timers, and attribute parsing. Messages enter through SendMsg, which sets up the current message
 * and calls DispatchMsg, then HandleMessage, which handles the core messages itself and passes the
 * rest to DefHandleMessage. Layout runs through SetPos, SetPosDirect and Relayout, each reporting
 * to LayoutPass so a pass lays every control out once; invalidation climbs the parent chain in
 * parent coordinates. Events go to the control's listeners, then to ancestors that accept child
 * events, then to the host.
 */
#include "ui/core/UIControl.h"

#include <algorithm>

#include "base/Utf8.h"
#include "ui/core/ControlRegistry.h"
#include "ui/core/IUIContainer.h"
#include "ui/core/LayoutPass.h"
#include "ui/core/TextScript.h"
#include "ui/core/UIAttr.h"
#include "ui/core/UILayout.h"
#include "ui/render/HighlightMarkup.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRender.h"
#include "ui/resources/CssTable.h"
#include "ui/resources/StyleParser.h"

namespace vr {

namespace {
// A css entry may name another css entry; deeper nesting than this is a loop.
constexpr uint8_t kMaxCssDepth = 8;

// The children as they are now, each held by a reference of its own, so a
// handler that removes one while we walk cannot free it under us.
std::vector<UIRefPtr<UIControl>> HoldAll(UIChildList children) {
  std::vector<UIRefPtr<UIControl>> held;
  held.reserve(children.size());
  for (UIControl* child : children) held.push_back(ShareRef(child));
  return held;
}

// Linear search by pointer; end() when `child` is not in the list.
UIChildList::Refs::iterator FindChild(UIChildList::Refs& list, const UIControl* child) {
  return std::find_if(list.begin(), list.end(),
                      [child](const UIRefPtr<UIControl>& entry) { return entry.get() == child; });
}
}  // namespace

// The serial is handed out at construction, so hosts can resolve this control by serial from then
// on.
UIControl::UIControl() { serial_ = ControlRegistry::Instance().Register(this); }

UIControl::~UIControl() {
  // A tree released without the destroy message still frees its children.
  RemoveAllChildren();
  // Children go first so their destroy handlers still find this control registered.
  ControlRegistry::Instance().Unregister(serial_);
  // The layout goes before the background (members alone would go the
  // other way round).
  layout_.reset();
  back_.reset();
}

// --- Messages ----------------------------------------------------------------

bool UIControl::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  // Every case marks the message handled; only messages not handled here reach DefHandleMessage.
  switch (msg) {
    case uimsg::kCreate:
      handled_ = true;
      *result = OnCreate(lparam);
      break;
    case uimsg::kDestroy:
      handled_ = true;
      // Frees only the children; this control's own references are untouched.
      RemoveAllChildren();
      break;
    case uimsg::kSize:
      handled_ = true;
      Relayout();
      break;
    case uimsg::kSetFocus:
    case uimsg::kKillFocus:
      handled_ = true;
      // Redrawn on focus change so any focus mark appears or disappears.
      Invalidate(nullptr);
      break;
    case uimsg::kEnable:
      handled_ = true;
      // wparam says enable or disable; lparam 1 marks a change passed down from an ancestor.
      HandleEnable(wparam != 0, lparam == 1);
      break;
    case uimsg::kSetText: {
      handled_ = true;
      const char* text = reinterpret_cast<const char*>(lparam);
      // The one place a control's text is stored: converted here, once, so
      // that painting never converts.
      std::string given = text ? text : "";
      text_ = (flagsB_ & kFlagLiteralText) ? given : ToDisplayScript(given);
      // The source is kept only while the shown text differs from it, so ReapplyTextScript can
      // convert again from the Simplified original; a stale source is cleared so it cannot
      // override a text set later.
      if (text_ != given) {
        if (!scriptSource_) scriptSource_ = std::make_unique<ScriptSource>();
        scriptSource_->text = std::move(given);
      } else if (scriptSource_) {
        scriptSource_->text.clear();
      }
      Invalidate(nullptr);
      *result = static_cast<intptr_t>(CountCodePoints(text_));
      break;
    }
    case uimsg::kShowWindow:
      handled_ = true;
      HandleShow(wparam != 0, lparam == 1);
      break;
    case uimsg::kMouseMove:
    case uimsg::kRButtonDown:
      handled_ = true;
      break;
    case uimsg::kRButtonUp:
      handled_ = true;
      OnRButtonUp(LParamLow(lparam), LParamHigh(lparam));
      break;
    case uimsg::kMouseWheel:
      handled_ = true;
      *result = parent_ ? parent_->SendMsg(msg, wparam, lparam) : 0;
      break;
    case uimsg::kMouseHover:
      handled_ = true;
      HandleHover(true);
      break;
    case uimsg::kMouseLeave:
      handled_ = true;
      HandleHover(false);
      break;
    default:
      break;
  }
  // handled_ is also true when a subclass marked the message handled.
  if (handled_) return true;
  return DefHandleMessage(msg, wparam, lparam, result);
}

intptr_t UIControl::OnCreate(intptr_t) { return 0; }

// The base handles nothing, so unhandled messages report false.
bool UIControl::DefHandleMessage(uint32_t msg, uintptr_t, intptr_t, intptr_t*) {
  if (msg == uimsg::kSize) Relayout();
  return false;
}

void UIControl::DispatchMsg(UIMsg* m) {
  intptr_t result = 0;
  // handled_ ends up true if either the handler returned true or it set the flag itself.
  if (HandleMessage(m->msg, m->wparam, m->lparam, &result)) handled_ = true;
  m->result = result;
}

intptr_t UIControl::SendMsg(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool* handled) {
  UIMsg m;
  // Without a host the message carries window handle 0.
  m.hwnd = host_ ? host_->GetHWND() : 0;
  m.msg = msg;
  m.wparam = wparam;
  m.lparam = lparam;
  m.x = LParamLow(lparam);
  // x and y are unpacked from every message's lparam, whether or not it holds a point.
  m.y = LParamHigh(lparam);
  UIRefHold<UIControl> hold(this);  // the handler may remove this control
  // Saved and restored so a handler may send further messages without losing the outer one.
  UIMsg* previous = currentMsg_;
  currentMsg_ = &m;
  handled_ = false;
  DispatchMsg(&m);
  if (handled) *handled = handled_;
  currentMsg_ = previous;
  // Cleared after dispatch so the flag never leaks into the next message.
  handled_ = false;
  return m.result;
}

// --- Hooks with trivial base behaviour ---------------------------------------

void UIControl::OnStateChanged(uint32_t, uint32_t) {}
// Hover changes redraw by default; subclasses whose look does not depend on hover can answer
// false.
bool UIControl::NeedsHoverRedraw() const { return true; }
void UIControl::OnRButtonUp(int, int) {}
bool UIControl::IsTrack() const { return (flagsB_ & kFlagTrack) != 0; }
const char* UIControl::ClassName() const { return "UIControl"; }
bool UIControl::OnChildEvent(const UIEvent&) { return false; }
void UIControl::NativeSync() {}
void UIControl::OnPosChanged() {}
void UIControl::GetTips(std::string* tips) const { *tips = tips_; }
int UIControl::GetDlgCode() const { return 0; }
bool UIControl::IsArrowGroup() const { return false; }
bool UIControl::IsFocusable() const { return (flagsB_ & kFlagFocusable) != 0; }
UIControl* UIControl::GetFocusTarget() { return nullptr; }
void UIControl::GetPadding(UIRect* padding) const { *padding = padding_; }

bool UIControl::TextInputCaret(UIRect*) const { return false; }
UIRect UIControl::FocusMarkRect() const { return UIRect{0, 0, Width(), Height()}; }
AccessRole UIControl::Role() const { return AccessRole::kPanel; }
UIControl* UIControl::AccessibleActiveChild() const { return nullptr; }
// Falls back to the tips when the control shows no text.
std::string UIControl::AccessibleName() const { return text_.empty() ? tips_ : text_; }

bool UIControl::OnSetCursor(int, int) {
  // The cursor comes from the "cursor" attribute, arrow unless set.
  if (host_) host_->SetSystemCursor(cursor_);
  handled_ = true;
  return true;
}

// --- Painting -----------------------------------------------------------------

void UIControl::Paint(UIGraphics& g) {
  // Only the background is drawn here; without one the base control paints nothing.
  if (back_) back_->Draw(this, g);
}

void UIControl::ClipRegion(UIGraphics& g) {
  // Rounded clipping applies only for a positive "rgn" radius.
  if (rgnRadius_ > 0) g.ClipRoundRect(Width(), Height(), rgnRadius_);
}

// --- Geometry and layout -------------------------------------------------------

void UIControl::ClientRect(UIRect* rect) const {
  *rect = UIRect{padding_.left, padding_.top, Width() - padding_.right, Height() - padding_.bottom};
}

void UIControl::GetDesiredSize(UISize* size) {
  // An adj control asks for nothing: its extent comes from AdjShare over the space left.
  if (flagsB_ & kFlagAdj) {
    *size = UISize{};
    return;
  }
  *size = UISize{Width(), Height()};
  if (!parent_) return;
  UIRect client;
  parent_->ClientRect(&client);
  // pos=parent takes the parent's whole client area; width or height "parent" override one axis.
  // Example: a 50 by 20 child with height=parent inside a 200 by 100 client area asks for 50 by
  // 100.
  if (flagsA_ & kFlagPosParent) {
    *size = UISize{client.Width(), client.Height()};
    return;
  }
  if (flagsB_ & kFlagHeightParent) size->cy = client.Height();
  if (flagsB_ & kFlagWidthParent) size->cx = client.Width();
}

void UIControl::Relayout() {
  // A layout object arranges the children entirely; without one, only pos=parent children, or
  // every child of a container, are stretched over the client area.
  if (layout_) {
    layout_->Arrange(this);
  } else {
    UIRect client;
    ClientRect(&client);
    const bool all = (flagsB_ & kFlagContainer) != 0;
    // Held so placements whose handlers remove siblings cannot free them mid-loop.
    const std::vector<UIRefPtr<UIControl>> children = HoldAll(Children());
    for (const UIRefPtr<UIControl>& child : children) {
      if (all || (child->flagsA_ & kFlagPosParent)) {
        child->SetPos(client.left, client.top, client.Width(), client.Height());
      }
    }
  }
  Invalidate(nullptr);
}

void UIControl::SetPos(int x, int y, int w, int h) {
  // Reported first so a running LayoutPass skips this control later.
  LayoutPass::LaidOut(this);  // either branch below lays the control out
  const UIRect next = UIRect::FromXYWH(x, y, w, h);
  // Placing at the same rectangle still lays the children out, so SetPos always forces a layout.
  if (next == rc_) {
    Relayout();
    Invalidate(nullptr);
    return;
  }
  // The old area is invalidated before the move and the new one after, so both get repainted.
  Invalidate(nullptr);
  rc_ = next;
  // The size message runs Relayout through HandleMessage.
  SendMsg(uimsg::kSize, 0, MakeLParam(w, h));
  Invalidate(nullptr);
}

void UIControl::SetPosDirect(int x, int y, int w, int h) {
  const UIRect next = UIRect::FromXYWH(x, y, w, h);
  // Unlike SetPos, an unchanged rectangle does nothing.
  if (next == rc_) return;
  Invalidate(nullptr);
  const bool sizeChanged = next.Width() != rc_.Width() || next.Height() != rc_.Height();
  rc_ = next;
  // A pure move keeps the children's layout: moving (0,0,50,20) to (10,0,50,20) skips Relayout
  // unless the needs-layout flag asks for one, which is cleared here.
  if (sizeChanged || (flagsB_ & kFlagNeedsLayout)) {
    flagsB_ &= static_cast<uint8_t>(~kFlagNeedsLayout);
    LayoutPass::LaidOut(this);
    Relayout();
  }
  OnPosChanged();
  Invalidate(nullptr);
}

void UIControl::WindowRect(UIRect* rect) const {
  UIRect r = rc_;
  // Adds each ancestor's offset, the root's included. Example: a child at (5,5) inside a parent at
  // (10,10) under a root at (0,0) lies at (15,15).
  for (const UIControl* p = parent_; p; p = p->parent_) r = r.Offset(p->rc_.left, p->rc_.top);
  *rect = r;
}

void UIControl::ScreenOrigin(UIPoint* point) const {
  UIRect r;
  WindowRect(&r);
  *point = host_ ? host_->ClientToScreen(UIPoint{r.left, r.top}) : UIPoint{r.left, r.top};
}

// `p` is in window (root) coordinates.
bool UIControl::PtInControl(UIPoint p) const {
  UIRect r;
  WindowRect(&r);
  return r.Contains(p.x, p.y);
}

UIControl* UIControl::HitTest(int x, int y) {
  // x and y are in the parent's coordinates; a hidden or disabled control hides its whole subtree
  // from hit tests.
  if (!IsVisibleSelf() || !IsEnabledSelf() || !rc_.Contains(x, y)) return nullptr;
  // Children are tried from the last, which is painted on top.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (UIControl* hit = (*it)->HitTest(x - rc_.left, y - rc_.top)) return hit;
  }
  // Without the hit flag the control passes the point through to what lies beneath.
  return (flagsA_ & kFlagHit) ? this : nullptr;
}

void UIControl::Invalidate(const UIRect* rect) {
  // A hidden control invalidates nothing, so callers that hide invalidate first; propagation stops
  // at a control with no parent.
  if (!IsVisibleSelf() || !parent_) return;
  // Painting clips every control to its rectangle, so an area outside it can
  // never change on screen; clipping here lets empty areas stop early.
  const UIRect own{0, 0, Width(), Height()};
  const UIRect r = rect ? UIRect::Intersect(*rect, own) : own;
  if (r.IsEmpty()) return;
  const UIRect moved = r.Offset(rc_.left, rc_.top);
  parent_->Invalidate(&moved);
}

// --- Tree ----------------------------------------------------------------------

void UIControl::AddChild(UIControl* child) {
  // Takes over the caller's reference; a null child is ignored.
  if (!child) return;
  child->parent_ = this;
  children_.push_back(AdoptRef(child));
  // The host is set on the new subtree only when this control already has one.
  if (host_) child->SetHost(host_);
}

void UIControl::SetHost(IUIContainer* host) {
  // Stops at a subtree that already has this host, so its descendants are not walked again.
  if (host_ == host) return;
  host_ = host;
  for (UIControl* child : Children()) child->SetHost(host);
}

void UIControl::RemoveAllChildren() {
  // Taking the vector first means a child that calls RemoveSelf from its
  // destroy handler finds nothing to remove and its flag stops a second release.
  UIChildList::Refs doomed;
  doomed.swap(children_);
  for (UIRefPtr<UIControl>& child : doomed) {
    // Flagged before the destroy message, so RemoveSelf called from the handler returns at once.
    child->flagsA_ |= kFlagTearingDown;
    child->SendMsg(uimsg::kDestroy, 0, 0);
    // The parent link survives the destroy handler, so the child can still reach its parent there.
    child->parent_ = nullptr;
    child.reset();  // the tree's reference, one child at a time
  }
}

void UIControl::RemoveSelf() {
  // The flag makes a second call, or a call during the parent's teardown, do nothing.
  if (flagsA_ & kFlagTearingDown) return;
  flagsA_ |= kFlagTearingDown;
  RemoveAllChildren();
  if (parent_) {
    Invalidate(nullptr);
    auto& siblings = parent_->children_;
    // The parent's reference leaves the list without being released: it is
    // the one the Release() below drops, after this object is detached.
    for (UIRefPtr<UIControl>& entry : siblings)
      if (entry.get() == this) entry.release();
    // Drops the emptied entry from the sibling list.
    std::erase_if(siblings, [](const UIRefPtr<UIControl>& entry) { return !entry; });
    parent_ = nullptr;
  }
  // With the host cleared, a still-referenced detached control can no longer reach the window.
  host_ = nullptr;
  Release();
}

void UIControl::SendToBack() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = FindChild(siblings, this);
  if (it == siblings.end() || it == siblings.begin()) return;
  // Moves this control to the front of the list, painted first and so beneath its siblings: [a, b,
  // c] with c becomes [c, a, b].
  std::rotate(siblings.begin(), it, it + 1);
  parent_->Invalidate(nullptr);
}

UIControl* UIControl::GetRelative(int kind) const {
  switch (kind) {
    case kFirstChild:
      return children_.empty() ? nullptr : children_.front().get();
    case kLastChild:
      return children_.empty() ? nullptr : children_.back().get();
    case kPrevSibling:
    case kNextSibling: {
      // -1 for a parentless control, which therefore has no siblings.
      const int index = IndexInParent();
      if (index < 0) return nullptr;
      const int other = index + (kind == kPrevSibling ? -1 : 1);
      const auto& siblings = parent_->children_;
      if (other < 0 || other >= static_cast<int>(siblings.size())) return nullptr;
      return siblings[other].get();
    }
    case kParent:
      return parent_;
    default:
      return nullptr;
  }
}

int UIControl::IndexInParent() const {
  // Linear in the number of siblings.
  if (!parent_) return -1;
  auto& siblings = parent_->children_;
  auto it = FindChild(siblings, this);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

UIControl* UIControl::FindById(const std::string& id) {
  // Depth-first, self before children, children in list order, so the first match in that order
  // wins.
  if (id_ == id) return this;
  for (UIControl* child : Children()) {
    if (UIControl* found = child->FindById(id)) return found;
  }
  return nullptr;
}

// --- State -----------------------------------------------------------------------

void UIControl::SetFlagA(uint8_t bit, bool on) {
  flagsA_ = on ? static_cast<uint8_t>(flagsA_ | bit) : static_cast<uint8_t>(flagsA_ & ~bit);
}

void UIControl::SetFlagB(uint8_t bit, bool on) {
  flagsB_ = on ? static_cast<uint8_t>(flagsB_ | bit) : static_cast<uint8_t>(flagsB_ & ~bit);
}

void UIControl::SetStateBits(uint32_t newState) {
  const uint32_t old = state_;
  if (old == newState) return;
  state_ = newState;
  // The hook runs only on a real change.
  OnStateChanged(old, newState);
}

void UIControl::HandleShow(bool show, bool fromAncestor) {
  bool hidden;
  if (!fromAncestor) {
    // A control's own show or hide records its flag; it is hidden if hiding or if its parent is
    // hidden.
    SetFlagA(kFlagVisible, show);
    hidden = !show || (parent_ && parent_->IsHidden());
  } else {
    // Passed down from an ancestor, `show` is the ancestor's effective visibility, so a control
    // whose own flag is off stays hidden.
    hidden = !show || !IsVisibleSelf();
  }
  SetStateBits(hidden ? (state_ | kStateHidden) : (state_ & ~kStateHidden));
  std::vector<UIRefPtr<UIControl>> children = HoldAll(Children());
  for (UIRefPtr<UIControl>& child : children) {
    // Children always get the message as from an ancestor (lparam 1), never touching their own
    // flags.
    child->SendMsg(uimsg::kShowWindow, hidden ? 0 : 1, 1);
    child.reset();
  }
  // A hidden control gives up focus and capture it holds.
  if (hidden && host_) {
    if (host_->GetFocusId() == serial_) host_->SetFocusId(0);
    if (host_->GetCaptureId() == serial_) host_->ReleaseCaptureId();
  }
  Invalidate(nullptr);
}

void UIControl::HandleEnable(bool enable, bool fromAncestor) {
  if (!fromAncestor) SetFlagA(kFlagEnable, enable);
  // A disabled parent keeps the control disabled whatever its own flag.
  const bool enabled =
      enable && (!fromAncestor || IsEnabledSelf()) && !(parent_ && parent_->IsDisabled());
  if (enabled) {
    SetStateBits(state_ & ~kStateDisabled);
  } else {
    // Disabling also drops hover.
    SetStateBits((state_ | kStateDisabled) & ~kStateHover);
  }
}

void UIControl::HandleHover(bool entering) {
  uint32_t next = state_;
  if (host_ && host_->GetCaptureId() == serial_) {
    // While this control holds capture, pressed follows hover, so dragging out of a pressed button
    // shows it raised and dragging back in presses it again.
    next = entering ? (next | kStatePressed) : (next & ~kStatePressed);
  }
  next = entering ? (next | kStateHover) : (next & ~kStateHover);
  // No state change means no redraw.
  if (next == state_) return;
  SetStateBits(next);
  if (NeedsHoverRedraw()) Invalidate(nullptr);
}

void UIControl::SetVisible(bool show, bool notify) {
  if (IsVisibleSelf() == show) return;
  // Invalidated before the flag clears, because a hidden control's Invalidate does nothing.
  if (!show) Invalidate(nullptr);
  SetFlagA(kFlagVisible, show);
  if (notify) {
    // With notify the show message also updates the state bits and the children; without it only
    // the flag changes and the area is redrawn.
    SendMsg(uimsg::kShowWindow, show ? 1 : 0, 0);
  } else {
    Invalidate(nullptr);
  }
}

void UIControl::ReapplyTextScript() {
  if (!(flagsB_ & kFlagLiteralText)) {
    // The Simplified source is used when one was kept, else the text itself.
    const std::string text =
        scriptSource_ && !scriptSource_->text.empty() ? scriptSource_->text : text_;
    // Sent even when the source is the text shown (a Simplified one).
    if (ToDisplayScript(text) != text_)
      SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>(text.c_str()));
  }
  const std::string tips =
      scriptSource_ && !scriptSource_->tips.empty() ? scriptSource_->tips : tips_;
  if (!tips.empty()) {
    // Cleared before SetAttribute stores the newly converted tips.
    tips_.clear();
    (void)SetAttribute("tips", tips);
  }
  // Recurses into the whole subtree.
  for (UIControl* child : Children()) child->ReapplyTextScript();
}

void UIControl::SetText(const std::string& text) {
  // Compared with the stored text, which is the converted form for non-literal controls.
  if (text == text_) return;
  SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>(text.c_str()));
}

void UIControl::SetHighlightText(const std::string& text, const std::string& fontSpec,
                                 const std::string& colour) {
  SetText(BuildHighlightMarkup(text, fontSpec, colour));
}

void UIControl::RequestFocus() {
  // Hidden or disabled controls, unfocusable ones and controls without a window are ignored.
  if (state_ & (kStateHidden | kStateDisabled)) return;
  if (!IsFocusable() || !host_ || !host_->GetHWND()) return;
  host_->SetFocusId(serial_);
}

void UIControl::SetBack(UIRender* render) { back_.reset(render); }  // the old one goes first

// Replaces any earlier layout; a null layout falls back to the default Relayout.
void UIControl::SetLayout(UILayout* layout) { layout_.reset(layout); }

// --- Events and timers ---------------------------------------------------------------

void UIControl::AddListener(void* object, EventCallback callback) {
  // Null callbacks are dropped; the same pair may be added more than once and is then called once
  // per entry.
  if (callback) listeners_.emplace_back(object, callback);
}

int UIControl::FireEvent(const std::string& name, int value1, int value2) {
  UIEvent event{this, name, id_, value1, value2};
  UIRefHold<UIControl> hold(this);
  // Index loop: a listener may add listeners while we walk.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    // Copied because an added listener may reallocate the vector during the call.
    auto [object, callback] = listeners_[i];
    callback(object, event);
  }
  // Every listener runs first; then the nearest ancestor that accepts child events and consumes
  // the event stops it with 0.
  for (UIControl* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (!ancestor->receivesChildEvents_) continue;
    UIRefHold<UIControl> holdAncestor(ancestor);
    if (ancestor->OnChildEvent(event)) return 0;
  }
  // Events reach the window's handler only while a native window exists; otherwise they end with
  // 0.
  if (host_ && host_->GetHWND()) return host_->RaiseEvent(this, name, value1, value2);
  return 0;
}

uint32_t UIControl::ControlTimerId(int index, int serial) {
  // Top byte: the index with bit 7 set; low 24 bits: the serial. Example: index 3, serial 5 gives
  // 0x83000005.
  return ((static_cast<uint32_t>(index) | 0x80u) << 24) |
         (static_cast<uint32_t>(serial) & 0xFFFFFFu);
}

void UIControl::SetControlTimer(int index, uint32_t milliseconds) {
  // 0 to 127 keeps the index inside the seven bits below the top bit.
  if (index < 0 || index > 127 || !host_ || !host_->GetHWND()) return;
  host_->SetHostTimer(ControlTimerId(index, serial_), milliseconds);
}

void UIControl::KillControlTimer(int index) {
  if (index < 0 || index > 127 || !host_ || !host_->GetHWND()) return;
  host_->KillHostTimer(ControlTimerId(index, serial_));
}

// --- Attributes ---------------------------------------------------------------------

std::string UIControl::GetAttribute(const std::string& name) const {
  auto it = attributes_.find(name);
  // The raw value last set; empty for a name never set.
  return it == attributes_.end() ? std::string() : it->second;
}

void UIControl::ApplyCss(const std::string& cssName) {
  const auto* entry = CssTable::Instance().Find(cssName);
  // A missing entry is ignored; the depth counter stops entries that name each other after eight
  // levels.
  if (!entry || cssDepth_ >= kMaxCssDepth) return;
  ++cssDepth_;
  // Each key goes through SetAttribute, so a nested css key recurses here.
  for (const auto& [key, value] : *entry) SetAttribute(key, value);
  --cssDepth_;
}

void UIControl::ApplyParentExtent(bool width) {
  // Keeps left or top and takes the parent's full width or height, not its client area.
  if (!parent_) return;
  if (width) {
    rc_.right = UIRect::FromXYWH(rc_.left, 0, parent_->Width(), 0).right;
  } else {
    rc_.bottom = UIRect::FromXYWH(0, rc_.top, 0, parent_->Height()).bottom;
  }
}

bool UIControl::SetAttribute(const std::string& name, const std::string& value) {
  // Attributes apply in the order given: "literal" must come before "txt" to keep the text from
  // being converted, and "width=parent" only sets the flag when there is no parent yet.
  if (name == "css") {
    ApplyCss(value);
  } else if (name == "tips") {
    // Converted like the text, with the Simplified source kept only while it differs.
    tips_ = ToDisplayScript(value);
    if (tips_ != value) {
      if (!scriptSource_) scriptSource_ = std::make_unique<ScriptSource>();
      scriptSource_->tips = value;
    } else if (scriptSource_) {
      scriptSource_->tips.clear();
    }
  } else if (name == "literal") {
    SetFlagB(kFlagLiteralText, ParseAttrBool(value));
  } else if (name == "track") {
    SetFlagB(kFlagTrack, ParseAttrBool(value));
  } else if (name == "height" || name == "width") {
    const bool width = name == "width";
    if (value == "parent") {
      SetFlagB(width ? kFlagWidthParent : kFlagHeightParent, true);
      ApplyParentExtent(width);
    } else if (width) {
      // right = left + value, through FromXYWH.
      rc_.right = UIRect::FromXYWH(rc_.left, 0, ParseAttrInt(value), 0).right;
    } else {
      rc_.bottom = UIRect::FromXYWH(0, rc_.top, 0, ParseAttrInt(value)).bottom;
    }
    // Children are laid out again at the new extent.
    Relayout();
  } else if (name == "adj") {
    SetFlagB(kFlagAdj, ParseAttrBool(value));
  } else if (name == "container") {
    SetFlagB(kFlagContainer, ParseAttrBool(value));
  } else if (name == "float") {
    SetFlagA(kFlagFloat, ParseAttrBool(value));
  } else if (name == "pos") {
    if (value == "parent") {
      SetFlagA(kFlagPosParent, true);
      // Without a parent only the flag is set.
      if (parent_) SetPosDirect(0, 0, parent_->Width(), parent_->Height());
    } else {
      UIRect r;
      // A malformed value leaves an empty rectangle, placing the control at (0,0) with no size.
      ParseXYWH(value, &r);
      SetPosDirect(r.left, r.top, r.Width(), r.Height());
    }
  } else if (name == "cursor") {
    // Unknown names give the arrow.
    cursor_ = value == "hand"    ? uicursor::kHand
              : value == "cross" ? uicursor::kCross
              : value == "wait"  ? uicursor::kWait
                                 : uicursor::kArrow;
  } else if (name == "select") {
    SetFlagA(kFlagSelect, ParseAttrBool(value));
  } else if (name == "visible") {
    // Only the flag changes: no state bits, messages or redraw, unlike SetVisible.
    SetFlagA(kFlagVisible, ParseAttrBool(value));
  } else if (name == "enable") {
    SetFlagA(kFlagEnable, ParseAttrBool(value));
  } else if (name == "hit") {
    SetFlagA(kFlagHit, ParseAttrBool(value));
  } else if (name == "layout") {
    // Replaces the current layout with the one made for that name.
    SetLayout(UILayout::Create(value));
  } else if (name == "back") {
    SetBack(ParseStyleDescriptor(value));
    Invalidate(nullptr);
  } else if (name == "txt") {
    // Goes through the set-text message, so conversion and the literal flag apply.
    SendMsg(uimsg::kSetText, 0, reinterpret_cast<intptr_t>(value.c_str()));
  } else if (name == "id") {
    id_ = value;
  } else if (name == "rgn") {
    rgnRadius_ = ParseAttrInt(value);
  } else if (name == "padding") {
    padding_ = ParseInsets(value);
  }
  // Every name is recorded raw, known or not, and the function always reports success.
  attributes_[name] = value;
  return true;
}

}  // namespace vr
