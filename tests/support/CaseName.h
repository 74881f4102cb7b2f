#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace vr::test {

// Names for the cases of parametrised tests. GoogleTest names a case by what
// the suite's name generator returns, and CTest lists that name; without a
// generator a case is a bare index with its raw bytes, and a failure does not
// say which row of the table broke.

// A test-name part from any text: ASCII letters and digits stay, a sign
// before a digit is spelled ("-5" is "minus5", "+5" is "plus5"), every run of
// other ASCII characters becomes one '_', and each byte beyond ASCII is written
// as two hex digits, so texts in Chinese stay apart. A text without letters or
// digits is "sym" and the hex of its bytes ("#" is "sym23"); "" is "empty".
// Digits alone get an "n" in front ("404" is "n404"), so a name never reads
// as the index GoogleTest gives unnamed cases (scripts/test refuses those).
inline std::string NamePart(std::string_view text) {
  auto isDigit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  auto isAlnum = [&](unsigned char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  auto hex = [](unsigned char c) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", c);
    return std::string(digits);
  };
  std::string out;
  bool any = false;  // a letter, digit or non-ASCII byte seen
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    const bool afterWord = i > 0 && isAlnum(text[i - 1]);
    if (isAlnum(c)) {
      out += static_cast<char>(c);
      any = true;
    } else if (c >= 0x80) {
      out += hex(c);
      any = true;
    } else if ((c == '-' || c == '+') && !afterWord && i + 1 < text.size() &&
               isDigit(text[i + 1])) {
      if (!out.empty() && out.back() != '_') out += '_';
      out += c == '-' ? "minus" : "plus";
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  if (any) {
    if (out.find_first_not_of("0123456789") == std::string::npos) out.insert(0, "n");
    return out;
  }
  if (text.empty()) return "empty";
  std::string symbols = "sym";
  for (unsigned char c : text) symbols += hex(c);
  return symbols;
}

// Numbers: -5 is "minus5", 1.5 is "1_500000".
template <class Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
std::string NamePart(Number n) {
  if constexpr (std::is_same_v<Number, bool>) {
    return n ? "true" : "false";
  } else {
    return NamePart(std::to_string(n));
  }
}

// Parts joined by '_': CaseName("ok", 200) is "ok_200".
template <class First, class... Rest>
std::string CaseName(const First& first, const Rest&... rest) {
  std::string name = NamePart(first);
  ((name += "_" + NamePart(rest)), ...);
  return name;
}

// The generator for case types with a `name` member.
struct ByName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return NamePart(info.param.name);
  }
};

}  // namespace vr::test
