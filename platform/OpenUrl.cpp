#include "platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace vr {
namespace {

bool IsWebAddress(const std::string& url) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::string s(scheme);
    if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) return true;
  }
  return false;
}

}  // namespace

bool OpenUrl(const std::string& url) {
  if (!IsWebAddress(url) || url.find('\n') != std::string::npos) return false;
  // The shell only puts xdg-open in the background and returns at once, so it
  // is reaped here and the browser never becomes our zombie. The address is
  // an argument ("$1"), never part of the command text.
  const char* argv[] = {
      "sh",
      "-c",
      "command -v xdg-open >/dev/null || exit 1; xdg-open \"$1\" >/dev/null 2>&1 &",
      "sh",
      url.c_str(),
      nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
      0) {
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vr
