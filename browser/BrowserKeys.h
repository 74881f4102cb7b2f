#pragma once
#include <string>

namespace vr {

// The DOM names of a key, by its Windows key code, as a US keyboard has them.
struct DomKey {
  std::string key;   // "Enter", "ArrowLeft"; empty for keys that type a character
  std::string code;  // "Enter", "KeyA", "Digit1"; empty for keys we do not know
  int location = 0;  // 3 for the numeric keypad
};

DomKey DomKeyFor(int virtualKey);

}  // namespace vr
