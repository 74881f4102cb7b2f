#include "platform/MemoryTrim.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vr {
namespace {

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != end[i]) return false;
  return true;
}

}  // namespace

bool IsReleasableMapping(std::string_view line, std::string_view program) {
  // "start-end perms offset dev inode   path"
  const size_t perms = line.find(' ');
  if (perms == std::string_view::npos || line.size() < perms + 5) return false;
  // Written pages (w) would be lost; only pages the file holds are let go.
  if (line[perms + 1] != 'r' || line[perms + 2] != '-') return false;
  const size_t path = line.find('/');
  if (path == std::string_view::npos) return false;
  std::string_view name = line.substr(path);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
    name.remove_suffix(1);
  if (!program.empty() && name == program) return true;
  // Fonts are only read, never run.
  if (line[perms + 3] != '-') return false;
  for (std::string_view kind : {".ttf", ".ttc", ".otf", ".otc", ".pfb", ".pcf"})
    if (EndsWithNoCase(name, kind)) return true;
  return false;
}

size_t ReleaseMappedFilePages() {
  std::error_code error;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // smaps rather than maps: a read-only mapping may still hold pages written
  // before it was made read-only (the relocated constants of the program,
  // RELRO). Those are anonymous copies, and letting them go would lose them,
  // so a mapping with any anonymous page is kept whole.
  std::ifstream smaps("/proc/self/smaps");
  size_t advised = 0;
  unsigned long start = 0, end = 0;
  bool candidate = false;
  auto release = [&] {
    if (candidate && end > start &&
        madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0)
      advised += end - start;
    candidate = false;
  };
  std::string line;
  while (std::getline(smaps, line)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {
      release();  // the previous mapping, all its fields read
      start = from;
      end = to;
      candidate = IsReleasableMapping(line, program);
    } else if (candidate && line.rfind("Anonymous:", 0) == 0) {
      candidate = std::strtoul(line.c_str() + 10, nullptr, 10) == 0;
    }
  }
  release();
  return advised;
}

void TrimMemory() {
  ReleaseMappedFilePages();
  malloc_trim(0);
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace vr
