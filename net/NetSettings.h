#pragma once
#include <string>
#include <vector>

namespace vr {

// The HTTP client's configuration, from net.ini beside the executable
// (section "VeskoSoft"). Written once at start-up, before any worker thread
// runs; read by every request.
struct NetSettings {
  // Passed to libcurl's DNS-servers option: "addr[:port][,addr[:port]...]".
  // Empty means the system resolver. Builds of libcurl without that option
  // ignore it.
  std::string dnsServers;
  // A PEM file of extra certificate authorities trusted on top of the
  // system's store, for a private server. Empty means the system store only.
  std::string caFile;
  // Addresses the menu opens in the browser (full URLs); empty disables the
  // menu item.
  std::string homepage;
  std::string feedback;
  // Base URL of a weather service speaking the vendor's protocol; empty means
  // the public keyless source.
  std::string weather;
};

inline constexpr const char* kNetSettingsSection = "VeskoSoft";

// Reads net.ini beside the program, then the one in the data folder (see
// LoadNetSettingsLayered). Missing files leave everything empty.
void LoadNetSettings();
// Reads the given file: keys "dns" and "cafile" (a relative cafile is taken
// from the file's own folder). Values longer than 1023 characters are cut.
void LoadNetSettingsFrom(const std::string& iniPath);

// Reads net.ini from each folder in turn; a key present in a later file wins
// over an earlier one, key by key (the data folder's copy over the one beside
// the program, so a user can configure without root).
void LoadNetSettingsLayered(const std::vector<std::string>& folders);

// A copy of the current settings; safe from any thread.
NetSettings CurrentNetSettings();
void SetNetSettings(const NetSettings& settings);

}  // namespace vr
