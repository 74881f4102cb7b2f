#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vr {

// A log file that never grows past `cap` bytes: when the next text would
// cross it, the file becomes `<path>.1` (replacing the one before) and a new
// one starts, so the two together stay under twice the cap. Text larger
// than the cap keeps only its end.
class CappedLog {
 public:
  CappedLog(std::string path, size_t cap);
  ~CappedLog();
  CappedLog(const CappedLog&) = delete;
  CappedLog& operator=(const CappedLog&) = delete;

  void Append(std::string_view text);
  const std::string& Path() const { return path_; }

 private:
  bool Open(bool truncate);

  std::string path_;
  size_t cap_;
  int fd_ = -1;
  size_t size_ = 0;
};

}  // namespace vr
