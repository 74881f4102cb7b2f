// The INI reader and writer over arbitrary files: the input's first line is
// the value to write, the rest the file. After writing key "k" of section
// "S", the key reads back as written, every other key reads as before, and
// the file changed inside one line only (or by one inserted line).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Ini.h"

namespace {

// A folder of this process's own, removed at exit.
struct Scratch {
  Scratch() {
    // In memory where there is a tmpfs: every write is flushed to disk.
    folder = "/dev/shm/vr-fuzz-ini-XXXXXX";
    if (!mkdtemp(folder.data())) {
      folder = "/tmp/vr-fuzz-ini-XXXXXX";
      if (!mkdtemp(folder.data())) std::abort();
    }
  }
  ~Scratch() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::string folder;
};

std::string FilePath() {
  static const Scratch scratch;
  return scratch.folder + "/cfg.ini";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A value that reads back as itself: letters and digits only.
std::string PlainValue(const std::string& raw) {
  std::string v;
  for (char c : raw)
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) v += c;
  return v.substr(0, 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t nl = input.find('\n');
  const std::string value = PlainValue(input.substr(0, nl));
  const std::string before = nl == std::string::npos ? "" : input.substr(nl + 1);
  const std::string path = FilePath();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << before;

  static const char* const kKeys[] = {"a", "b", "k", "theme", "x y"};
  std::string earlier[2][5];
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 5; ++k)
      earlier[s][k] = vr::ReadIniString(path, s ? "T" : "S", kKeys[k], "\x01");
  (void)vr::ReadIniInt(path, "S", "k", -1);

  const vr::IniWrite w = vr::WriteIniKey(path, "S", "k", value);
  if (!w.keptAside.empty()) unlink(w.keptAside.c_str());
  if (!w.written) {
    if (ReadAll(path) != before) __builtin_trap();  // a failed write leaves the file
    return 0;
  }
  if (vr::ReadIniString(path, "S", "k", "\x01") != value) __builtin_trap();
  if (!w.keptAside.empty()) return 0;  // a new file: nothing else to compare
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 5; ++k)
      if (!(s == 0 && k == 2) &&
          vr::ReadIniString(path, s ? "T" : "S", kKeys[k], "\x01") != earlier[s][k])
        __builtin_trap();
  const std::string after = ReadAll(path);
  // UTF-8 files are edited in their own bytes: what was removed holds no
  // line break, so no other line was touched.
  if (before.compare(0, 2, "\xFF\xFE") != 0 && before.compare(0, 2, "\xFE\xFF") != 0) {
    size_t p = 0;
    while (p < before.size() && p < after.size() && before[p] == after[p]) ++p;
    size_t s = 0;
    while (s < before.size() - p && s < after.size() - p &&
           before[before.size() - 1 - s] == after[after.size() - 1 - s])
      ++s;
    if (before.substr(p, before.size() - p - s).find('\n') != std::string::npos) __builtin_trap();
  }
  return 0;
}
