#include "net/DeviceId.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "FakeSysTree.h"
#include "net/SmbiosTable.h"
#include "tests/support/CaseName.h"

namespace vr {
namespace {

using test::FakeSysTree;
using test::SmbiosStructure;

constexpr const char* kPciA = "pci0000:00/0000:00:03.0";
constexpr const char* kPciB = "pci0000:00/0000:00:1f.6";
constexpr const char* kUsb = "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0";

// Registers whose bytes tell where each one landed.
CpuIdRegisters FakeCpu(uint32_t leaf) {
  const uint32_t base = 0x10000000u * (leaf + 1);
  return {base + 0x0A, base + 0x0B, base + 0x0C, base + 0x0D};
}

DeviceSources Sources(const FakeSysTree& sys, std::map<std::string, MacAddress> permanent = {}) {
  DeviceSources s;
  s.sysRoot = sys.Root();
  s.cpuId = &FakeCpu;
  s.permanentAddress = [permanent](const std::string& name) -> std::optional<MacAddress> {
    auto it = permanent.find(name);
    if (it == permanent.end()) return std::nullopt;
    return it->second;
  };
  return s;
}

std::vector<uint8_t> Address(const HardwareBuffer& b, size_t length) {
  return std::vector<uint8_t>(b.bytes.begin(), b.bytes.begin() + static_cast<long>(length));
}

uint32_t Le32(const HardwareBuffer& b, size_t at) {
  return b.bytes[at] | b.bytes[at + 1] << 8 | b.bytes[at + 2] << 16 |
         static_cast<uint32_t>(b.bytes[at + 3]) << 24;
}

// ---- Adapter address ----

struct AdapterCase {
  std::string name;
  bool smallerFirst;  // enumeration order of the two PCI adapters
};

class TwoPciAdapters : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(TwoPciAdapters, AnyOrder_ReadAdapterAddress_SmallestPermanentAddressWins) {
  FakeSysTree sys;
  const bool first = GetParam().smallerFirst;
  sys.AddInterface("enp0s3", 2, kPciA, first ? "00:0b:00:00:00:01" : "00:1a:00:00:00:01");
  sys.AddInterface("enp0s31f6", 3, kPciB, first ? "00:1a:00:00:00:01" : "00:0b:00:00:00:01");
  sys.AddInterface("lo", 1, "", "00:00:00:00:00:00", 0, 772);
  const HardwareBuffer b = BuildHardwareBuffer(Sources(sys));
  EXPECT_EQ(Address(b, 6), (std::vector<uint8_t>{0x00, 0x0B, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(Le32(b, 6), FakeCpu(0).eax);  // the CPU part follows at L = 6
}

INSTANTIATE_TEST_SUITE_P(Order, TwoPciAdapters,
                         ::testing::Values(AdapterCase{"smaller_enumerated_first", true},
                                           AdapterCase{"smaller_enumerated_second", false}),
                         test::ByName());

TEST(DeviceId, ChangedAddress_ReadAdapterAddress_TakesDriversPermanentAddress) {
  FakeSysTree sys;
  // addr_assign_type 3: the current address was set by someone.
  sys.AddInterface("eth0", 2, kPciA, "02:aa:aa:aa:aa:aa", 3);
  const MacAddress permanent = {0x00, 0x16, 0x3e, 0x01, 0x02, 0x03};
  uint8_t out[32] = {};
  ASSERT_EQ(ReadAdapterAddress(Sources(sys, {{"eth0", permanent}}), out), 6u);
  EXPECT_TRUE(std::equal(permanent.begin(), permanent.end(), out));
}

TEST(DeviceId, ChangedAddressDriverSilent_ReadAdapterAddress_AdapterDoesNotCount) {
  FakeSysTree sys;
  sys.AddInterface("eth0", 2, kPciA, "02:aa:aa:aa:aa:aa", 3);  // changed, no permanent one
  sys.AddInterface("eth1", 3, kPciB, "00:50:56:00:00:09", 0);  // never changed
  uint8_t out[32] = {};
  ASSERT_EQ(ReadAdapterAddress(Sources(sys), out), 6u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6),
            (std::vector<uint8_t>{0x00, 0x50, 0x56, 0x00, 0x00, 0x09}));
}

TEST(DeviceId, OnlyUsbAdapter_ReadAdapterAddress_FallsBackToFirstAdapterWithAnAddress) {
  FakeSysTree sys;
  sys.AddInterface("lo", 1, "", "00:00:00:00:00:00", 0, 772);
  sys.AddInterface("usb0", 3, kUsb, "00:e0:4c:68:00:01");
  sys.AddInterface("wg0", 4, "", "");  // a tunnel: no address
  // The USB adapter does not count as physical even with a permanent address,
  // so the list of all adapters supplies it.
  const HardwareBuffer b = BuildHardwareBuffer(Sources(sys, {{"usb0", {9, 9, 9, 9, 9, 9}}}));
  EXPECT_EQ(Address(b, 6), (std::vector<uint8_t>{0x00, 0xe0, 0x4c, 0x68, 0x00, 0x01}));
  EXPECT_EQ(b.used, 6u + 44u);
}

TEST(DeviceId, NoAdapters_BuildHardwareBuffer_StartsWithLeafZeroRegisters) {
  FakeSysTree sys;
  sys.AddInterface("lo", 1, "", "00:00:00:00:00:00", 0, 772);
  const HardwareBuffer b = BuildHardwareBuffer(Sources(sys));
  ASSERT_EQ(b.used, 44u);  // no firmware either
  const uint32_t expected[11] = {FakeCpu(0).eax, FakeCpu(0).ebx, FakeCpu(0).ecx, FakeCpu(0).edx,
                                 FakeCpu(1).eax, FakeCpu(1).ecx, FakeCpu(1).edx, FakeCpu(3).eax,
                                 FakeCpu(3).ebx, FakeCpu(3).ecx, FakeCpu(3).edx};
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(Le32(b, 4 * i), expected[i]) << "word " << i;
  for (size_t i = 44; i < kHardwareBufferSize; ++i) ASSERT_EQ(b.bytes[i], 0) << i;
}

TEST(DeviceId, NothingButZeroRegisters_ComputeDeviceId_IsMd5OfFortyFourZeroBytes) {
  FakeSysTree sys;
  DeviceSources s;
  s.sysRoot = sys.Root();
  s.cpuId = [](uint32_t) { return CpuIdRegisters{}; };
  // MD5 of 44 zero bytes (RFC 1321), computed independently.
  EXPECT_EQ(ComputeDeviceId(s), "3e5ceb07f51a70d9d431714f04c0272f");
}

TEST(DeviceId, DigestWithHighNibbles_DigestToHex_IsLowercase) {
  std::array<uint8_t, 16> digest{};
  digest[0] = 0xAB;
  digest[15] = 0xF0;
  EXPECT_EQ(DigestToHex(digest), "ab0000000000000000000000000000f0");
}

// ---- Firmware text ----

std::vector<uint8_t> Enclosure(uint8_t chassisType) {
  // manufacturer 1, type, version 2, serial 3, asset tag 4
  return SmbiosStructure(3, {1, chassisType, 2, 3, 4}, {"Maker", "V1", "SER3", "ASSET"});
}

std::vector<uint8_t> System(uint8_t skuString) {
  std::vector<uint8_t> formatted = {1, 2, 3, 0 /* serial: no string */};
  formatted.resize(4 + 16, 0x55);  // UUID
  formatted.push_back(6);          // wake-up type
  formatted.push_back(skuString);  // SKU
  formatted.push_back(5);          // family (not in the text)
  return SmbiosStructure(1, formatted, {"Vendor", "Product", "Ver", "x", "Family", "SKU6"});
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct ChassisCase {
  std::string name;
  uint8_t type;
  std::string kind;
};

class Chassis : public ::testing::TestWithParam<ChassisCase> {};

TEST_P(Chassis, TypeByte_FirmwareTextFromTable_GivesKind) {
  const std::vector<uint8_t> bios = SmbiosStructure(0, {1, 2, 0, 0}, {"bios", "1.0"});
  const SmbiosTable table = ParseSmbiosStructures(
      Concat({bios, Enclosure(GetParam().type), System(6), SmbiosStructure(127, {}, {})}));
  EXPECT_EQ(FirmwareTextFromTable(table),
            "ASSETMakerSER3" + GetParam().kind + "V1" + "VendorProduct" + "" + "SKU6" + "Ver");
}

INSTANTIATE_TEST_SUITE_P(Types, Chassis,
                         ::testing::Values(ChassisCase{"desktop_3", 3, "Desktop"},
                                           ChassisCase{"other_9", 9, "Desktop"},
                                           ChassisCase{"notebook_10", 10, "NoteBook"},
                                           ChassisCase{"subnotebook_14", 14, "NoteBook"},
                                           ChassisCase{"locked_notebook_8A", 0x8A, "Desktop"}),
                         test::ByName());

TEST(Smbios, SecondStructuresAndShortOnes_FirmwareTextFromTable_FirstOfEachTypeCounts) {
  const std::vector<uint8_t> shortSystem = SmbiosStructure(1, {1, 2, 3, 4}, {"a", "b", "c", "d"});
  const std::vector<uint8_t> shortEnclosure = SmbiosStructure(3, {1, 10}, {"m"});
  // Short structures first: their fields are empty, the chassis is "Desktop",
  // and the complete ones behind them are not looked at.
  SmbiosTable table =
      ParseSmbiosStructures(Concat({shortEnclosure, shortSystem, Enclosure(10), System(6)}));
  EXPECT_EQ(table.enclosures.size(), 2u);
  EXPECT_EQ(FirmwareTextFromTable(table), "Desktop");
  // Without any enclosure or system structure the text is empty.
  EXPECT_EQ(FirmwareTextFromTable(ParseSmbiosStructures(SmbiosStructure(0, {1}, {"x"}))), "");
}

TEST(Smbios, StringNumberZeroOrBeyond_FirmwareTextFromTable_GivesEmptyFields) {
  // SKU string number 9 is beyond the six strings; serial is 0.
  const SmbiosTable table = ParseSmbiosStructures(System(9));
  EXPECT_EQ(FirmwareTextFromTable(table), "VendorProductVer");
}

struct BrokenCase {
  std::string name;
  std::vector<uint8_t> tail;
};

class BrokenTable : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTable, Tail_ParseSmbiosStructures_KeepsWhatCameBefore) {
  const SmbiosTable table = ParseSmbiosStructures(Concat({Enclosure(10), GetParam().tail}));
  ASSERT_EQ(table.enclosures.size(), 1u);
  EXPECT_TRUE(table.systems.empty());
  EXPECT_EQ(FirmwareTextFromTable(table), "ASSETMakerSER3NoteBookV1");
}

INSTANTIATE_TEST_SUITE_P(
    Tails, BrokenTable,
    ::testing::Values(BrokenCase{"unterminated_strings", {1, 4, 0, 0, 'a', 'b'}},
                      BrokenCase{"length_beyond_table", {1, 200, 0, 0, 0, 0}},
                      BrokenCase{"length_below_header", {1, 2, 0, 0, 0, 0}},
                      BrokenCase{"three_stray_bytes", {1, 27, 0}}, BrokenCase{"nothing", {}}),
    test::ByName());

TEST(DeviceId, DmiTableReadable_BuildHardwareBuffer_AppendsFirmwareTextAfterCpu) {
  FakeSysTree sys;
  sys.AddInterface("eth0", 2, kPciA, "00:11:22:33:44:55");
  sys.SetDmiTable(Concat({Enclosure(10), System(6)}));
  sys.SetDmiId({{"sys_vendor", "NotThisOne"}});  // the table wins
  const HardwareBuffer b = BuildHardwareBuffer(Sources(sys));
  const std::string text = "ASSETMakerSER3NoteBookV1VendorProductSKU6Ver";
  ASSERT_EQ(b.used, 6 + 44 + text.size());
  EXPECT_EQ(
      std::string(b.bytes.begin() + 50, b.bytes.begin() + 50 + static_cast<long>(text.size())),
      text);
}

TEST(DeviceId, OnlySysfsFields_BuildHardwareBuffer_TakesThemInTableOrder) {
  FakeSysTree sys;
  sys.SetDmiId({{"chassis_asset_tag", "TAG"},
                {"chassis_vendor", "Maker"},
                {"chassis_type", "14"},
                {"chassis_version", "V1"},
                {"sys_vendor", "Vendor"},
                {"product_name", "Product"},
                {"product_sku", "SKU"},
                {"product_version", "Ver"}});  // the serial numbers are root's
  const HardwareBuffer b = BuildHardwareBuffer(Sources(sys));
  const std::string text = "TAGMakerNoteBookV1VendorProductSKUVer";
  ASSERT_EQ(b.used, 44 + text.size());
  EXPECT_EQ(
      std::string(b.bytes.begin() + 44, b.bytes.begin() + 44 + static_cast<long>(text.size())),
      text);
}

TEST(DeviceId, FirmwareTextTooLong_BuildHardwareBuffer_FillsExactly1024Bytes) {
  FakeSysTree sys;
  sys.AddInterface("eth0", 2, kPciA, "00:11:22:33:44:55");
  const std::string longName(2000, 'P');
  sys.SetDmiId({{"product_name", longName}});
  const HardwareBuffer b = BuildHardwareBuffer(Sources(sys));
  EXPECT_EQ(b.used, kHardwareBufferSize);
  EXPECT_EQ(b.bytes[kHardwareBufferSize - 1], 'P');
  // The digest covers all of it: one changed byte at the end changes the id.
  FakeSysTree other;
  other.AddInterface("eth0", 2, kPciA, "00:11:22:33:44:55");
  other.SetDmiId({{"product_name", std::string(973, 'P') + "Q" + std::string(1026, 'P')}});
  EXPECT_NE(ComputeDeviceId(Sources(sys)), ComputeDeviceId(Sources(other)));
}

// ---- This machine ----

TEST(DeviceId, ThisMachine_ComputeDeviceIdTwice_GivesTheSame32HexDigits) {
  const std::string first = ComputeDeviceId(SystemDeviceSources());
  const std::string second = ComputeDeviceId(SystemDeviceSources());
  EXPECT_EQ(first, second);
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
  EXPECT_EQ(CachedDeviceId(), first);
}

}  // namespace
}  // namespace vr
