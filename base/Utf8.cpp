/*
 * Every decoder and validator here loops over DecodeUtf8At, which checks one sequence against the
 * lead byte's allowed second-byte range. The lossy and strict loops differ only when that call
 * returns length 0: one writes U+FFFD and moves on, the other gives up. The counting helpers look
 * only at continuation bytes and never validate, so they assume well-formed input.
 */
#include "base/Utf8.h"

namespace vr {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Requires at < s.size(), since s[at] is read before any length check.
Utf8Sequence DecodeUtf8At(std::string_view s, size_t at) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(at);
  if (b0 < 0x80) return {b0, 1};
  size_t length = 0;
  // Each lead byte narrows the second byte's range, e.g. after E0 only A0..BF is allowed, which
  // rules out overlong three-byte forms.
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {      // C0, C1 would only start overlong forms
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) lo = 0x90;  // no overlong forms
    if (b0 == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return {};
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (s.size() - at < length) return {};
  if (byte(at + 1) < lo || byte(at + 1) > hi) return {};
  // Keeps the lead byte's payload bits: 5, 4 or 3 for lengths 2, 3 and 4.
  char32_t cp = b0 & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  cp = (cp << 6) | (byte(at + 1) & 0x3F);
  for (size_t k = 2; k < length; ++k) {
    // Later bytes only need the 80..BF range; the second byte's check already excluded overlong
    // forms, surrogates and values past U+10FFFF.
    if ((byte(at + k) & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (byte(at + k) & 0x3F);
  }
  return {cp, length};
}

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9: 0xE9 >> 6 is 3, giving C3, and 0xE9 & 0x3F is 0x29, giving A9.
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u32string DecodeUtf8Lossy(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Sequence seq = DecodeUtf8At(utf8, i);
    if (seq.length == 0) {
      // Only one byte is skipped, so decoding picks up again at the next byte; a truncated "E2 82"
      // at the end becomes two U+FFFD.
      out.push_back(kReplacementChar);
      ++i;
    } else {
      out.push_back(seq.codePoint);
      i += seq.length;
    }
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t cp : text) AppendUtf8(cp, &out);
  return out;
}

std::string SanitizeUtf8(std::string_view utf8) { return EncodeUtf8(DecodeUtf8Lossy(utf8)); }

std::optional<std::u32string> DecodeUtf8Strict(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Sequence seq = DecodeUtf8At(utf8, i);
    if (seq.length == 0) return std::nullopt;
    out.push_back(seq.codePoint);
    i += seq.length;
  }
  return out;
}

bool IsValidUtf8(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = DecodeUtf8At(utf8, i).length;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

size_t CountCodePoints(std::string_view utf8) {
  size_t n = 0;
  // On malformed text this count can differ from the length of the lossy decode.
  for (char c : utf8) n += IsContinuation(c) ? 0 : 1;
  return n;
}

size_t CodePointBoundaryBefore(std::string_view utf8, size_t n) {
  if (n >= utf8.size()) return utf8.size();
  while (n > 0 && IsContinuation(utf8[n])) --n;
  return n;
}

size_t CodePointPrefixBytes(std::string_view utf8, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuation(utf8[i])) continue;
    // The index of lead byte number count + 1 is the byte length of the first count code points.
    if (seen == count) return i;
    ++seen;
  }
  return utf8.size();
}

}  // namespace vr
