#pragma once
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace vr::test {

// Things that are not regular files, made in a folder of the test's own
// (never under /dev): a reader must neither hang on them nor a writer
// replace them.
enum class HostileKind { kFifo, kCharDevice, kSocket, kFolder };

inline const char* HostileKindName(HostileKind kind) {
  switch (kind) {
    case HostileKind::kFifo:
      return "Fifo";
    case HostileKind::kCharDevice:
      return "CharDevice";
    case HostileKind::kSocket:
      return "Socket";
    case HostileKind::kFolder:
      return "Folder";
  }
  return "?";
}

inline std::vector<HostileKind> AllHostileKinds() {
  return {HostileKind::kFifo, HostileKind::kCharDevice, HostileKind::kSocket, HostileKind::kFolder};
}

// Makes `path` a node of `kind`; false when this machine does not allow it
// (a device node needs root: the caller skips). The device is the "zero"
// device's numbers, so a wrong writer would show by replacing the node.
inline bool MakeHostile(const std::string& path, HostileKind kind) {
  switch (kind) {
    case HostileKind::kFifo:
      return mkfifo(path.c_str(), 0600) == 0;
    case HostileKind::kCharDevice:
      return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    case HostileKind::kFolder:
      return mkdir(path.c_str(), 0700) == 0;
    case HostileKind::kSocket: {
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      if (path.size() >= sizeof addr.sun_path) return false;
      std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
      const int s = socket(AF_UNIX, SOCK_STREAM, 0);
      const bool ok = s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      if (s >= 0) close(s);
      return ok;
    }
  }
  return false;
}

// The kind of node at `path` is still what MakeHostile made.
inline bool StillHostile(const std::string& path, HostileKind kind) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  switch (kind) {
    case HostileKind::kFifo:
      return S_ISFIFO(st.st_mode);
    case HostileKind::kCharDevice:
      return S_ISCHR(st.st_mode);
    case HostileKind::kSocket:
      return S_ISSOCK(st.st_mode);
    case HostileKind::kFolder:
      return S_ISDIR(st.st_mode);
  }
  return false;
}

// Runs `work` on a thread and waits up to `deadline`. When it is still
// running then, `fifo` (if given) is opened for reading and writing, so that
// a reader or a writer blocked on it comes back (kept open until the work
// ends, so a late write finds a reader), and false is returned: the work hung.
inline bool FinishesWithin(const std::function<void()>& work, std::chrono::seconds deadline,
                           const std::string& fifo = "") {
  std::future<void> done = std::async(std::launch::async, work);
  if (done.wait_for(deadline) == std::future_status::ready) return true;
  const int both = fifo.empty() ? -1 : open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  done.wait_for(deadline);
  if (both >= 0) close(both);
  return false;
}

}  // namespace vr::test
