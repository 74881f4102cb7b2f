#pragma once
#include <unistd.h>

#include <utility>

namespace vr {

// The sole owner of a file descriptor: it is closed when the owner goes,
// whichever way the code leaves. -1 means "none". Move-only, so a descriptor
// has exactly one owner at any time.
class UniqueFd {
 public:
  UniqueFd() = default;
  // Takes over `fd` (a negative value, such as a failed open(), holds nothing).
  explicit UniqueFd(int fd) : fd_(fd < 0 ? -1 : fd) {}
  ~UniqueFd() { reset(); }

  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Hands the descriptor to the caller, who closes it from now on.
  [[nodiscard]] int release() { return std::exchange(fd_, -1); }

  // Closes the held descriptor (if any) and takes over `fd`.
  void reset(int fd = -1) {
    const int old = std::exchange(fd_, fd < 0 ? -1 : fd);
    // A failed close of a descriptor that was only read, polled or locked
    // loses nothing; writers that care call Close() instead.
    if (old >= 0 && old != fd_) (void)::close(old);
  }

  // Closes now and reports the result. For a written file a failed close can
  // mean lost data (NFS, quotas), so writers check it. The descriptor is gone
  // either way: retrying close() on Linux could close somebody else's.
  [[nodiscard]] bool Close() {
    const int old = std::exchange(fd_, -1);
    return old < 0 || ::close(old) == 0;
  }

 private:
  int fd_ = -1;
};

}  // namespace vr
