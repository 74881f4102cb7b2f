/*
 * Parses a list of IPv4 DNS servers and asks them directly for a host's A records, using
 * libresolv's res_n* calls on a private resolver state. ParseDnsServers produces the sockaddr_in
 * list that ResolveWith consumes. Each ResolveWith call initialises its own state, replaces its
 * server list, sends one query and closes the state.
 */
#include "net/DnsResolve.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <resolv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vr {

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

std::vector<sockaddr_in> ParseDnsServers(const std::string& list,
                                         std::vector<std::string>* refused) {
  std::vector<sockaddr_in> servers;
  size_t start = 0;
  // The `<=` lets the empty entry after a trailing comma be reached and skipped. Empty entries are
  // skipped without being reported as refused.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = Trim(list.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) continue;
    std::string address = entry;
    long port = 53;
    if (const size_t colon = entry.find(':'); colon != std::string::npos) {
      address = entry.substr(0, colon);
      char* rest = nullptr;
      port = std::strtol(entry.c_str() + colon + 1, &rest, 10);
      if (colon + 1 == entry.size() || *rest != '\0' || port < 1 || port > 65535) port = -1;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    // The port is stored before the address is checked; an entry with a bad port is dropped
    // anyway.
    server.sin_port = htons(static_cast<uint16_t>(port > 0 ? port : 0));
    if (port < 0 || inet_pton(AF_INET, address.c_str(), &server.sin_addr) != 1) {
      if (refused) refused->push_back(entry);
      continue;
    }
    servers.push_back(server);
  }
  return servers;
}

std::vector<std::string> ResolveWith(const std::vector<sockaddr_in>& servers,
                                     const std::string& host) {
  std::vector<std::string> addresses;
  if (servers.empty() || host.empty()) return addresses;
  struct __res_state state;
  std::memset(&state, 0, sizeof state);
  if (res_ninit(&state) != 0) return addresses;
  // Servers beyond MAXNS are ignored. The given servers replace those res_ninit read from the
  // system configuration.
  state.nscount = static_cast<int>(std::min<size_t>(servers.size(), MAXNS));
  for (int i = 0; i < state.nscount; ++i) state.nsaddr_list[i] = servers[static_cast<size_t>(i)];
  state.retrans = 2;  // seconds for each server
  state.retry = 1;
  // The name as it stands: no search domains are tried behind the user's back.
  state.options &= ~static_cast<unsigned long>(RES_DEFNAMES | RES_DNSRCH);
  unsigned char answer[4096];
  const int length = res_nquery(&state, host.c_str(), ns_c_in, ns_t_a, answer, sizeof answer);
  ns_msg message;
  if (length > 0 && ns_initparse(answer, length, &message) == 0) {
    // Only A records with four data bytes in the answer section are kept; other record types are
    // skipped. A record that fails to parse stops the loop but keeps the addresses already read.
    for (int i = 0; i < ns_msg_count(message, ns_s_an); ++i) {
      ns_rr record;
      if (ns_parserr(&message, ns_s_an, i, &record) != 0) break;
      if (ns_rr_type(record) != ns_t_a || ns_rr_rdlen(record) != 4) continue;
      char text[INET_ADDRSTRLEN];
      if (inet_ntop(AF_INET, ns_rr_rdata(record), text, sizeof text)) addresses.push_back(text);
    }
  }
  // The state is closed whether or not the query produced an answer.
  res_nclose(&state);
  return addresses;
}

}  // namespace vr
