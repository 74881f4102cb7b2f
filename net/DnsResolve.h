#pragma once
#include <netinet/in.h>

#include <string>
#include <vector>

namespace vr {

// Name lookups through the DNS servers net.ini's `dns` names, for libcurl
// builds that cannot use them themselves (Debian's has no c-ares). The
// system's resolver library (libresolv) asks them; its answer goes to
// libcurl as a CURLOPT_RESOLVE entry.

// Reads "addr[:port][,addr[:port]...]" (IPv4 addresses, port 53 unless
// given). Entries that are not such an address go to `refused`.
std::vector<sockaddr_in> ParseDnsServers(const std::string& list,
                                         std::vector<std::string>* refused = nullptr);

// The IPv4 addresses of `host` (dotted text) that `servers` answer; empty
// when none answers in time (about 4 s) or the name has none. At most three
// servers are asked, in order.
std::vector<std::string> ResolveWith(const std::vector<sockaddr_in>& servers,
                                     const std::string& host);

}  // namespace vr
