#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace vr {

class EventLoop;

// One widget process per user session. The first process holds an flock on a
// lock file for its whole life and listens on a Unix socket beside it; a later
// start finds the lock taken, sends "show" on the socket and ends. The kernel
// drops the lock when a process dies, so a crash never blocks the next start.
class SingleInstance {
 public:
  // `folder` holds the lock and the socket; empty means the data folder,
  // where the records are, so every start on the same records meets one lock.
  explicit SingleInstance(std::string folder = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process is now the running instance.
  [[nodiscard]] bool Acquire();

  // For a process that lost Acquire(): asks the running instance to show
  // itself. False when it could not be reached (another user's instance, or a
  // process still starting); the caller ends quietly either way.
  [[nodiscard]] bool SendShow() const;
  // For another process that changed the records file (the command line's
  // import): asks the running instance to read the records it added. False
  // when no instance could be reached, which then needs no telling.
  [[nodiscard]] bool SendRecordsChanged() const;
  // For `veskorili --sync`: asks the running instance to sync now. False
  // when no instance could be reached (the command then syncs itself).
  [[nodiscard]] bool SendSync() const;

  // For the running instance: calls `onShow` on the loop's thread for every
  // "show" received.
  void ListenForShow(EventLoop& loop, std::function<void()> onShow);
  // Calls `onRecords` on the loop's thread for every "records" received
  // (needs ListenForShow to listen at all).
  void SetOnRecordsChanged(std::function<void()> onRecords) { onRecords_ = std::move(onRecords); }
  // Calls `onSync` on the loop's thread for every "sync" received.
  void SetOnSync(std::function<void()> onSync) { onSync_ = std::move(onSync); }
  // Leaves the loop before it goes away; the socket stays bound until destruction.
  void StopListening();

  const std::string& LockPath() const { return lockPath_; }
  const std::string& SocketPath() const { return socketPath_; }

 private:
  void AcceptOne();
  [[nodiscard]] bool Send(std::string_view message) const;

  std::string lockPath_;
  std::string socketPath_;
  UniqueFd lockFd_;    // holds the flock while open
  UniqueFd listenFd_;  // the bound "show" socket
  EventLoop* loop_ = nullptr;
  std::function<void()> onShow_;
  std::function<void()> onRecords_;
  std::function<void()> onSync_;
};

}  // namespace vr
