#include "platform/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/UniqueFd.h"

namespace vr {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DatabaseFilesAreRegular(const std::string& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    struct stat st {};
    if (stat((path + suffix).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  }
  return true;
}

int OpenRegularForReading(const std::string& path) {
  // Opening a FIFO for reading waits for a writer, and some devices block on
  // open: look first, and open non-blocking all the same, since the name may
  // be swapped between the look and the open.
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) return -1;
  if (!S_ISREG(named.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return -1;
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  // Regular files ignore O_NONBLOCK, but clear it for readers that mind.
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags >= 0) (void)fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd.release();
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
  UniqueFd fd(OpenRegularForReading(path));
  if (!fd) return std::nullopt;
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return std::nullopt;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return std::nullopt;
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || data.size() + static_cast<size_t>(n) > maxBytes) return std::nullopt;
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  return data;
}

}  // namespace vr
