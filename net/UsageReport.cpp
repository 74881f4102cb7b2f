/*
 * Builds the fixed-layout usage datagram and sends it over UDP. SendUsageReport fills the cached
 * parts of the ReportContext, which are the resolved address and the device id, and then sends one
 * datagram built by BuildUsageReport. RunUsageReportThread repeats this once each interval until
 * stopped.
 */
#include "net/UsageReport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/UniqueFd.h"

namespace vr {
namespace {

void PutLe32(UsageReport& r, size_t at, uint32_t v) {
  // Writes byte by byte, so the result is little-endian on any host and unaligned offsets such as
  // 93 work.
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The first IPv4 address of `host` as dotted text; empty when it has none.
std::string ResolveIpv4(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // Only the first result of the lookup is used.
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
  char text[INET_ADDRSTRLEN] = {};
  const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  const bool ok = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr;
  freeaddrinfo(found);
  return ok ? text : std::string();
}

}  // namespace

std::string ReportVersionText(const std::string& version) {
  if (version.size() <= kUsageReportVersionBytes) return version;
  size_t cut = kUsageReportVersionBytes;
  // Back off continuation bytes so a character is never split.
  while (cut > 0 && (static_cast<uint8_t>(version[cut]) & 0xC0) == 0x80) --cut;
  return version.substr(0, cut);
}

UsageReport BuildUsageReport(const ReportContext& c) {
  // The array starts zeroed, so unused version and device-id bytes are 0. With at most 31 version
  // bytes, byte 59 is always the terminator.
  UsageReport r{};
  PutLe32(r, 0, kUsageReportMagic);
  PutLe32(r, 4, 0);
  PutLe32(r, 8, 1);
  PutLe32(r, 12, kUsageReportSize);
  PutLe32(r, 16, 3);
  PutLe32(r, 20, static_cast<uint32_t>(c.appId));
  PutLe32(r, 24, static_cast<uint32_t>(c.unionId));
  const std::string version = ReportVersionText(c.version);
  std::memcpy(&r[28], version.data(), version.size());  // byte 28 + size stays 0
  // A device id longer than 32 bytes is cut, and a shorter one is padded with zeros.
  std::memcpy(&r[60], c.deviceId.data(), std::min<size_t>(c.deviceId.size(), 32));
  r[92] = 0;
  PutLe32(r, 93, static_cast<uint32_t>(c.installDate));
  r[97] = 0;
  return r;
}

bool SendUsageReport(ReportContext& context, const std::function<std::string()>& deviceId) {
  if (context.address.empty()) {
    context.address = ResolveIpv4(context.host);
    // The address stays empty, so the lookup runs again at the next call.
    if (context.address.empty()) return false;
  }
  // If the callback returns an empty id, it is asked again on the next report.
  if (context.deviceId.empty() && deviceId) context.deviceId = deviceId();
  const UsageReport report = BuildUsageReport(context);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(context.port);
  if (inet_pton(AF_INET, context.address.c_str(), &to.sin_addr) != 1) return false;
  UniqueFd fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!fd) return false;
  const ssize_t sent = sendto(fd.get(), report.data(), report.size(), MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&to), sizeof to);
  // Anything short of the whole datagram counts as not sent.
  return sent == static_cast<ssize_t>(report.size());
}

void RunUsageReportThread(ReportContext& context, StopSignal& stop, const ServiceWait& wait,
                          const std::function<std::string()>& deviceId) {
  while (!stop.Stopped()) {
    // The wait comes first, so the first report goes out one interval after the thread starts.
    if (wait(kUsageReportInterval) || stop.Stopped()) return;
    (void)SendUsageReport(context, deviceId);  // a failure just skips this minute
  }
}

}  // namespace vr
