/*
 * Runs a pop-up menu as a stack of SkinMenuWnd levels inside a nested loop. Track opens the top
 * level with focus and capture and spins the loop until Finish clears running_; OnEvent, fed by
 * the menu windows, routes mouse input by screen position and keys to the deepest level. OpenSub
 * pushes sub-menus and CloseAbove pops them into closed_ as hidden windows, which are released
 * only when Track returns. The result is the chosen command's id, or 0 when cancelled.
 */
#include "ui/menu/MenuTracker.h"

#include "platform/VirtualKeys.h"
#include "ui/menu/MenuMnemonic.h"
#include "ui/menu/SkinMenuWnd.h"

namespace vr {

MenuTracker::MenuTracker(WindowSystem& system, uint64_t ownerWindowId)
    : system_(system), owner_(ownerWindowId) {}

MenuTracker::~MenuTracker() = default;

SkinMenuWnd* MenuTracker::Level(int index) const {
  // Out-of-range indices, including -1, give null.
  return index >= 0 && index < OpenLevels() ? levels_[index].get() : nullptr;
}

WinRect MenuTracker::WorkAreaAt(WinPoint p) {
  const std::vector<MonitorInfo> monitors = system_.Monitors();
  for (const MonitorInfo& m : monitors) {
    if (m.area.Contains(p)) return m.workArea;
  }
  // Falls back to the first monitor's work area, or to a fixed rectangle when no monitor is
  // reported.
  return monitors.empty() ? WinRect{0, 0, 1280, 800} : monitors.front().workArea;
}

// Keeps a w x h menu inside the work area: one that would pass the right
// edge opens to the left of `at` (or of the parent menu `avoid`), one that
// would pass the bottom moves up.
WinPoint MenuTracker::Place(WinPoint at, int w, int h, const WinRect* avoid) {
  const WinRect work = WorkAreaAt(at);
  WinPoint p = at;
  // Example: work area right edge 1920, at.x 1800 and width 200: a top menu opens at 1600, a
  // sub-menu left of its parent's left edge. Bottom overflow moves a sub-menu up to the bottom
  // edge but flips a top menu above the point.
  if (p.x + w > work.right) p.x = (avoid ? avoid->left : at.x) - w;
  if (p.x < work.left) p.x = work.left;
  if (p.y + h > work.bottom) p.y = avoid ? work.bottom - h : at.y - h;
  if (p.y < work.top) p.y = work.top;
  return p;
}

int MenuTracker::Track(SkinMenu& menu, WinPoint at) {
  // An empty menu, like a failed create, returns 0 without running the loop.
  if (menu.Items().empty()) return 0;
  auto top = std::make_unique<SkinMenuWnd>(*this, menu, fonts_);
  if (!top->Create(system_, owner_, at)) return 0;
  const WinPoint origin = Place(at, top->MenuWidth(), top->MenuHeight(), nullptr);
  top->Native()->SetBounds(
      WinRect::FromXYWH(origin.x, origin.y, top->MenuWidth(), top->MenuHeight()));
  top->Native()->Show(true);
  top->Native()->TakeKeyboardFocus();
  // Only the top level takes focus and capture, so mouse and key events reach the tracker wherever
  // the pointer is; LevelAt then finds the level under it by screen position.
  top->Native()->SetCapture();
  top->Paint();
  levels_.push_back(std::move(top));
  running_ = true;
  // Reset before the loop, so a loop that ends without a choice returns 0.
  result_ = 0;
  system_.Loop().RunWhile(running_);
  running_ = false;
  if (!levels_.empty() && levels_.front()->Native()) levels_.front()->Native()->ReleaseCapture();
  for (auto& level : levels_) level->Native()->Hide();
  levels_.clear();
  // Levels closed during tracking stay alive until this point.
  closed_.clear();
  return result_;
}

void MenuTracker::Finish(int result) {
  // Only the first Finish of a loop counts.
  if (!running_) return;
  result_ = result;
  running_ = false;
}

int MenuTracker::LevelAt(WinPoint screen) const {
  // Searched deepest first, since a sub-menu may overlap its parent.
  for (int i = OpenLevels() - 1; i >= 0; --i) {
    if (levels_[i]->Native()->Bounds().Contains(screen)) return i;
  }
  return -1;
}

void MenuTracker::CloseAbove(int level) {
  while (OpenLevels() > level + 1) {
    levels_.back()->Native()->Hide();
    closed_.push_back(std::move(levels_.back()));
    levels_.pop_back();
  }
}

bool MenuTracker::OpenSub(int level, int index) {
  SkinMenuWnd* parent = Level(level);
  if (!parent || index < 0 || index >= static_cast<int>(parent->Menu().Items().size()))
    return false;
  const SkinMenuItem& item = parent->Menu().Items()[index];
  if (item.type != SkinMenuItem::Type::kSubMenu || !item.Selectable() || !item.sub ||
      item.sub->Items().empty()) {
    return false;
  }
  // Closes any deeper sub-menu first, so only one branch is open at a time.
  CloseAbove(level);
  const WinRect parentRect = parent->Native()->Bounds();
  const WinRect itemRect = parent->ItemScreenRect(index);
  auto sub = std::make_unique<SkinMenuWnd>(*this, *item.sub, fonts_);
  // The sub-menu overlaps its parent's right edge by 4 pixels and is shifted up by
  // SkinMenuWnd::kTop against the item's top.
  const WinPoint want{parentRect.right - 4, itemRect.top - SkinMenuWnd::kTop};
  if (!sub->Create(system_, owner_, want)) return false;
  const WinPoint origin = Place(want, sub->MenuWidth(), sub->MenuHeight(), &parentRect);
  sub->Native()->SetBounds(
      WinRect::FromXYWH(origin.x, origin.y, sub->MenuWidth(), sub->MenuHeight()));
  // Unlike the top level, a sub-menu takes neither focus nor capture.
  sub->Native()->Show(false);
  sub->Paint();
  levels_.push_back(std::move(sub));
  return true;
}

void MenuTracker::Activate(int level, int index) {
  SkinMenuWnd* wnd = Level(level);
  if (!wnd || index < 0 || index >= static_cast<int>(wnd->Menu().Items().size())) return;
  const SkinMenuItem& item = wnd->Menu().Items()[index];
  if (!item.Selectable()) return;
  if (item.type == SkinMenuItem::Type::kString) {
    Finish(item.id);
  } else if (OpenSub(level, index)) {
    // MoveHighlight works on levels_.back(), the sub-menu just pushed.
    MoveHighlight(+1);  // the first item of the new menu
  }
}

void MenuTracker::MoveHighlight(int step) {
  SkinMenuWnd* wnd = levels_.back().get();
  const auto& items = wnd->Menu().Items();
  const int n = static_cast<int>(items.size());
  int i = wnd->Highlight();
  for (int tries = 0; tries < n; ++tries) {
    // From no highlight, +1 starts at item 0 and -1 at the last; otherwise the step wraps.
    // Example: n 5, i 0, step -1 gives 4. After n tries a menu without selectable items keeps its
    // highlight.
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (items[i].Selectable()) {
      wnd->SetHighlight(i);
      return;
    }
  }
}

void MenuTracker::OnMouseMove(WinPoint screen) {
  const int level = LevelAt(screen);
  if (level < 0) return;
  SkinMenuWnd* wnd = levels_[level].get();
  int index = wnd->ItemAt(screen);
  // Hovering a separator or disabled item clears the highlight and closes deeper menus.
  if (index >= 0 && !wnd->Menu().Items()[index].Selectable()) index = -1;
  // An unchanged item does nothing, so an open sub-menu stays while the pointer moves within its
  // parent item.
  if (index == wnd->Highlight()) return;
  wnd->SetHighlight(index);
  CloseAbove(level);
  if (index >= 0) OpenSub(level, index);
}

void MenuTracker::OnButtonDown(WinPoint screen) {
  if (LevelAt(screen) < 0) Finish(0);  // a click outside every menu cancels
}

void MenuTracker::OnButtonUp(WinPoint screen) {
  const int level = LevelAt(screen);
  if (level < 0) return;
  const int index = levels_[level]->ItemAt(screen);
  if (index < 0) return;
  const SkinMenuItem& item = levels_[level]->Menu().Items()[index];
  // A release over a sub-menu item or an unselectable item, or outside every menu, does nothing.
  if (item.type == SkinMenuItem::Type::kString && item.Selectable()) Finish(item.id);
}

void MenuTracker::OnKey(int virtualKey) {
  const int deepest = OpenLevels() - 1;
  switch (virtualKey) {
    case vk::kDown:
      MoveHighlight(+1);
      break;
    case vk::kUp:
      MoveHighlight(-1);
      break;
    case vk::kRight:
    case vk::kReturn:
      // Return activates the item, finishing on a command or opening a sub-menu; Right only opens
      // a sub-menu.
      if (virtualKey == vk::kReturn) {
        Activate(deepest, levels_.back()->Highlight());
      } else if (OpenSub(deepest, levels_.back()->Highlight())) {
        MoveHighlight(+1);
      }
      break;
    case vk::kLeft:
      // Left closes only the deepest sub-menu and does nothing at the top level, where Escape
      // cancels instead.
      if (deepest > 0) CloseAbove(deepest - 1);
      break;
    case vk::kEscape:
      if (deepest > 0) {
        CloseAbove(deepest - 1);
      } else {
        Finish(0);
      }
      break;
    default:
      // Letters come from the key, never from typed text: an input method
      // composing Chinese would otherwise keep them from the menu.
      if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        OnMnemonic(static_cast<char32_t>(virtualKey));
      break;
  }
}

void MenuTracker::OnMnemonic(char32_t letter) {
  const int deepest = OpenLevels() - 1;
  SkinMenuWnd* wnd = levels_.back().get();
  // Mnemonics apply only to the deepest open menu.
  const MnemonicChoice choice = ChooseByMnemonic(wnd->MnemonicLetters(), letter, wnd->Highlight());
  if (choice.index < 0) return;
  wnd->SetHighlight(choice.index);
  // A sub-menu item opens with its first selectable item highlighted.
  if (choice.activate) Activate(deepest, choice.index);
}

void MenuTracker::OnEvent(SkinMenuWnd&, const WindowEvent& event) {
  // Events arriving after Finish, or with no level open, are ignored.
  if (!running_ || levels_.empty()) return;
  switch (event.type) {
    case WindowEventType::kMouseMove:
      OnMouseMove(event.screenPos);
      break;
    case WindowEventType::kButtonDown:
      OnButtonDown(event.screenPos);
      break;
    case WindowEventType::kButtonUp:
      OnButtonUp(event.screenPos);
      break;
    case WindowEventType::kKeyDown:
      OnKey(event.virtualKey);
      break;
    case WindowEventType::kDeactivate:
    case WindowEventType::kCaptureLost:
    case WindowEventType::kCloseRequest:
      // Only the top menu holds focus and capture; sub-menus never take them.
      Finish(0);
      break;
    default:
      break;
  }
}

}  // namespace vr
