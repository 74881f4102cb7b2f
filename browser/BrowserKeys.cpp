/*
 * Maps a Windows key code to its DOM key, code and location. It tries, in order, the named-key
 * table, the typing-key table, the letter and digit ranges, the numeric keypad digits and F1 to
 * F24. A code none of these match gets an empty DomKey.
 */
#include "browser/BrowserKeys.h"

#include "platform/VirtualKeys.h"

namespace vr {

namespace {

// One table row: the key code, the DOM key name (empty for typing keys) and the DOM physical code.
struct Named {
  int vk;
  const char* key;
  const char* code;
};

// Keys that type nothing: their DOM key is a name.
constexpr Named kNamed[] = {
    {vk::kBack, "Backspace", "Backspace"},
    {vk::kTab, "Tab", "Tab"},
    {vk::kReturn, "Enter", "Enter"},
    {vk::kEscape, "Escape", "Escape"},
    {vk::kPrior, "PageUp", "PageUp"},
    {vk::kNext, "PageDown", "PageDown"},
    {vk::kEnd, "End", "End"},
    {vk::kHome, "Home", "Home"},
    {vk::kLeft, "ArrowLeft", "ArrowLeft"},
    {vk::kUp, "ArrowUp", "ArrowUp"},
    {vk::kRight, "ArrowRight", "ArrowRight"},
    {vk::kDown, "ArrowDown", "ArrowDown"},
    {vk::kInsert, "Insert", "Insert"},
    {vk::kDelete, "Delete", "Delete"},
    {vk::kShift, "Shift", "ShiftLeft"},
    {vk::kControl, "Control", "ControlLeft"},
    {vk::kMenu, "Alt", "AltLeft"},
    {vk::kLWin, "Meta", "MetaLeft"},
    {vk::kRWin, "Meta", "MetaRight"},
    {vk::kApps, "ContextMenu", "ContextMenu"},
    {vk::kCapital, "CapsLock", "CapsLock"},
    {vk::kNumLock, "NumLock", "NumLock"},
    {vk::kScroll, "ScrollLock", "ScrollLock"},
    {vk::kPause, "Pause", "Pause"},
    {vk::kSnapshot, "PrintScreen", "PrintScreen"},
    {vk::kClear, "Clear", "NumpadEqual"},
};

// Keys that type a character: only their physical code is fixed.
constexpr Named kTyping[] = {
    {vk::kSpace, "", "Space"},
    {vk::kOem1, "", "Semicolon"},
    {vk::kOemPlus, "", "Equal"},
    {vk::kOemComma, "", "Comma"},
    {vk::kOemMinus, "", "Minus"},
    {vk::kOemPeriod, "", "Period"},
    {vk::kOem2, "", "Slash"},
    {vk::kOem3, "", "Backquote"},
    {vk::kOem4, "", "BracketLeft"},
    {vk::kOem5, "", "Backslash"},
    {vk::kOem6, "", "BracketRight"},
    {vk::kOem7, "", "Quote"},
    {vk::kMultiply, "", "NumpadMultiply"},
    {vk::kAdd, "", "NumpadAdd"},
    {vk::kSubtract, "", "NumpadSubtract"},
    {vk::kDecimal, "", "NumpadDecimal"},
    {vk::kDivide, "", "NumpadDivide"},
};

}  // namespace

DomKey DomKeyFor(int virtualKey) {
  for (const Named& n : kNamed)
    if (n.vk == virtualKey) return DomKey{n.key, n.code, 0};
  // Typing keys get no key name. Those whose code lies in the range kMultiply through kDivide are
  // the keypad operators and get location 3.
  for (const Named& n : kTyping)
    if (n.vk == virtualKey)
      return DomKey{"", n.code, virtualKey >= vk::kMultiply && virtualKey <= vk::kDivide ? 3 : 0};
  // Letter and digit key codes equal their ASCII characters, so 'A' (65) gives "KeyA" and '1' (49)
  // gives "Digit1".
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return DomKey{"", std::string("Key") + char(virtualKey), 0};
  if (virtualKey >= '0' && virtualKey <= '9')
    return DomKey{"", std::string("Digit") + char(virtualKey), 0};
  // Keypad digits give their offset from kNumpad0, so kNumpad0 + 7 gives "Numpad7" with location
  // 3.
  if (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kNumpad0 + 9)
    return DomKey{"", "Numpad" + std::to_string(virtualKey - vk::kNumpad0), 3};
  // The 24 function keys use the same name for key and code, so kF1 + 4 gives "F5" for both.
  if (virtualKey >= vk::kF1 && virtualKey < vk::kF1 + 24) {
    const std::string f = "F" + std::to_string(virtualKey - vk::kF1 + 1);
    return DomKey{f, f, 0};
  }
  // An unknown code gives an empty key and code, with location 0.
  return DomKey{};
}

}  // namespace vr
