#pragma once
#include <cstdint>
#include <string>

namespace vr {

// The values by which the program describes its installation to the
// services it talks to: the usage report, the update check and the feedback
// page. Each is computed once per process (the first call) and never changes
// afterwards; the first call is made on the UI thread during start-up.

inline constexpr int32_t kAppId = 104;
inline constexpr int32_t kDefaultUnionId = 1001;
inline constexpr const char* kProductName = "VeskoRiLi";
// install.ini beside the executable, written by the package at install time.
inline constexpr const char* kInstallIniName = "install.ini";
inline constexpr const char* kInstallIniSection = "VeskoRiLi";

// The channel the installation came from (install.ini, key "UnionId");
// kDefaultUnionId when the file or the value is missing or not positive.
int32_t UnionId();
// The install date as year * 10000 + month * 100 + day (key "InstallDate");
// today's local date when missing or not a date.
int32_t InstallDate();
// The program's version as four numbers, "1.2.3.0".
const std::string& VersionString();
// "Linux " + the distribution's name and version + the architecture, such as
// "Linux Debian GNU/Linux 12 x64".
const std::string& OsDescription();

// ---- The same, from given inputs (what the cached values are made of) ----

struct InstallInfo {
  int32_t unionId = kDefaultUnionId;
  int32_t installDate = 0;
};
// Reads install.ini at `path`; `today` (a date key) stands in for a missing date.
InstallInfo ReadInstallInfo(const std::string& path, int32_t today);

// "%d.%d.%d.%d" of the four parts; a negative part reads 0.
std::string FormatVersion(int major, int minor, int patch, int tweak);

// From the text of an os-release file (NAME and VERSION_ID, shell-quoted) and
// the machine name of uname ("x86_64", "aarch64", ...).
std::string OsDescriptionFrom(const std::string& osRelease, const std::string& machine);

}  // namespace vr
