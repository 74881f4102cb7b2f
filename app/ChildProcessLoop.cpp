#include "app/ChildProcessLoop.h"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/UniqueFd.h"
#include "ui/host/UIWindowImp.h"

namespace vr {

std::optional<ChildResult> RunChildInNestedLoop(UIWindowImp& owner,
                                                const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  GPid pid = 0;
  int outFd = -1;
  // The child is reaped here (DO_NOT_REAP_CHILD): GLib's own reaping needs a
  // GLib main loop, which this thread does not run.
  // The result says all we act on, so GLib keeps its error message.
  const gboolean started = g_spawn_async_with_pipes(
      nullptr, args.data(), nullptr,
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                               G_SPAWN_STDERR_TO_DEV_NULL | G_SPAWN_CLOEXEC_PIPES),
      nullptr, nullptr, &pid, nullptr, &outFd, nullptr, nullptr);
  if (!started) return std::nullopt;
  UniqueFd out(outFd);
  fcntl(out.get(), F_SETFL, fcntl(out.get(), F_GETFL) | O_NONBLOCK);

  ChildResult result;
  bool running = true;
  WindowLoop& loop = owner.System().Loop();
  loop.WatchReadable(out.get(), [&] {
    char buffer[4096];
    while (true) {
      const ssize_t n = read(out.get(), buffer, sizeof buffer);
      if (n > 0) {
        result.output.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
      running = false;  // end of output: the child has exited (or closed it)
      return;
    }
  });
  std::weak_ptr<int> ownerAlive = owner.AliveToken();
  const bool ownerTookInput = owner.InputEnabled();
  owner.EnableInput(false);
  loop.RunWhile(running);
  loop.UnwatchReadable(out.get());
  out.reset();  // a child still writing gets EPIPE instead of blocking the wait below
  if (running) kill(pid, SIGTERM);  // the loop was told to quit first
  if (!ownerAlive.expired()) owner.EnableInput(ownerTookInput);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  g_spawn_close_pid(pid);
  result.exitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                      : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                            : -1;
  return result;
}

}  // namespace vr
