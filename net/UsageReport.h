#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "net/StopSignal.h"

namespace vr {

// The usage report: one UDP datagram of kUsageReportSize bytes a minute to the
// configured report host, while the program runs. Nothing is received,
// retried or shown. Layout (little-endian, packed):
//   0 magic 0x6D7AB9C8 | 4 0 | 8 1 | 12 98 (the length) | 16 3 | 20 app id |
//   24 union id | 28 version, UTF-8, NUL-terminated, 32 bytes |
//   60 device id, 32 ASCII characters | 92 0 | 93 install date (4) | 97 0

inline constexpr size_t kUsageReportSize = 98;
inline constexpr uint32_t kUsageReportMagic = 0x6D7AB9C8;
inline constexpr uint16_t kUsageReportPort = 8700;
inline constexpr std::chrono::milliseconds kUsageReportInterval{60000};
inline constexpr size_t kUsageReportVersionBytes = 31;

using UsageReport = std::array<uint8_t, kUsageReportSize>;

// What every report carries; filled before the thread starts and afterwards
// touched by that thread only.
struct ReportContext {
  std::string host;
  std::string address;   // dotted IPv4 text, empty until resolved
  std::string deviceId;  // empty until computed
  std::string version;   // UTF-8, at most kUsageReportVersionBytes bytes
  uint16_t port = kUsageReportPort;
  int32_t appId = 0;
  int32_t unionId = 0;
  int32_t installDate = 0;
};

// Cuts a version text to kUsageReportVersionBytes bytes, never inside a UTF-8
// character.
std::string ReportVersionText(const std::string& version);

// The datagram for `context` (device id included as the context holds it).
UsageReport BuildUsageReport(const ReportContext& context);

// Resolves the host (once; a failed lookup skips this report), computes the
// device id (once, through `deviceId`) and sends one report. False when
// nothing was sent.
bool SendUsageReport(ReportContext& context, const std::function<std::string()>& deviceId);

// The thread's body: waits kUsageReportInterval, sends, again, until stopped.
void RunUsageReportThread(ReportContext& context, StopSignal& stop, const ServiceWait& wait,
                          const std::function<std::string()>& deviceId);

}  // namespace vr
