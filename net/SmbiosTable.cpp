#include "net/SmbiosTable.h"

#include <sys/stat.h>

#include <array>

#include "platform/Paths.h"
#include "platform/ReadFile.h"

namespace vr {
namespace {

// SMBIOS 3 tables stay far below this; a larger file is not a table.
constexpr size_t kMaxTableBytes = 4u << 20;
constexpr size_t kMaxFieldBytes = 4096;
constexpr uint8_t kTypeSystem = 1;
constexpr uint8_t kTypeEnclosure = 3;
// Formatted lengths below which a structure's fields are not looked at.
constexpr size_t kMinSystemLength = 27;    // up to the SKU number (byte 25)
constexpr size_t kMinEnclosureLength = 9;  // up to the asset tag (byte 8)
constexpr uint8_t kChassisNotebook = 10;
constexpr uint8_t kChassisSubNotebook = 14;

// The n-th (from 1) NUL-terminated string after the formatted part; empty for
// 0 or a number beyond the strings present.
std::string StructureString(const std::vector<uint8_t>& s, uint8_t number) {
  if (number == 0 || s.size() < 2) return {};
  size_t pos = s[1];
  for (uint8_t n = 1; pos < s.size(); ++n) {
    size_t end = pos;
    while (end < s.size() && s[end] != 0) ++end;
    if (end == pos) return {};  // the empty string that ends the area
    if (n == number)
      return std::string(s.begin() + static_cast<long>(pos), s.begin() + static_cast<long>(end));
    pos = end + 1;
  }
  return {};
}

// The string whose number sits at formatted byte `offset`.
std::string Field(const std::vector<uint8_t>& s, size_t offset) {
  return offset < s[1] ? StructureString(s, s[offset]) : std::string();
}

std::string SysfsField(const std::string& folder, const char* name) {
  std::string text = ReadWholeFile(JoinPath(folder, name), kMaxFieldBytes).value_or("");
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string ChassisKind(int type) {
  return type == kChassisNotebook || type == kChassisSubNotebook ? "NoteBook" : "Desktop";
}

}  // namespace

SmbiosTable ParseSmbiosStructures(const std::vector<uint8_t>& table) {
  SmbiosTable out;
  out.length = static_cast<uint32_t>(table.size());
  const size_t total = table.size();
  size_t pos = 0;
  while (pos + 4 <= total) {
    const uint8_t type = table[pos];
    const size_t formatted = table[pos + 1];
    if (formatted < 4 || pos + formatted >= total - 1) break;
    // The string area ends with two NUL bytes (just the two when it is empty).
    size_t end = pos + formatted;
    while (end + 1 < total && !(table[end] == 0 && table[end + 1] == 0)) ++end;
    if (end + 1 >= total) break;
    const size_t size = end + 2 - pos;
    if (type == kTypeSystem || type == kTypeEnclosure) {
      std::vector<uint8_t> copy(table.begin() + static_cast<long>(pos),
                                table.begin() + static_cast<long>(pos + size));
      (type == kTypeSystem ? out.systems : out.enclosures).push_back(std::move(copy));
    }
    pos += size;
  }
  return out;
}

std::optional<SmbiosTable> ReadSmbiosTable(const std::string& sysRoot) {
  const std::string folder = JoinPath(sysRoot, "firmware/dmi/tables");
  std::optional<std::string> raw = ReadWholeFile(JoinPath(folder, "DMI"), kMaxTableBytes);
  if (!raw || raw->empty()) return std::nullopt;
  SmbiosTable table = ParseSmbiosStructures(std::vector<uint8_t>(raw->begin(), raw->end()));
  // "_SM3_" keeps the version at bytes 7 and 8, "_SM_" at bytes 6 and 7.
  const std::string entry = ReadWholeFile(JoinPath(folder, "smbios_entry_point"), 64).value_or("");
  if (entry.compare(0, 5, "_SM3_") == 0 && entry.size() > 8) {
    table.majorVersion = static_cast<uint8_t>(entry[7]);
    table.minorVersion = static_cast<uint8_t>(entry[8]);
  } else if (entry.compare(0, 4, "_SM_") == 0 && entry.size() > 7) {
    table.majorVersion = static_cast<uint8_t>(entry[6]);
    table.minorVersion = static_cast<uint8_t>(entry[7]);
  }
  return table;
}

std::string FirmwareTextFromTable(const SmbiosTable& table) {
  std::string text;
  if (!table.enclosures.empty()) {
    const std::vector<uint8_t>& e = table.enclosures.front();
    const bool ok = e.size() >= 2 && e[1] >= kMinEnclosureLength;
    if (ok) text += Field(e, 8) + Field(e, 4) + Field(e, 7);
    text += ChassisKind(ok ? e[5] : 0);
    if (ok) text += Field(e, 6);
  }
  // Field 6 is always empty.
  if (!table.systems.empty()) {
    const std::vector<uint8_t>& s = table.systems.front();
    if (s.size() >= 2 && s[1] >= kMinSystemLength)
      text += Field(s, 4) + Field(s, 5) + Field(s, 7) + Field(s, 25) + Field(s, 6);
  }
  return text;
}

std::optional<std::string> FirmwareTextFromSysfs(const std::string& sysRoot) {
  const std::string id = JoinPath(sysRoot, "class/dmi/id");
  struct stat st {};
  if (stat(id.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  std::string text = SysfsField(id, "chassis_asset_tag") + SysfsField(id, "chassis_vendor") +
                     SysfsField(id, "chassis_serial");
  // The kernel gives the chassis type without its lock bit, as a number.
  const std::string type = SysfsField(id, "chassis_type");
  if (!type.empty()) text += ChassisKind(std::atoi(type.c_str()));
  text += SysfsField(id, "chassis_version");
  for (const char* name :
       {"sys_vendor", "product_name", "product_serial", "product_sku", "product_version"})
    text += SysfsField(id, name);
  return text;
}

std::optional<std::string> ReadFirmwareText(const std::string& sysRoot) {
  if (std::optional<SmbiosTable> table = ReadSmbiosTable(sysRoot))
    return FirmwareTextFromTable(*table);
  return FirmwareTextFromSysfs(sysRoot);
}

}  // namespace vr
