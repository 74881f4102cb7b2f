/*
 * Finds the system's zone name from three sources in order, and maps a zone name to the city that
 * automatic location geocodes. Every candidate must pass LooksLikeZone: a relative name of at most
 * 64 characters made of letters, digits and "/_-+".
 */
#include "weather/TimeZoneCity.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/ReadFile.h"

namespace vr {
namespace {

constexpr const char* kFallbackCity = "北京";

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

bool LooksLikeZone(const std::string& s) {
  // A leading '/' is rejected, so an absolute path with no "zoneinfo/" in it fails.
  if (s.empty() || s.size() > 64 || s[0] == '/') return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
          c == '_' || c == '-' || c == '+'))
      return false;
  return true;
}

}  // namespace

std::string SystemTimeZone() {
  if (const char* tz = std::getenv("TZ")) {
    // A leading ':' is dropped and everything up to "zoneinfo/" (9 characters) is cut:
    // ":/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin".
    std::string z = tz[0] == ':' ? tz + 1 : tz;
    size_t at = z.find("zoneinfo/");
    if (at != std::string::npos) z = z.substr(at + 9);
    if (LooksLikeZone(z)) return z;
  }
  if (std::optional<std::string> text = ReadWholeFile("/etc/timezone", 256)) {
    std::string z = Trim(*text);
    if (LooksLikeZone(z)) return z;
  }
  char target[PATH_MAX];
  // readlink does not terminate the text, so n is used as its length; a regular file or a missing
  // link gives n ≤ 0.
  ssize_t n = readlink("/etc/localtime", target, sizeof target - 1);
  if (n > 0) {
    std::string link(target, static_cast<size_t>(n));
    size_t at = link.find("zoneinfo/");
    if (at != std::string::npos) {
      std::string z = link.substr(at + 9);
      if (LooksLikeZone(z)) return z;
    }
  }
  return "";
}

std::string TimeZoneCity(const std::string& zone) {
  struct Known {
    const char* zone;
    const char* city;
  };
  static const Known kChina[] = {
      {"Asia/Shanghai", "北京"},
      {"Asia/Chongqing", "北京"},
      {"Asia/Chungking", "北京"},
      {"Asia/Harbin", "北京"},
      {"PRC", "北京"},
      {"Asia/Urumqi", "乌鲁木齐"},
      {"Asia/Kashgar", "乌鲁木齐"},
      {"Asia/Hong_Kong", "香港"},
      {"Hongkong", "香港"},
      {"Asia/Macau", "澳门"},
      {"Asia/Macao", "澳门"},
      {"Asia/Taipei", "台北"},
      {"ROC", "台北"},
  };
  for (const Known& k : kChina)
    if (zone == k.zone) return k.city;
  size_t slash = zone.rfind('/');
  // "UTC" has no slash and "Etc/GMT+8" has no city, so both give 北京;
  // "America/Argentina/Buenos_Aires" keeps only its last part, "Buenos Aires".
  if (slash == std::string::npos || zone.compare(0, 4, "Etc/") == 0) return kFallbackCity;
  std::string city = zone.substr(slash + 1);
  for (char& c : city)
    if (c == '_') c = ' ';
  return city.empty() ? kFallbackCity : city;
}

}  // namespace vr
