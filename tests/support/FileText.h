#pragma once
#include <fstream>
#include <iterator>
#include <string>

namespace vr::test {

// The bytes of a file as they are on disk; empty when it cannot be read.
inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces a file with exactly `bytes`.
inline void WriteFileText(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace vr::test
