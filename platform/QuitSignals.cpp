/*
 * Turns SIGINT and SIGTERM into a Quit of the event loop by blocking them and watching a signalfd;
 * the destructor stops watching and restores the old mask.
 */
#include "platform/QuitSignals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace vr {

QuitSignals::QuitSignals(EventLoop& loop) : loop_(loop) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Blocked signals are delivered through the descriptor instead of an
  // asynchronous handler.
  if (pthread_sigmask(SIG_BLOCK, &set, &oldMask_) != 0) return;
  masked_ = true;
  fd_.reset(signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
  if (!fd_) return;
  loop_.WatchReadable(fd_.get(), [this] {
    signalfd_siginfo info;
    // The non-blocking descriptor is drained of every pending signal, so several signals cause one
    // Quit.
    while (read(fd_.get(), &info, sizeof info) == sizeof info) {
    }
    loop_.Quit();
  });
}

QuitSignals::~QuitSignals() {
  if (fd_) {
    loop_.UnwatchReadable(fd_.get());
    fd_.reset();
  }
  if (masked_) pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

}  // namespace vr
