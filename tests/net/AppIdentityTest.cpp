#include "net/AppIdentity.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

constexpr int32_t kToday = 20261212;

struct InstallCase {
  std::string name;
  std::string ini;  // "" writes no file
  int32_t unionId;
  int32_t installDate;
};

class InstallIni : public ::testing::TestWithParam<InstallCase> {};

TEST_P(InstallIni, File_ReadInstallInfo_GivesValuesOrDefaults) {
  test::TempFolder folder;
  const std::string path = folder.File("install.ini");
  if (!GetParam().ini.empty()) folder.Write("install.ini", GetParam().ini);
  const InstallInfo info = ReadInstallInfo(path, kToday);
  EXPECT_EQ(info.unionId, GetParam().unionId);
  EXPECT_EQ(info.installDate, GetParam().installDate);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallIni,
    ::testing::Values(
        InstallCase{"no_file", "", 1001, kToday},
        InstallCase{"both_set", "[VeskoRiLi]\nUnionId=2047\nInstallDate=20250128\n", 2047,
                    20250128},
        InstallCase{"date_with_time", "[VeskoRiLi]\nInstallDate=20240115 10:00\n", 1001, 20240115},
        InstallCase{"zero_union", "[VeskoRiLi]\nUnionId=0\n", 1001, kToday},
        InstallCase{"negative_union", "[VeskoRiLi]\nUnionId=-5\n", 1001, kToday},
        InstallCase{"not_a_date", "[VeskoRiLi]\nInstallDate=20250230\n", 1001, kToday},
        InstallCase{"text_date", "[VeskoRiLi]\nInstallDate=yesterday\n", 1001, kToday},
        InstallCase{"other_section", "[Other]\nUnionId=7\nInstallDate=20250128\n", 1001, kToday},
        InstallCase{"binary_garbage", std::string("\x00\xff[VeskoRiLi]\nUnionId=9\n", 20), 1001,
                    kToday}),
    test::ByName());

struct OsCase {
  std::string name;
  std::string osRelease;
  std::string machine;
  std::string expected;
};

class OsText : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsText, OsRelease_OsDescriptionFrom_NamesDistributionAndArchitecture) {
  EXPECT_EQ(OsDescriptionFrom(GetParam().osRelease, GetParam().machine), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OsText,
    ::testing::Values(
        OsCase{"debian_x64",
               "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
               "VERSION_ID=\"12\"\n",
               "x86_64", "Linux Debian GNU/Linux 12 x64"},
        OsCase{"ubuntu_arm64", "NAME=Ubuntu\nVERSION_ID='24.04'\n", "aarch64",
               "Linux Ubuntu 24.04 arm64"},
        OsCase{"arch_no_version", "NAME=\"Arch Linux\"\nBUILD_ID=rolling\n", "x86_64",
               "Linux Arch Linux x64"},
        OsCase{"escaped_quote", "NAME=\"Say \\\"hi\\\"\"\nVERSION_ID=1\n", "i686",
               "Linux Say \"hi\" 1 x86"},
        OsCase{"no_file", "", "riscv64", "Linux riscv64"}),
    test::ByName());

TEST(AppIdentity, FourParts_FormatVersion_JoinsWithDots) {
  EXPECT_EQ(FormatVersion(1, 2, 30, 4), "1.2.30.4");
  EXPECT_EQ(FormatVersion(0, 1, -1, 0), "0.1.0.0");
}

TEST(AppIdentity, ThisBuild_VersionString_HasFourNumbers) {
  EXPECT_TRUE(std::regex_match(VersionString(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")))
      << VersionString();
  EXPECT_EQ(OsDescription().compare(0, 6, "Linux "), 0) << OsDescription();
}

}  // namespace
}  // namespace vr
