#pragma once
#include <map>
#include <string>
#include <vector>

#include "net/DgpaDatasetListing.h"
#include "net/HolidaySource.h"

namespace vr {

// The HTTP client's configuration, from net.ini beside the executable
// (section "VeskoSoft"). Written once at start-up, before any worker thread
// runs; read by every request.
struct NetSettings {
  // DNS servers every request's host name is looked up with:
  // "addr[:port][,addr[:port]...]". Empty means the system resolver. Where
  // libcurl has no option for them (builds without c-ares), the program asks
  // the IPv4 ones itself (net/DnsResolve).
  std::string dnsServers;
  // A PEM file of extra certificate authorities trusted on top of the
  // system's store, for a private server. Empty means the system store only.
  std::string caFile;
  // Addresses the menu opens in the browser (full URLs); empty disables the
  // menu item.
  std::string homepage;
  std::string feedback;
  // Base URLs of the program's own services, each idle while empty: the
  // holiday file's download server, the API server (update check, account
  // tokens) and the user-centre site.
  std::string download;
  std::string api;
  std::string usercenter;
  // Host name (or address) that receives the usage report over UDP. Empty:
  // no report is ever sent.
  std::string report;
  // Where the yearly holiday schedules are published ("{year}" stands for the
  // year), used while `download` is empty; an empty value turns it off.
  std::string holidaySource = kDefaultHolidaySource;
  // The same for the other holiday regions, by region code (net.ini keys
  // "holidaysource-hk" and so on): the same yearly JSON format with the
  // region's own names, a government's iCalendar or Taiwan's office calendar
  // CSV (see ParsePublishedYear). By default the governments' own calendars
  // where they publish one at a lasting address, and for Taiwan the data set
  // description that names each year's file (net/DgpaDatasetListing.h); an
  // empty value turns a region's fetch off.
  std::map<std::string, std::string> regionHolidaySources = {
      {"hk", kDefaultHongKongHolidaySource},
      {"tw", kDefaultTaiwanHolidaySource},
      {"sg", kDefaultSingaporeHolidaySource}};
  // Base URL of a weather service speaking the vendor's protocol; empty means
  // the public keyless source.
  std::string weather;
  // Address of the page the "在线" page shows; empty means the page shipped
  // with the program.
  std::string online;
};

inline constexpr const char* kNetSettingsSection = "VeskoSoft";
// The regions whose schedules may be fetched (the codes of cfg.ini's
// holidayregion other than the mainland's).
inline constexpr const char* kRegionHolidaySourceCodes[] = {"hk", "tw", "sg", "my"};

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
