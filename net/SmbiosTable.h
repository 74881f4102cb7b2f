#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vr {

// The parts of the firmware's SMBIOS structure table the device identity
// needs: the System Information (type 1) and System Enclosure (type 3)
// structures, each kept whole (formatted part plus its strings).
struct SmbiosTable {
  uint8_t majorVersion = 0;
  uint8_t minorVersion = 0;
  uint32_t length = 0;                           // bytes of the whole structure table
  std::vector<std::vector<uint8_t>> systems;     // type 1, in table order
  std::vector<std::vector<uint8_t>> enclosures;  // type 3, in table order
};

// Walks a raw structure table from its start and keeps the type 1 and type 3
// structures. The walk stops at the first structure that does not fit or is
// not properly ended (a formatted length below 4, or no double NUL before the
// table's end), keeping what it found before.
SmbiosTable ParseSmbiosStructures(const std::vector<uint8_t>& table);

// The kernel's copy of the table: <sysRoot>/firmware/dmi/tables/DMI, with the
// version from the entry point beside it. nullopt when it cannot be read
// (it is readable by root only on most systems).
std::optional<SmbiosTable> ReadSmbiosTable(const std::string& sysRoot);

// The firmware text of the device identity: eleven fields concatenated
// without separators: enclosure asset tag, manufacturer, serial number,
// chassis kind ("NoteBook" for chassis types 10 and 14, else "Desktop";
// empty without any enclosure), version; an empty field; system
// manufacturer, product name, serial number, SKU number, version. Only the
// first structure of each type counts.
std::string FirmwareTextFromTable(const SmbiosTable& table);

// The same eleven fields from the files of <sysRoot>/class/dmi/id/ that can
// be read (the serial numbers are usually readable by root only and then read
// as empty). nullopt when that folder does not exist.
std::optional<std::string> FirmwareTextFromSysfs(const std::string& sysRoot);

// The table when it can be read, else the sysfs fields, else nullopt.
std::optional<std::string> ReadFirmwareText(const std::string& sysRoot);

}  // namespace vr
