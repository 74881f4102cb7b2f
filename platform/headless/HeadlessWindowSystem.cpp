/*
 * Simulates a desktop for windows that draw into memory, with injected mouse, keyboard and focus
 * changes. Input calls and window operations only append to pending_. The dispatch loop drains
 * that queue one entry at a time through DispatchOne, which routes input to the window under the
 * pointer, the capture holder or the active window. Windows report their changes back through
 * Queue, Raise, Activate, the capture calls and Forget. The stacking, hover, activation and
 * capture state lives here and is shared by all windows.
 */
#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>

#include "base/Utf8.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessWindow.h"

namespace vr {
namespace {

// Popups and tooltips outrank every layer. Because StackingOrder sorts stably by this rank, raise
// order only matters within one rank: a kAbove window raised first still stays under a popup
// raised earlier.
int LayerRank(const HeadlessWindow& w) {
  if (w.Kind() == WindowKind::kPopupMenu || w.Kind() == WindowKind::kTooltip) return 3;
  switch (w.Layer()) {
    case WindowLayer::kBelow:
      return 0;
    case WindowLayer::kNormal:
      return 1;
    case WindowLayer::kAbove:
      return 2;
  }
  return 1;
}

}  // namespace

// An empty monitor list in the options is replaced by the default list. No window exists yet, so
// that replacement queues no kDisplayChanged.
HeadlessWindowSystem::HeadlessWindowSystem(HeadlessOptions options)
    : monitors_(std::move(options.monitors)),
      caretBlink_(options.caretBlinkTime),
      doubleClick_(options.doubleClickTime),
      clicks_(options.doubleClickTime) {
  if (monitors_.empty()) SetMonitors(HeadlessOptions{}.monitors);
}

HeadlessWindowSystem::~HeadlessWindowSystem() = default;

std::unique_ptr<NativeWindow> HeadlessWindowSystem::CreateWindow(const WindowParams& params,
                                                                 WindowHandler& handler) {
  // Ids start at 1 because 0 means no window in active_, capture_, hover_ and WindowAt.
  uint64_t id = nextId_++;
  auto window = std::make_unique<HeadlessWindow>(*this, id, params, handler);
  // Holds a raw pointer; the window must call Forget before it goes away, or Find would return a
  // dangling pointer.
  windows_[id] = window.get();
  // A new window starts on top of the raise order.
  stack_.push_back(id);
  return window;
}

void HeadlessWindowSystem::SetMonitors(std::vector<MonitorInfo> monitors) {
  // An unchanged layout queues nothing, so windows see kDisplayChanged only on a real change.
  if (monitors.empty() || monitors == monitors_) return;
  monitors_ = std::move(monitors);
  for (auto& [id, window] : windows_) {
    WindowEvent e;
    e.type = WindowEventType::kDisplayChanged;
    Queue(id, e);
  }
}

void HeadlessWindowSystem::SetCompositor(bool running) {
  if (running == compositor_) return;
  compositor_ = running;
  for (auto& [id, window] : windows_) {
    WindowEvent e;
    e.type = WindowEventType::kCompositorChanged;
    Queue(id, e);
    // Only visible translucent windows are re-exposed, over their whole client area in window
    // coordinates, because their pixels depend on whether a compositor blends them.
    if (window->IsVisible() && window->HasAlpha()) {
      e.type = WindowEventType::kExpose;
      e.rect = WinRect{0, 0, window->Bounds().Width(), window->Bounds().Height()};
      Queue(id, e);
    }
  }
}

// --- Input ---

void HeadlessWindowSystem::MoveMouse(WinPoint p) { pending_.push_back({Pending::Kind::kMove, p}); }

void HeadlessWindowSystem::PressButton(MouseButton b) {
  Pending e{Pending::Kind::kPress};
  e.button = b;
  pending_.push_back(e);
}

void HeadlessWindowSystem::ReleaseButton(MouseButton b) {
  Pending e{Pending::Kind::kRelease};
  e.button = b;
  pending_.push_back(e);
}

// This queues three entries, so the move's hover update runs before the press picks its target.
void HeadlessWindowSystem::Click(WinPoint p, MouseButton b) {
  MoveMouse(p);
  PressButton(b);
  ReleaseButton(b);
}

void HeadlessWindowSystem::Wheel(int delta, bool horizontal) {
  Pending e{Pending::Kind::kWheel};
  e.value = delta;
  e.flag = horizontal;
  pending_.push_back(e);
}

void HeadlessWindowSystem::PressKey(int key) {
  Pending e{Pending::Kind::kKey};
  e.value = key;
  // Only a press sets flag; ReleaseKey leaves it false, which DoKey reads as key up.
  e.flag = true;
  pending_.push_back(e);
}

void HeadlessWindowSystem::ReleaseKey(int key) {
  Pending e{Pending::Kind::kKey};
  e.value = key;
  pending_.push_back(e);
}

void HeadlessWindowSystem::TypeText(const std::string& utf8) {
  Pending e{Pending::Kind::kText};
  e.text = utf8;
  pending_.push_back(e);
}

void HeadlessWindowSystem::ActivateOtherApplication() {
  pending_.push_back({Pending::Kind::kDeactivateAll});
}

// --- Time ---

void HeadlessWindowSystem::AdvanceClock(std::chrono::milliseconds step) {
  // The target is fixed before any task runs, so tasks that take time do not stretch the step.
  auto target = time_.Now() + step;
  loop_.RunUntilIdle();
  for (;;) {
    // NextTimerDue is asked again on each pass, so a timer added by a task and due before the
    // target also fires. For example, with step 100 from 0 and timers at 30 and 70, the clock goes
    // to 30, then 70, then 100, and everything ready is run after each.
    auto next = loop_.NextTimerDue();
    if (!next || *next > target) break;
    // The clock never moves backwards for a timer that is already overdue.
    if (*next > time_.Now()) time_.Set(*next);
    loop_.RunUntilIdle();
  }
  time_.Set(target);
  loop_.RunUntilIdle();
}

// --- Inspection ---

HeadlessWindow* HeadlessWindowSystem::Find(uint64_t id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second;
}

std::vector<uint64_t> HeadlessWindowSystem::StackingOrder() const {
  std::vector<uint64_t> order;
  // This relies on stack_ and windows_ holding the same ids, which Forget keeps true.
  for (uint64_t id : stack_)
    if (Find(id)->IsVisible()) order.push_back(id);
  std::stable_sort(order.begin(), order.end(), [this](uint64_t a, uint64_t b) {
    return LayerRank(*Find(a)) < LayerRank(*Find(b));
  });
  return order;
}

uint64_t HeadlessWindowSystem::WindowAt(WinPoint p) const {
  std::vector<uint64_t> order = StackingOrder();
  // The order is scanned from its end because StackingOrder lists the bottom window first.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Find(*it)->Bounds().Contains(p)) return *it;
  return 0;
}

uint32_t HeadlessWindowSystem::ModifierState() const {
  // buttons_ already holds winmod button bits, so the button and key modifiers share one mask.
  return buttons_ | (shift_ ? winmod::kShift : 0) | (control_ ? winmod::kControl : 0) |
         (alt_ ? winmod::kAlt : 0);
}

uint32_t HeadlessWindowSystem::ScreenPixel(uint64_t window, int x, int y) const {
  HeadlessWindow* w = Find(window);
  cairo_surface_t* s = w ? w->Screen() : nullptr;
  // Any coordinate outside the surface, or a window with no screen surface, reads as 0.
  if (!s || x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) ||
      y >= cairo_image_surface_get_height(s))
    return 0;
  // The row is found by the surface's stride, which can be wider than width times four bytes.
  const unsigned char* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

bool HeadlessWindowSystem::SaveScreenPng(uint64_t window, const std::string& path) const {
  HeadlessWindow* w = Find(window);
  if (!w || !w->Screen()) return false;
  return cairo_surface_write_to_png(w->Screen(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// --- Window bookkeeping ---

void HeadlessWindowSystem::Queue(uint64_t window, WindowEvent event) {
  Pending p{Pending::Kind::kNotify};
  p.window = window;
  p.event = std::move(event);
  pending_.push_back(std::move(p));
}

void HeadlessWindowSystem::QueueHover() { pending_.push_back({Pending::Kind::kHover}); }

// Every reference to the window is cleared, so no later event names a gone window. The hover is
// then re-evaluated, because another window may now be under the pointer.
void HeadlessWindowSystem::Forget(uint64_t id) {
  windows_.erase(id);
  stack_.erase(std::remove(stack_.begin(), stack_.end(), id), stack_.end());
  if (active_ == id) active_ = 0;
  if (capture_ == id) capture_ = 0;
  if (hover_ == id) hover_ = 0;
  QueueHover();
}

void HeadlessWindowSystem::Raise(uint64_t id) {
  // Raising only changes the order within a layer rank; StackingOrder still applies ranks on top.
  stack_.erase(std::remove(stack_.begin(), stack_.end(), id), stack_.end());
  stack_.push_back(id);
}

void HeadlessWindowSystem::Activate(uint64_t id, bool deliverNow) {
  if (id == active_) return;
  uint64_t old = active_;
  active_ = id;
  auto send = [&](uint64_t w, WindowEventType type) {
    WindowEvent e;
    e.type = type;
    if (deliverNow)
      Deliver(w, e);
    else
      Queue(w, e);
  };
  // The old window's deactivate and focus-out go before the new window's activate and focus-in. An
  // id of 0 only deactivates.
  if (old) {
    send(old, WindowEventType::kDeactivate);
    send(old, WindowEventType::kFocusOut);
  }
  if (id) {
    send(id, WindowEventType::kActivate);
    send(id, WindowEventType::kFocusIn);
  }
}

void HeadlessWindowSystem::TakeCapture(uint64_t id) {
  if (capture_ == id) return;
  uint64_t old = capture_;
  capture_ = id;
  // Only the window losing the capture is told; the new holder gets no event.
  if (old) {
    WindowEvent e;
    e.type = WindowEventType::kCaptureLost;
    Queue(old, e);
  }
}

void HeadlessWindowSystem::DropCapture(uint64_t id) {
  // A release by a window that does not hold the capture is ignored. Hover crossings suppressed
  // during the capture are caught up afterwards.
  if (capture_ != id) return;
  capture_ = 0;
  WindowEvent e;
  e.type = WindowEventType::kCaptureLost;
  Queue(id, e);
  QueueHover();
}

// --- Dispatch ---

bool HeadlessWindowSystem::DispatchOne() {
  if (pending_.empty()) return false;
  // The entry is taken off the queue before it runs, because handlers called during dispatch may
  // push new entries.
  Pending p = std::move(pending_.front());
  pending_.pop_front();
  switch (p.kind) {
    case Pending::Kind::kMove:
      DoMove(p.pos);
      break;
    case Pending::Kind::kPress:
      DoButton(p.button, true);
      break;
    case Pending::Kind::kRelease:
      DoButton(p.button, false);
      break;
    case Pending::Kind::kWheel:
      DoWheel(p.value, p.flag);
      break;
    case Pending::Kind::kKey:
      DoKey(p.value, p.flag);
      break;
    case Pending::Kind::kText:
      DoText(p.text);
      break;
    case Pending::Kind::kDeactivateAll:
      Activate(0, /*deliverNow=*/true);
      break;
    case Pending::Kind::kNotify:
      Deliver(p.window, p.event);
      break;
    case Pending::Kind::kHover:
      UpdateHover();
      break;
  }
  // Returns true after each single entry, so the loop can interleave other work between entries.
  return true;
}

void HeadlessWindowSystem::Deliver(uint64_t window, const WindowEvent& event) {
  HeadlessWindow* w = Find(window);
  // Events for ids that were forgotten after being queued are dropped here.
  if (w) w->Handler().OnWindowEvent(event);
}

uint64_t HeadlessWindowSystem::MouseTarget() const {
  // While a window holds the capture, it gets every mouse event wherever the pointer is.
  return capture_ ? capture_ : WindowAt(pointer_);
}

WindowEvent HeadlessWindowSystem::MouseEvent(WindowEventType type, uint64_t window) const {
  WindowEvent e;
  e.type = type;
  e.screenPos = pointer_;
  if (HeadlessWindow* w = Find(window))
    e.pos = WinPoint{pointer_.x - w->Bounds().left, pointer_.y - w->Bounds().top};
  e.mods = ModifierState();
  return e;
}

// While a window holds the capture nothing crosses; the crossings it missed
// are reported once it lets go.
void HeadlessWindowSystem::UpdateHover() {
  if (capture_) return;
  uint64_t under = WindowAt(pointer_);
  if (under == hover_) return;
  uint64_t old = hover_;
  hover_ = under;
  if (old) Deliver(old, MouseEvent(WindowEventType::kMouseLeave, old));
  // hover_ is checked again because the leave handler ran in between.
  if (under && hover_ == under) Deliver(under, MouseEvent(WindowEventType::kMouseEnter, under));
}

void HeadlessWindowSystem::DoMove(WinPoint pos) {
  pointer_ = pos;
  // Hover is updated first, so the enter event precedes the move event.
  UpdateHover();
  uint64_t target = MouseTarget();
  if (target) Deliver(target, MouseEvent(WindowEventType::kMouseMove, target));
}

void HeadlessWindowSystem::DoButton(MouseButton button, bool down) {
  uint32_t bit = ButtonBit(button);
  // buttons_ changes before the event is built, so a press reports its own button in mods and a
  // release no longer does.
  if (down)
    buttons_ |= bit;
  else
    buttons_ &= ~bit;
  uint64_t target = MouseTarget();
  // Activation is delivered at once, before the button event. While a window holds the capture,
  // clicks change no activation.
  if (down && !capture_) {
    HeadlessWindow* w = Find(target);
    if (!w)
      Activate(0, /*deliverNow=*/true);  // a click on the desktop
    else if (w->AcceptsFocus())
      Activate(target, /*deliverNow=*/true);
  }
  if (!target || !Find(target)) return;
  WindowEvent e =
      MouseEvent(down ? WindowEventType::kButtonDown : WindowEventType::kButtonUp, target);
  e.button = button;
  // Only presses carry a click count. clicks_ was built with the double-click time and is fed the
  // fake clock.
  if (down) e.clicks = clicks_.OnPress(target, button, pointer_, time_.Now());
  Deliver(target, e);
}

void HeadlessWindowSystem::DoWheel(int delta, bool horizontal) {
  uint64_t target = MouseTarget();
  if (!target) return;
  WindowEvent e =
      MouseEvent(horizontal ? WindowEventType::kHWheel : WindowEventType::kWheel, target);
  e.wheelDelta = delta;
  Deliver(target, e);
}

void HeadlessWindowSystem::DoKey(int key, bool down) {
  bool wasDown = keysDown_[key];
  // keysDown_ defaults to false for a key never seen, so a press of an already-down key is
  // reported as a repeat.
  keysDown_[key] = down;
  // Modifier state changes before the early return, so it is tracked even with no active window.
  if (key == vk::kShift) shift_ = down;
  if (key == vk::kControl) control_ = down;
  if (key == vk::kMenu) alt_ = down;
  if (!active_) return;
  WindowEvent e;
  e.type = down ? WindowEventType::kKeyDown : WindowEventType::kKeyUp;
  e.virtualKey = key;
  e.repeat = down && wasDown;
  e.mods = ModifierState();
  Deliver(active_, e);
}

void HeadlessWindowSystem::DoText(const std::string& text) {
  // Typed text is shown: the display policy (a malformed byte types U+FFFD).
  for (char32_t cp : DecodeUtf8Lossy(text)) {
    // active_ is rechecked for each code point because the previous kChar handler may have cleared
    // it.
    if (!active_) return;
    WindowEvent e;
    e.type = WindowEventType::kChar;
    e.codePoint = cp;
    AppendUtf8(cp, &e.text);
    e.mods = ModifierState();
    Deliver(active_, e);
  }
}

}  // namespace vr
