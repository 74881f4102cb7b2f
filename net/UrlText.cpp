/*
 * Text helpers for building request URLs: a byte-wise query encoder and a joiner that puts exactly
 * one slash between a base and a path.
 */
#include "net/UrlText.h"

namespace vr {

// Works on bytes, not characters. For example, "a b/é" becomes "a+b%2F%C3%A9".
std::string UrlEncode(const std::string& utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string JoinUrl(const std::string& base, const std::string& path) {
  std::string out = base;
  while (!out.empty() && out.back() == '/') out.pop_back();
  // Every trailing slash of the base is stripped first. An empty path gives base + "/", while a
  // path like "//x" keeps both of its slashes.
  return out + (path.empty() || path[0] != '/' ? "/" : "") + path;
}

}  // namespace vr
