#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vr {

// The machine's identity for the services: 32 lowercase hex digits, the MD5
// digest of a buffer of hardware facts (adapter address, CPU identification,
// firmware text). The same machine gives the same value on every start
// without anything being stored.

using MacAddress = std::array<uint8_t, 6>;

// The four result registers of one CPU identification leaf (sub-leaf 0).
struct CpuIdRegisters {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// Where the facts come from. Tests point `sysRoot` at a folder laid out like
// /sys and replace the two hardware queries.
struct DeviceSources {
  std::string sysRoot = "/sys";
  // The permanent address of a network interface as its driver knows it
  // (ethtool); nullopt when the driver does not say.
  std::function<std::optional<MacAddress>(const std::string& interfaceName)> permanentAddress;
  // CPU identification. On x86 the instruction itself; elsewhere leaf 0 holds
  // the main ID register the kernel publishes (MIDR_EL1 on arm64) in EAX and
  // everything else is 0.
  std::function<CpuIdRegisters(uint32_t leaf)> cpuId;
};

// The sources of this machine.
DeviceSources SystemDeviceSources();

inline constexpr size_t kHardwareBufferSize = 1024;

// The bytes the digest covers: `used` bytes of `bytes`, the rest zero.
struct HardwareBuffer {
  std::array<uint8_t, kHardwareBufferSize> bytes{};
  size_t used = 0;
};

// Writes the adapter address to the start of `out` and returns its length:
// 6 for the smallest permanent address of the physical adapters (those on a
// PCI or VMBus device, not on USB and not virtual), else the address of the
// first other adapter that has one (interface index order, loopback
// excluded), else 0.
size_t ReadAdapterAddress(const DeviceSources& sources, uint8_t* out);

// Adapter address (L bytes), CPU leaves 0 (EAX EBX ECX EDX), 1 (EAX, ECX,
// EDX) and 3 (EAX EBX ECX EDX) as little-endian 32-bit words, then as much of
// the firmware text as fits.
HardwareBuffer BuildHardwareBuffer(const DeviceSources& sources);

std::array<uint8_t, 16> ComputeDeviceDigest(const DeviceSources& sources);
std::string ComputeDeviceId(const DeviceSources& sources);
// Two lowercase hex digits per byte, high nibble first.
std::string DigestToHex(const std::array<uint8_t, 16>& digest);

// ---- The process's value ----
// Starts computing this machine's DeviceId on a thread of its own (once).
void PrefetchDeviceId();
// This machine's DeviceId, computed once per process; waits for the
// prefetch when one runs.
const std::string& CachedDeviceId();

}  // namespace vr
