/*
 * Turns the text forms of attribute values into numbers, flags, rectangles and lower-cased keys;
 * each function is self-contained and never fails loudly, giving zeros or empty results for
 * malformed input.
 */
#include "ui/core/UIAttr.h"

#include <climits>

namespace vr {

bool ParseAttrBool(std::string_view v) {
  // Case-sensitive: "True", "on" and "" are all false.
  return v == "true" || v == "TRUE" || v == "1" || v == "yes";
}

int ParseAttrInt(std::string_view v) {
  size_t i = 0;
  // Skips the same white-space set as isspace in the C locale.
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t' || v[i] == '\n' || v[i] == '\r' ||
                          v[i] == '\v' || v[i] == '\f')) {
    ++i;
  }
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) {
    negative = v[i] == '-';
    ++i;
  }
  long long n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    n = n * 10 + (v[i] - '0');
    // Capped at INT_MAX + 1 while accumulating, so long digit runs cannot overflow and
    // "-2147483648" still yields INT_MIN; a positive result is then pinned to INT_MAX. Examples: "
    // -12ab" gives -12, "99999999999" gives INT_MAX, "-" gives 0.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<int>(n);
}

// The pieces are views into `text`, which must outlive them. "a,,b" gives "a", "" and "b"; an
// empty text gives one empty piece.
std::vector<std::string_view> SplitAttr(std::string_view text, char delim) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(delim, start);
    if (pos == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

bool ParseXYWH(std::string_view value, UIRect* out) {
  auto parts = SplitAttr(value, ',');
  if (parts.size() != 4) {
    *out = UIRect{};
    return false;
  }
  *out = UIRect::FromXYWH(ParseAttrInt(parts[0]), ParseAttrInt(parts[1]), ParseAttrInt(parts[2]),
                          ParseAttrInt(parts[3]));
  return true;
}

UIRect ParseInsets(std::string_view value) {
  auto parts = SplitAttr(value, ',');
  int v[4] = {0, 0, 0, 0};
  // Parts past the fourth are ignored and each value is clamped with ClampCoord: "4,2" gives left
  // 4, top 2, right 0, bottom 0.
  for (size_t i = 0; i < parts.size() && i < 4; ++i) v[i] = ClampCoord(ParseAttrInt(parts[i]));
  return UIRect{v[0], v[1], v[2], v[3]};
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of UTF-8 sequences lie outside 'A'..'Z' and are left as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace vr
