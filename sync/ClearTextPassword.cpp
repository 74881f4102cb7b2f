/*
 * Decides whether a sync would send the Basic authentication password unencrypted. It lowercases
 * and trims the address and treats only a missing scheme or exactly "http" as plain. It then
 * extracts the host with HostOf and exempts loopback hosts.
 */
#include "sync/ClearTextPassword.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace vr {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The host of "scheme://user@host:port/path" (or of "host:port/path"), lower
// case, an IPv6 literal without its brackets.
std::string HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  std::string rest = scheme == std::string::npos ? url : url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') return Lower(rest.substr(1, rest.find(']') - 1));
  return Lower(rest.substr(0, rest.find(':')));
}

bool IsLoopback(const std::string& host) {
  if (host == "localhost" || host == "localhost.") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

bool SendsPasswordInClear(const std::string& url, const std::string& user) {
  const std::string address = Lower(Trimmed(url));
  if (address.empty() || user.empty()) return false;
  const size_t scheme = address.find("://");
  // compare covers exactly the characters before "://", so "https" does not match. No scheme at
  // all is taken as plain http.
  if (scheme != std::string::npos && address.compare(0, scheme, "http") != 0) return false;
  return !IsLoopback(HostOf(address));
}

}  // namespace vr
