#pragma once
#include <string>

namespace vr {

// Query-string encoding of UTF-8 text: ASCII letters, digits and "-_.~" stay,
// a space becomes "+", every other byte "%" and two upper-case hex digits.
std::string UrlEncode(const std::string& utf8);

// A base URL and a path joined with exactly one slash.
std::string JoinUrl(const std::string& base, const std::string& path);

}  // namespace vr
