#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/EventLoop.h"
#include "platform/Paths.h"

namespace vr {
namespace {

constexpr std::string_view kShow = "show";
constexpr std::string_view kRecords = "records";
constexpr std::string_view kSync = "sync";

// The lock lives beside the records it guards: two starts that would share
// the records always meet at one lock, whatever else their environments say
// (one with XDG_RUNTIME_DIR and one without used to run side by side).
std::string DefaultFolder() {
  std::string data = DataFolder();
  (void)MakePrivateFolder(
      data);  // a folder that cannot be made fails the lock's open, which is handled
  return data;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

SingleInstance::SingleInstance(std::string folder) {
  if (folder.empty()) folder = DefaultFolder();
  lockPath_ = JoinPath(folder, "veskorili.lock");
  socketPath_ = JoinPath(folder, "veskorili.sock");
}

SingleInstance::~SingleInstance() {
  // The socket file goes before the lock: once the lock is free a new
  // instance may bind its own socket at the same path, which must survive.
  if (listenFd_) {
    listenFd_.reset();
    unlink(socketPath_.c_str());
  }
  lockFd_.reset();  // releases the lock; the file stays, harmlessly
}

bool SingleInstance::Acquire() {
  UniqueFd fd(open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  // A lock file made by another privilege level may be readable only; a
  // shared descriptor still takes part in flock.
  if (!fd && errno == EACCES) fd.reset(open(lockPath_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return errno != EACCES;  // access denied: somebody else runs
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  lockFd_ = std::move(fd);

  // Holding the lock proves any socket file left here is stale.
  unlink(socketPath_.c_str());
  sockaddr_un addr;
  if (!FillAddress(socketPath_, addr)) return true;
  UniqueFd s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!s) return true;
  if (bind(s.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(s.get(), 8) != 0) {
    return true;  // still the only instance, just not reachable by a second start
  }
  listenFd_ = std::move(s);
  return true;
}

bool SingleInstance::SendShow() const { return Send(kShow); }

bool SingleInstance::SendRecordsChanged() const { return Send(kRecords); }

bool SingleInstance::SendSync() const { return Send(kSync); }

bool SingleInstance::Send(std::string_view message) const {
  sockaddr_un addr;
  if (!FillAddress(socketPath_, addr)) return false;
  UniqueFd s(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!s) return false;
  return connect(s.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
         send(s.get(), message.data(), message.size(), MSG_NOSIGNAL) ==
             static_cast<ssize_t>(message.size());
}

void SingleInstance::ListenForShow(EventLoop& loop, std::function<void()> onShow) {
  if (!listenFd_) return;
  loop_ = &loop;
  onShow_ = std::move(onShow);
  loop.WatchReadable(listenFd_.get(), [this] { AcceptOne(); });
}

void SingleInstance::StopListening() {
  if (loop_ && listenFd_) loop_->UnwatchReadable(listenFd_.get());
  loop_ = nullptr;
}

void SingleInstance::AcceptOne() {
  UniqueFd c(accept4(listenFd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!c) return;
  // The peer writes its few bytes right after connecting; a short wait keeps
  // a stuck or hostile peer from holding up the UI thread.
  timeval tv{0, 200000};
  setsockopt(c.get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  char buf[16];
  ssize_t n = recv(c.get(), buf, sizeof buf, 0);
  c.reset();
  const std::string_view got(buf, n > 0 ? static_cast<size_t>(n) : 0);
  if (got == kShow && onShow_) onShow_();
  if (got == kRecords && onRecords_) onRecords_();
  if (got == kSync && onSync_) onSync_();
}

}  // namespace vr
