#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace vr::test {

// A folder laid out like /sys, as far as the device identity reads it:
// class/net/<name> links into devices/, each interface with its files and,
// for adapters on a bus, a `device` link; firmware/dmi/tables/DMI and
// class/dmi/id/ files.
class FakeSysTree {
 public:
  const std::string& Root() const { return folder_.Path(); }

  // `bus` is the device's place under devices/ ("pci0000:00/0000:00:03.0",
  // "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0"); empty for a virtual interface.
  void AddInterface(const std::string& name, int index, const std::string& bus,
                    const std::string& address, int assignType = 0, int type = 1) {
    namespace fs = std::filesystem;
    const std::string deviceRel = bus.empty() ? "devices/virtual" : "devices/" + bus;
    const fs::path folder = fs::path(Root()) / deviceRel / "net" / name;
    fs::create_directories(folder);
    Put(folder / "ifindex", std::to_string(index) + "\n");
    Put(folder / "address", address + "\n");
    Put(folder / "addr_assign_type", std::to_string(assignType) + "\n");
    Put(folder / "type", std::to_string(type) + "\n");
    if (!bus.empty()) fs::create_directory_symlink("../..", folder / "device");
    const fs::path link = fs::path(Root()) / "class/net" / name;
    fs::create_directories(link.parent_path());
    fs::create_directory_symlink(fs::path("../..") / deviceRel / "net" / name, link);
  }

  void SetDmiTable(const std::vector<uint8_t>& table) {
    const std::filesystem::path folder = std::filesystem::path(Root()) / "firmware/dmi/tables";
    std::filesystem::create_directories(folder);
    Put(folder / "DMI", std::string(table.begin(), table.end()));
  }

  void SetDmiId(const std::map<std::string, std::string>& files) {
    const std::filesystem::path folder = std::filesystem::path(Root()) / "class/dmi/id";
    std::filesystem::create_directories(folder);
    for (const auto& [name, value] : files) Put(folder / name, value + "\n");
  }

 private:
  static void Put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  TempFolder folder_;
};

// One SMBIOS structure: type, formatted bytes after the 4-byte header
// (whose length counts the header), then its strings.
inline std::vector<uint8_t> SmbiosStructure(uint8_t type, const std::vector<uint8_t>& formatted,
                                            const std::vector<std::string>& strings,
                                            uint16_t handle = 0) {
  std::vector<uint8_t> s = {type, static_cast<uint8_t>(4 + formatted.size()),
                            static_cast<uint8_t>(handle), static_cast<uint8_t>(handle >> 8)};
  s.insert(s.end(), formatted.begin(), formatted.end());
  for (const std::string& text : strings) {
    s.insert(s.end(), text.begin(), text.end());
    s.push_back(0);
  }
  if (strings.empty()) s.push_back(0);
  s.push_back(0);
  return s;
}

}  // namespace vr::test
