/*
 * Tests that IsReleasableMapping picks, from /proc/self/maps lines, font files mapped without
 * write or execute permission and the program's own non-writable mappings, and that
 * ReleaseMappedFilePages drops the resident pages of such mappings and nothing else. MapAndRead
 * writes, maps and touches a file so its pages are resident beforehand. ResidentKb reads each
 * mapping's Rss from /proc/self/smaps to see what stayed in memory. ResidentBytes is checked only
 * for a plausible range.
 */
#include "platform/MemoryTrim.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

struct MapsCase {
  const char* name;
  const char* line;
  bool releasable;
};

class ReleasableMappingTable : public ::testing::TestWithParam<MapsCase> {};

TEST_P(ReleasableMappingTable, IsReleasableMapping) {
  // The second argument is the program's own path; ProgramCode and OtherProgram show that it must
  // match the whole path, not just its start.
  EXPECT_EQ(IsReleasableMapping(GetParam().line, "/opt/vr/bin/veskorili"), GetParam().releasable);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReleasableMappingTable,
    ::testing::Values(
        MapsCase{"CollectionReadOnly",
                 "7f10-7f20 r--p 00000000 08:01 1234   "
                 "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                 true},
        MapsCase{"TrueTypeUpperCase", "7f10-7f20 r--s 00000000 08:01 1 /fonts/A.TTF", true},
        MapsCase{"OpenType", "7f10-7f20 r--p 00000000 08:01 1 /fonts/b.otf", true},
        MapsCase{"Writable", "7f10-7f20 rw-p 00000000 08:01 1 /fonts/b.otf", false},
        MapsCase{"Code", "7f10-7f20 r-xp 00000000 08:01 1 /fonts/b.otf", false},
        MapsCase{"Library", "7f10-7f20 r--p 00000000 08:01 1 /usr/lib/libfreetype.so.6", false},
        MapsCase{"FontconfigCache", "7f10-7f20 r--p 00000000 08:01 1 /var/cache/fc/x-le64.cache-8",
                 false},
        MapsCase{"Anonymous", "7f10-7f20 r--p 00000000 00:00 0", false},
        MapsCase{"NameEndingLikeAFont", "7f10-7f20 r--p 00000000 08:01 1 /data/notttf", false},
        MapsCase{"ProgramCode", "5610-5620 r-xp 00001000 08:01 9 /opt/vr/bin/veskorili", true},
        MapsCase{"ProgramConstants", "5610-5620 r--p 00000000 08:01 9 /opt/vr/bin/veskorili", true},
        MapsCase{"ProgramData", "5610-5620 rw-p 00009000 08:01 9 /opt/vr/bin/veskorili", false},
        MapsCase{"OtherProgram", "5610-5620 r-xp 00001000 08:01 9 /opt/vr/bin/veskorili-cal",
                 false}),
    [](const ::testing::TestParamInfo<MapsCase>& info) { return test::NamePart(info.param.name); });

// Resident kB of the mapping at `address`, from /proc/self/smaps.
long ResidentKb(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  // Cast to unsigned long to compare against the `%lx` values parsed from the header lines.
  const auto at = reinterpret_cast<unsigned long>(address);
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long start = 0, end = 0;
    // Only a mapping's header line starts with "start-end".
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) {
      // Reset at every header, so an Rss line belonging to a later mapping is never taken.
      inside = start <= at && at < end;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      // substr(4) skips "Rss:"; stol skips the leading spaces and stops before " kB".
      return std::stol(line.substr(4));
    }
  }
  // -1 when no mapping holds the address or it has no Rss line, which fails the caller's
  // ASSERT_GT.
  return -1;
}

// A file of `size` bytes mapped read-only and read through, as FreeType reads a face.
const char* MapAndRead(const std::string& path, size_t size) {
  {
    std::ofstream out(path, std::ios::binary);
    // Byte i holds (char)(i * 7), a pattern the test recomputes to check pages that are read back
    // after the release.
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (map == MAP_FAILED) return nullptr;
  const char* bytes = static_cast<const char*>(map);
  // volatile keeps the loads below from being optimised away, so the pages really are brought in.
  volatile char sum = 0;
  // One read every 4096 bytes touches every 4 KiB page.
  for (size_t i = 0; i < size; i += 4096) sum = static_cast<char>(sum + bytes[i]);
  return bytes;
}

TEST(MemoryTrimTest, ReleaseMappedFilePages_DropsFontPagesOnly_AndTheyReadBackTheSame) {
  test::TempFolder folder;
  constexpr size_t kSize = 256 * 1024;
  const char* font = MapAndRead(folder.File("face.ttc"), kSize);
  const char* other = MapAndRead(folder.File("table.dat"), kSize);
  ASSERT_TRUE(font && other);
  ASSERT_GT(ResidentKb(font), 0);
  ASSERT_GT(ResidentKb(other), 0);

  // At least the font's 256 KiB must be reported as released.
  EXPECT_GE(ReleaseMappedFilePages(), kSize);

  EXPECT_EQ(ResidentKb(font), 0);
  EXPECT_GT(ResidentKb(other), 0);
  // A step of 4093, not a multiple of 4096, samples a different offset in each page.
  for (size_t i = 0; i < kSize; i += 4093) EXPECT_EQ(font[i], static_cast<char>(i * 7)) << i;
  munmap(const_cast<char*>(font), kSize);
  munmap(const_cast<char*>(other), kSize);
}

// As the program's relocated constants are: written, then made read-only.
// Their pages exist only in memory, so the mapping is kept whole.
TEST(MemoryTrimTest, ReleaseMappedFilePages_KeepsAReadOnlyMappingWithWrittenPages) {
  test::TempFolder folder;
  constexpr size_t kSize = 64 * 1024;
  const char* mapped = MapAndRead(folder.File("relocated.otf"), kSize);
  ASSERT_NE(mapped, nullptr);
  char* bytes = const_cast<char*>(mapped);
  // Writing to this MAP_PRIVATE mapping gives the page a private copy that exists only in memory.
  ASSERT_EQ(mprotect(bytes, kSize, PROT_READ | PROT_WRITE), 0);
  bytes[4096] = 'R';
  ASSERT_EQ(mprotect(bytes, kSize, PROT_READ), 0);

  ReleaseMappedFilePages();

  EXPECT_EQ(bytes[4096], 'R');
  EXPECT_GT(ResidentKb(bytes), 0);
  munmap(bytes, kSize);
}

TEST(MemoryTrimTest, ResidentBytes_CountsThisProcess) {
  const size_t rss = ResidentBytes();
  // Between 1 MiB and 64 GiB.
  EXPECT_GT(rss, 1u << 20);
  EXPECT_LT(rss, size_t{1} << 36);
}

}  // namespace
}  // namespace vr
