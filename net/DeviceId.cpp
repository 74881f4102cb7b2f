/*
 * Derives a device id: the MD5 of a buffer holding one network adapter's address, eleven CPUID
 * registers and the text from ReadFirmwareText, printed as 32 hex digits. The adapter lookup
 * prefers the lowest permanent address among PCI-attached adapters and otherwise falls back to any
 * non-loopback interface's current address. DeviceSources carries the sysfs root and the hooks for
 * the ethtool query and CPUID. The system computation runs once on its own thread, started by
 * PrefetchDeviceId, and CachedDeviceId waits for it.
 */
#include "net/DeviceId.h"

#include <linux/ethtool.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "net/CryptoCalls.h"
#include "net/SmbiosTable.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"
#include "platform/UniqueFd.h"

namespace vr {
namespace {

constexpr size_t kCpuBytes = 44;
constexpr size_t kMaxAddressBytes = 32;  // MAX_ADDR_LEN
constexpr int kLoopbackType = 772;       // ARPHRD_LOOPBACK

std::string SysText(const std::string& path) {
  // Reads at most 4096 bytes; a missing file reads as empty, and trailing newlines and spaces are
  // dropped.
  std::string text = ReadWholeFile(path, 4096).value_or("");
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// "02:fc:00:00:00:01" → bytes; empty when the text is not an address.
std::vector<uint8_t> ParseAddress(const std::string& text) {
  std::vector<uint8_t> bytes;
  size_t i = 0;
  // Example: "02:fc" gives {0x02, 0xfc}. A trailing colon, an odd digit, a non-hex character, any
  // other separator or more than 32 bytes all yield empty.
  while (i + 2 <= text.size() && bytes.size() < kMaxAddressBytes) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int hi = hex(text[i]), lo = hex(text[i + 1]);
    if (hi < 0 || lo < 0) return {};
    bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    i += 2;
    if (i == text.size()) return bytes;
    if (text[i] != ':') return {};
    ++i;
  }
  return {};
}

bool AllZero(const std::vector<uint8_t>& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

struct Interface {
  std::string name;
  std::filesystem::path folder;
  int index = 0;
};

// The interfaces of <sysRoot>/class/net in interface index order.
std::vector<Interface> Interfaces(const std::string& sysRoot) {
  std::vector<Interface> list;
  std::error_code error;
  // With the error_code overload, the loop is simply empty when the folder cannot be opened.
  for (const auto& entry :
       std::filesystem::directory_iterator(JoinPath(sysRoot, "class/net"), error)) {
    Interface i;
    i.name = entry.path().filename().string();
    i.folder = entry.path();
    // A missing ifindex reads as 0 and sorts first; equal indexes are ordered by name.
    i.index = std::atoi(SysText((i.folder / "ifindex").string()).c_str());
    list.push_back(std::move(i));
  }
  std::sort(list.begin(), list.end(), [](const Interface& a, const Interface& b) {
    return a.index != b.index ? a.index < b.index : a.name < b.name;
  });
  return list;
}

// A physical adapter sits on a PCI bus (or Hyper-V's VMBus) and not behind
// USB. Virtual interfaces (loopback, bridges, tunnels) have no device at all.
bool IsPhysicalAdapter(const Interface& i, const std::string& sysRoot) {
  std::error_code error;
  // Resolves the device link to its real sysfs path; the loop below checks each component of that
  // path relative to the resolved root.
  const std::filesystem::path device = std::filesystem::canonical(i.folder / "device", error);
  if (error) return false;
  const std::filesystem::path root = std::filesystem::canonical(sysRoot, error);
  if (error) return false;
  bool pci = false;
  for (const auto& part : device.lexically_relative(root)) {
    const std::string p = part.string();
    // A "usb" component anywhere rejects the adapter, even when a pci component came earlier.
    if (p.compare(0, 3, "usb") == 0) return false;
    if (p.compare(0, 3, "pci") == 0) pci = true;
    std::string lower = p;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower.find("vmbus") != std::string::npos) pci = true;
  }
  return pci;
}

// The driver's permanent address; else the current one when the kernel says
// it was never changed (addr_assign_type 0).
std::optional<MacAddress> PermanentAddress(const Interface& i, const DeviceSources& sources) {
  if (sources.permanentAddress) {
    std::optional<MacAddress> mac = sources.permanentAddress(i.name);
    // An all-zero answer from the hook counts as none and falls through to the sysfs address.
    if (mac && !AllZero(std::vector<uint8_t>(mac->begin(), mac->end()))) return mac;
  }
  if (SysText((i.folder / "addr_assign_type").string()) != "0") return std::nullopt;
  const std::vector<uint8_t> bytes = ParseAddress(SysText((i.folder / "address").string()));
  if (bytes.size() != 6 || AllZero(bytes)) return std::nullopt;
  MacAddress mac{};
  std::copy(bytes.begin(), bytes.end(), mac.begin());
  return mac;
}

std::optional<MacAddress> EthtoolPermanentAddress(const std::string& name) {
  // The name plus its terminating zero must fit ifr_name; the zeroed ifreq supplies that zero.
  if (name.size() >= IFNAMSIZ) return std::nullopt;
  UniqueFd fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!fd) return std::nullopt;
  // The header with the address buffer right behind it, as the ioctl wants.
  alignas(ethtool_perm_addr) uint8_t request[sizeof(ethtool_perm_addr) + kMaxAddressBytes] = {};
  ethtool_perm_addr head{};
  head.cmd = ETHTOOL_GPERMADDR;
  head.size = kMaxAddressBytes;
  std::memcpy(request, &head, sizeof head);
  ifreq ifr{};
  std::memcpy(ifr.ifr_name, name.c_str(), name.size());
  ifr.ifr_data = reinterpret_cast<char*>(request);
  if (ioctl(fd.get(), SIOCETHTOOL, &ifr) != 0) return std::nullopt;
  // The kernel writes back in `size` how many address bytes it filled in; fewer than six is no
  // Ethernet address.
  std::memcpy(&head, request, sizeof head);
  if (head.size < 6) return std::nullopt;
  MacAddress mac{};
  std::memcpy(mac.data(), request + sizeof head, 6);
  return mac;
}

CpuIdRegisters InstructionCpuId([[maybe_unused]] uint32_t leaf) {
  CpuIdRegisters r;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // __get_cpuid_count fails for a leaf above the CPU's highest, which leaves all four registers
  // zero.
  if (__get_cpuid_count(leaf, 0, &a, &b, &c, &d)) r = {a, b, c, d};
#else
  // No such instruction: the main ID register stands in for the signature.
  if (leaf == 0) {
    const std::string midr = SysText("/sys/devices/system/cpu/cpu0/regs/identification/midr_el1");
    // A missing file gives 0, and only the low 32 bits of the value are kept.
    r.eax = static_cast<uint32_t>(std::strtoull(midr.c_str(), nullptr, 16));
  }
#endif
  return r;
}

void PutLe32(uint8_t* at, uint32_t v) {
  // Least significant byte first, so the buffer layout does not depend on the host's byte order.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

DeviceSources SystemDeviceSources() {
  DeviceSources s;
  s.permanentAddress = &EthtoolPermanentAddress;
  s.cpuId = &InstructionCpuId;
  return s;
}

size_t ReadAdapterAddress(const DeviceSources& sources, uint8_t* out) {
  const std::vector<Interface> interfaces = Interfaces(sources.sysRoot);
  std::optional<MacAddress> best;
  for (const Interface& i : interfaces) {
    if (!IsPhysicalAdapter(i, sources.sysRoot)) continue;
    std::optional<MacAddress> mac = PermanentAddress(i, sources);
    // std::array compares bytewise, so the smallest address wins and the choice does not depend on
    // enumeration order.
    if (mac && (!best || *mac < *best)) best = mac;  // equal: the earlier stays
  }
  if (best) {
    std::copy(best->begin(), best->end(), out);
    return best->size();
  }
  for (const Interface& i : interfaces) {
    // The fallback takes the first non-loopback interface in index order with a parseable,
    // non-zero address of any length up to 32 bytes.
    if (std::atoi(SysText((i.folder / "type").string()).c_str()) == kLoopbackType) continue;
    const std::vector<uint8_t> bytes = ParseAddress(SysText((i.folder / "address").string()));
    if (bytes.empty() || AllZero(bytes)) continue;
    std::copy(bytes.begin(), bytes.end(), out);
    return bytes.size();
  }
  return 0;
}

HardwareBuffer BuildHardwareBuffer(const DeviceSources& sources) {
  HardwareBuffer buffer;
  uint8_t* b = buffer.bytes.data();
  // Layout: 0 to 32 address bytes, then 44 bytes of eleven registers, then firmware text clipped
  // to the remaining space. With a 6-byte address the registers fill bytes 6 to 49 and the text
  // starts at 50.
  const size_t l = ReadAdapterAddress(sources, b);
  auto cpu = [&](uint32_t leaf) { return sources.cpuId ? sources.cpuId(leaf) : CpuIdRegisters{}; };
  const CpuIdRegisters leaf0 = cpu(0), leaf1 = cpu(1), leaf3 = cpu(3);
  uint8_t* c = b + l;
  PutLe32(c + 0, leaf0.eax);
  PutLe32(c + 4, leaf0.ebx);
  PutLe32(c + 8, leaf0.ecx);
  PutLe32(c + 12, leaf0.edx);
  PutLe32(c + 16, leaf1.eax);  // leaf 1 EBX holds the APIC id of the core asked: not stable
  PutLe32(c + 20, leaf1.ecx);
  PutLe32(c + 24, leaf1.edx);
  PutLe32(c + 28, leaf3.eax);
  PutLe32(c + 32, leaf3.ebx);
  PutLe32(c + 36, leaf3.ecx);
  PutLe32(c + 40, leaf3.edx);
  buffer.used = l + kCpuBytes;
  if (std::optional<std::string> text = ReadFirmwareText(sources.sysRoot)) {
    // The min keeps the copy inside kHardwareBufferSize; longer text is cut, not refused.
    const size_t n = std::min(text->size(), kHardwareBufferSize - buffer.used);
    std::memcpy(b + buffer.used, text->data(), n);
    buffer.used += n;
  }
  return buffer;
}

std::array<uint8_t, 16> ComputeDeviceDigest(const DeviceSources& sources) {
  const HardwareBuffer buffer = BuildHardwareBuffer(sources);
  std::array<uint8_t, 16> digest{};
  unsigned int size = 0;
  // If the digest call fails, the result is sixteen zero bytes, which print as 32 zeros.
  if (EVP_Digest(buffer.bytes.data(), buffer.used, digest.data(), &size, EVP_md5(), nullptr) != 1)
    digest.fill(0);
  return digest;
}

std::string DigestToHex(const std::array<uint8_t, 16>& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest) {
    // High nibble first: the byte 0xa5 prints as "a5".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string ComputeDeviceId(const DeviceSources& sources) {
  return DigestToHex(ComputeDeviceDigest(sources));
}

namespace {

std::once_flag gPrefetchOnce;
std::shared_future<std::string> gDeviceId;

}  // namespace

void PrefetchDeviceId() {
  std::call_once(gPrefetchOnce, [] {
    // std::launch::async forces a separate thread; share() lets every later caller read the same
    // result.
    gDeviceId = std::async(std::launch::async, [] {
                  return ComputeDeviceId(SystemDeviceSources());
                }).share();
  });
}

const std::string& CachedDeviceId() {
  PrefetchDeviceId();
  // Blocks until the computation finishes; calling PrefetchDeviceId first means this also works
  // when nothing started it earlier.
  return gDeviceId.get();
}

}  // namespace vr
