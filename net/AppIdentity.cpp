/*
 * Derives the installation's identity values: the channel and install date read once from
 * install.ini, the version from build-time macros, and an OS description from os-release and
 * uname. Each public getter caches its result in a function-local static or behind a once flag, so
 * each file is read at most once per process. The helpers after the anonymous namespace take their
 * inputs as arguments.
 */
#include "net/AppIdentity.h"

#include <sys/utsname.h>

#include <cstdio>
#include <mutex>
#include <optional>

#include "base/CivilDate.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"

#ifndef VR_VERSION_MAJOR
#define VR_VERSION_MAJOR 0
#endif
#ifndef VR_VERSION_MINOR
#define VR_VERSION_MINOR 0
#endif
#ifndef VR_VERSION_PATCH
#define VR_VERSION_PATCH 0
#endif
#ifndef VR_VERSION_TWEAK
#define VR_VERSION_TWEAK 0
#endif

namespace vr {
namespace {

constexpr size_t kOsReleaseMaxBytes = 64 * 1024;

int32_t Today() {
  const TimeRecord now = SystemClock().Now();
  return DateKey(now.year, now.month, now.day);
}

const InstallInfo& CachedInstallInfo() {
  static std::once_flag once;
  static InstallInfo info;
  // call_once lets UnionId and InstallDate share one read of the file, even when first called from
  // different threads.
  std::call_once(
      once, [] { info = ReadInstallInfo(JoinPath(ProgramFolder(), kInstallIniName), Today()); });
  return info;
}

// The value of `key` in os-release text: KEY=value with the shell's quoting
// ('...', "..." with backslash escapes, or bare). nullopt when absent.
std::optional<std::string> OsReleaseValue(const std::string& text, const std::string& key) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Only a line that begins with KEY= matches, so PRETTY_NAME= is not taken for NAME; the first
    // matching line wins.
    if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
    const std::string raw = line.substr(key.size() + 1);
    std::string value;
    char quote = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      // A quote opens only outside quotes and closes only on the same character; a backslash takes
      // the next character literally except inside single quotes. Example: VERSION_ID="1\"2" gives
      // 1"2, while 'a\b' keeps a\b. An unclosed quote takes the rest of the line.
      if (quote == 0 && (c == '"' || c == '\'')) {
        quote = c;
      } else if (c == quote) {
        quote = 0;
      } else if (c == '\\' && quote != '\'' && i + 1 < raw.size()) {
        value += raw[++i];
      } else {
        value += c;
      }
    }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
    return value;
  }
  return std::nullopt;
}

std::string ArchitectureName(const std::string& machine) {
  if (machine == "x86_64" || machine == "amd64") return "x64";
  // i386 through i686 all match: four characters, 'i' first and "86" last. Other machine names
  // fall through unchanged, an empty one too.
  if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0) return "x86";
  if (machine == "aarch64" || machine == "arm64") return "arm64";
  if (machine.compare(0, 3, "arm") == 0) return "arm";
  return machine;
}

}  // namespace

InstallInfo ReadInstallInfo(const std::string& path, int32_t today) {
  InstallInfo info;
  const int32_t unionId = ReadIniInt(path, kInstallIniSection, "UnionId", 0);
  info.unionId = unionId > 0 ? unionId : kDefaultUnionId;
  // The leading digits, as the installer wrote them ("20250128" or
  // "20250128 10:00"); anything that is not a real date reads as today.
  const int32_t date = ReadIniInt(path, kInstallIniSection, "InstallDate", 0);
  const CivilDate d = DateFromKey(date);
  info.installDate = date > 0 && IsValidDate(d.year, d.month, d.day) ? date : today;
  return info;
}

std::string FormatVersion(int major, int minor, int patch, int tweak) {
  auto part = [](int v) { return v < 0 ? 0 : v; };
  char text[64];
  // Four ints of at most eleven characters each, plus three dots, fit the 64-byte buffer.
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", part(major), part(minor), part(patch),
                part(tweak));
  return text;
}

std::string OsDescriptionFrom(const std::string& osRelease, const std::string& machine) {
  std::string out = "Linux";
  const std::string name = OsReleaseValue(osRelease, "NAME").value_or("");
  const std::string version = OsReleaseValue(osRelease, "VERSION_ID").value_or("");
  for (const std::string& piece : {name, version}) {
    // Printable ASCII and UTF-8 only, no line breaks: the text goes into URLs
    // (encoded) and is shown as it is.
    if (!piece.empty() && piece.find_first_of("\r\n\t") == std::string::npos) out += " " + piece;
  }
  const std::string arch = ArchitectureName(machine);
  // An empty machine name, as after a failed uname, leaves just "Linux" and whatever the release
  // text gave.
  if (!arch.empty()) out += " " + arch;
  return out;
}

int32_t UnionId() { return CachedInstallInfo().unionId; }

int32_t InstallDate() { return CachedInstallInfo().installDate; }

const std::string& VersionString() {
  static const std::string version =
      FormatVersion(VR_VERSION_MAJOR, VR_VERSION_MINOR, VR_VERSION_PATCH, VR_VERSION_TWEAK);
  return version;
}

const std::string& OsDescription() {
  static const std::string description = [] {
    std::optional<std::string> text = ReadWholeFile("/etc/os-release", kOsReleaseMaxBytes);
    // /usr/lib/os-release is read only when /etc/os-release cannot be; with neither, the
    // description comes from the machine name alone.
    if (!text) text = ReadWholeFile("/usr/lib/os-release", kOsReleaseMaxBytes);
    struct utsname u {};
    const std::string machine = uname(&u) == 0 ? u.machine : "";
    return OsDescriptionFrom(text.value_or(""), machine);
  }();
  return description;
}

}  // namespace vr
