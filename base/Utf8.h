#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The one UTF-8 codec. Well-formed means the table of RFC 3629: no overlong
// forms, no surrogates (U+D800..U+DFFF), nothing beyond U+10FFFF, no
// truncated sequence. Each use picks one of two policies for the rest:
// - display (text shown or typed: the clipboard, the input method, window
//   titles, layout documents): every byte that does not start a well-formed
//   sequence becomes one U+FFFD, so decoding never fails;
// - judging a file (INI, the resource pack): malformed input is refused and
//   the caller treats the file as invalid.
// Linear in the input; no allocation beyond the result.
namespace vr {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// ---- One sequence ------------------------------------------------------------

// The well-formed sequence starting at s[at]: its code point and length in
// bytes (1..4), or length 0 when the bytes there are not one.
struct Utf8Sequence {
  char32_t codePoint = 0;
  size_t length = 0;
};
Utf8Sequence DecodeUtf8At(std::string_view s, size_t at);

// Appends the UTF-8 form of `cp`; a surrogate or a value beyond U+10FFFF
// is written as U+FFFD, so the output is always well-formed.
void AppendUtf8(char32_t cp, std::string* out);

// ---- Display policy: replace ----------------------------------------------------

std::u32string DecodeUtf8Lossy(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
// Well-formed UTF-8 of the same text, invalid bytes replaced.
std::string SanitizeUtf8(std::string_view utf8);

// ---- Judging a file: refuse -------------------------------------------------------

bool IsValidUtf8(std::string_view utf8);
// The code points, or nothing when any byte is not part of a well-formed sequence.
std::optional<std::u32string> DecodeUtf8Strict(std::string_view utf8);

// ---- Counting well-formed text --------------------------------------------------

// Code points of the text (every byte that is not a continuation byte).
size_t CountCodePoints(std::string_view utf8);
// The last code-point boundary at or before byte `n` (`n` past the end gives
// the size): where to cut the text to fit `n` bytes without splitting a character.
size_t CodePointBoundaryBefore(std::string_view utf8, size_t n);
// Bytes taken by the first `count` code points (all of them when fewer).
size_t CodePointPrefixBytes(std::string_view utf8, size_t count);

}  // namespace vr
