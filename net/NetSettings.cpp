/*
 * Holds the process-wide NetSettings behind a mutex and fills it from net.ini files. Each loader
 * builds a fresh struct from defaults and installs it with one SetNetSettings call, so a reader
 * sees the old or the new settings whole, never a mix. LoadNetSettingsFrom reads only dns and
 * cafile; LoadNetSettingsLayered reads every key, file by file.
 */
#include "net/NetSettings.h"

#include <sys/stat.h>

#include <mutex>

#include "platform/Ini.h"
#include "platform/Paths.h"

namespace vr {
namespace {

// Written at start-up only, but tests change it between requests: a lock keeps
// every reader's copy whole.
std::mutex gMutex;
NetSettings gSettings;

}  // namespace

void LoadNetSettings() { LoadNetSettingsLayered({ProgramFolder(), DataFolder()}); }

void LoadNetSettingsFrom(const std::string& iniPath) {
  NetSettings s;
  struct stat st {};
  // A missing file still installs a default struct, replacing whatever was set before.
  if (stat(iniPath.c_str(), &st) == 0) {
    s.dnsServers = ReadIniString(iniPath, kNetSettingsSection, "dns", "");
    s.caFile = ReadIniString(iniPath, kNetSettingsSection, "cafile", "");
    if (!s.caFile.empty() && s.caFile[0] != '/') s.caFile = JoinPath(FolderOf(iniPath), s.caFile);
  }
  SetNetSettings(s);
}

void LoadNetSettingsLayered(const std::vector<std::string>& folders) {
  // A value nobody writes by hand tells a missing key from an empty one.
  static const std::string kMissing = "\x01missing";
  NetSettings s;
  for (const std::string& folder : folders) {
    const std::string path = JoinPath(folder, "net.ini");
    struct stat st {};
    // Empty folder names and folders without net.ini are skipped, keeping the values from earlier
    // layers.
    if (folder.empty() || stat(path.c_str(), &st) != 0) continue;
    auto take = [&](const char* key, std::string* field) {
      std::string value = ReadIniString(path, kNetSettingsSection, key, kMissing);
      // A key present with an empty value still overwrites, so a later file can turn off a service
      // an earlier one set.
      if (value != kMissing) *field = std::move(value);
    };
    take("dns", &s.dnsServers);
    std::string ca = kMissing;
    take("cafile", &ca);
    if (ca != kMissing) s.caFile = !ca.empty() && ca[0] != '/' ? JoinPath(folder, ca) : ca;
    take("homepage", &s.homepage);
    take("feedback", &s.feedback);
    take("download", &s.download);
    take("api", &s.api);
    take("usercenter", &s.usercenter);
    take("report", &s.report);
    take("holidaysource", &s.holidaySource);
    for (const char* code : kRegionHolidaySourceCodes) {
      std::string source = kMissing;
      take((std::string("holidaysource-") + code).c_str(), &source);
      // A region absent from every file keeps its default entry; a code with no default, such as
      // "my", gets an entry only when some file names it.
      if (source != kMissing) s.regionHolidaySources[code] = source;
    }
    take("weather", &s.weather);
    take("online", &s.online);
  }
  SetNetSettings(s);
}

NetSettings CurrentNetSettings() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gSettings;
}

void SetNetSettings(const NetSettings& settings) {
  std::lock_guard<std::mutex> lock(gMutex);
  gSettings = settings;
}

}  // namespace vr
