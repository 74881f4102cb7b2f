#pragma once
#include <string>
#include <vector>

namespace vr {

// A menu text marks its mnemonic with an ampersand: "设置(&S)" shows as
// "设置(S)" with the S underlined, and the S key chooses the item while the
// menu is open. "&&" stands for one ampersand. Only an ASCII letter or digit
// is a mnemonic: those are the keys a keyboard has whatever the input method.
struct MenuLabel {
  std::string text;      // what is shown, markers removed
  int underlineAt = -1;  // byte offset of the mnemonic character in `text`; -1 for none
  char32_t letter = 0;   // the mnemonic, lower-cased; 0 for none
};

MenuLabel ParseMenuLabel(const std::string& marked);

// The same text for menus that mark mnemonics with an underscore (the
// desktop's tray menus): "&S" becomes "_S", a literal "_" becomes "__".
std::string ToUnderscoreMnemonic(const std::string& marked);

// What a letter key does in an open menu whose items have `letters` (0 for
// an item without a mnemonic or one that cannot be chosen): with one item of
// that letter it is chosen; with several the highlight moves to the next one
// after `current`, round, and nothing is chosen; with none nothing happens.
struct MnemonicChoice {
  int index = -1;
  bool activate = false;
};
MnemonicChoice ChooseByMnemonic(const std::vector<char32_t>& letters, char32_t letter, int current);

}  // namespace vr
