#include "browser/CappedLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace vr {

CappedLog::CappedLog(std::string path, size_t cap) : path_(std::move(path)), cap_(cap) {
  Open(false);
}

CappedLog::~CappedLog() {
  if (fd_ >= 0) close(fd_);
}

bool CappedLog::Open(bool truncate) {
  if (fd_ >= 0) close(fd_);
  // Only a regular file of the log's own name is written: opening a FIFO
  // for writing would wait for a reader (non-blocking, it fails at once or
  // opens and is refused below), and a link could point the log at a
  // device or at somebody's file. It is truncated only once its kind is known.
  fd_ = open(path_.c_str(),
             O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  struct stat st {};
  if (fd_ >= 0 &&
      (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || (truncate && ftruncate(fd_, 0) != 0))) {
    close(fd_);
    fd_ = -1;
  }
  size_ = fd_ >= 0 && !truncate ? static_cast<size_t>(st.st_size) : 0;
  return fd_ >= 0;
}

void CappedLog::Append(std::string_view text) {
  if (cap_ == 0) return;
  if (text.size() > cap_) text.remove_prefix(text.size() - cap_);
  if (fd_ < 0 || size_ + text.size() > cap_) {
    // The full file becomes the previous one; a failed rename starts afresh
    // over it rather than letting it grow.
    if (fd_ >= 0 && size_ > 0) std::rename(path_.c_str(), (path_ + ".1").c_str());
    if (!Open(true)) return;
  }
  while (!text.empty()) {
    const ssize_t n = write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    size_ += static_cast<size_t>(n);
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace vr
