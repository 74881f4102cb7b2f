#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Paths.h"
#include "platform/UniqueFd.h"

namespace vr {
namespace {

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string ResolveLink(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;  // a dangling link is replaced by the file itself
  std::string resolved(real);
  free(real);
  return resolved;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& data, unsigned newMode) {
  std::string target = ResolveLink(path);
  mode_t mode = static_cast<mode_t>(newMode & 07777);
  struct stat st {};
  if (lstat(target.c_str(), &st) == 0) {
    // Only a regular file is ever replaced: a device node, FIFO, socket or
    // folder in its place (or at the end of a link) stays as it is.
    if (!S_ISREG(st.st_mode)) {
      errno = EINVAL;
      return false;
    }
    mode = st.st_mode & 07777;
  }

  std::string tmp = target + ".XXXXXX";
  UniqueFd fd(mkstemp(tmp.data()));
  if (!fd) return false;
  bool ok = WriteAll(fd.get(), data) && fchmod(fd.get(), mode) == 0 && fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (ok) ok = rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  // The rename itself lives in the folder; flush it so it survives a crash too.
  // Some file systems refuse fsync on a folder: the new content is in place and
  // complete either way, so that is not a failed write.
  (void)SyncFolder(FolderOf(target));
  return true;
}

}  // namespace vr
