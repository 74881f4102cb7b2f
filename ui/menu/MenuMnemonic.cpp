/*
 * Turns ampersand-marked menu texts into display text with an underline position and a lower-cased
 * mnemonic, converts them to underscore marking, and decides which item a mnemonic key highlights
 * or chooses.
 */
#include "ui/menu/MenuMnemonic.h"

namespace vr {
namespace {

// Anything other than an ASCII letter or digit, including every byte of a multi-byte UTF-8
// character, gives 0.
char32_t LowerAsciiAlnum(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char32_t>(c - 'A' + 'a');
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<char32_t>(c);
  return 0;
}

}  // namespace

MenuLabel ParseMenuLabel(const std::string& marked) {
  MenuLabel label;
  label.text.reserve(marked.size());
  for (size_t i = 0; i < marked.size(); ++i) {
    // A trailing '&' has no following character and is kept as it is.
    if (marked[i] == '&' && i + 1 < marked.size()) {
      ++i;  // "&x" -> "x", "&&" -> "&"
      const char32_t letter = LowerAsciiAlnum(static_cast<unsigned char>(marked[i]));
      // Only the first valid marker sets the mnemonic; later ones just lose their '&'. Example:
      // "&File &Edit" gives the text "File Edit", the letter 'f' and underlineAt 0.
      if (marked[i] != '&' && label.letter == 0 && letter != 0) {
        label.letter = letter;
        label.underlineAt = static_cast<int>(label.text.size());
      }
    }
    label.text += marked[i];
  }
  return label;
}

std::string ToUnderscoreMnemonic(const std::string& marked) {
  std::string out;
  out.reserve(marked.size() + 2);
  for (size_t i = 0; i < marked.size(); ++i) {
    if (marked[i] == '_') {
      out += "__";
    } else if (marked[i] == '&' && i + 1 < marked.size()) {
      ++i;
      // Example: "A_&b" becomes "A___b".
      if (marked[i] != '&') out += '_';
      out += marked[i];
    } else {
      out += marked[i];
    }
  }
  return out;
}

MnemonicChoice ChooseByMnemonic(const std::vector<char32_t>& letters, char32_t letter,
                                int current) {
  if (letter >= 'A' && letter <= 'Z') letter = letter - 'A' + 'a';
  const int n = static_cast<int>(letters.size());
  int first = -1, count = 0;
  MnemonicChoice next;
  for (int i = 0; i < n; ++i) {
    if (letter == 0 || letters[i] != letter) continue;
    if (first < 0) first = i;
    // Records the first match after current; with several matches and none after it, the choice
    // wraps to the first. Example: letters f, x, f with current 2 give index 0, not activated.
    if (next.index < 0 && i > current) next.index = i;
    ++count;
  }
  if (count == 0) return {};
  // A single match is activated even if it is already highlighted.
  if (count == 1) return {first, true};
  if (next.index < 0) next.index = first;
  return next;
}

}  // namespace vr
