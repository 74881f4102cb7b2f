/*
 * Finds the name and picture shown for the running desktop user: SystemUserSource copies the real
 * user's passwd entry, and ReadLocalUser turns any such source into a LocalUser, touching only the
 * file system.
 */
#include "net/LocalUser.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/Utf8.h"
#include "platform/Paths.h"

namespace vr {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // For "  Ann Lee  ", first is 2 and the last kept index is 8, giving "Ann Lee"; an all-blank
  // text gives an empty string.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

LocalUserSource SystemUserSource() {
  LocalUserSource source;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may report no limit (-1), and 16384 bytes are used then. If the lookup fails for any
  // reason, login, gecos and home stay empty.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    source.login = found->pw_name ? found->pw_name : "";
    source.gecos = found->pw_gecos ? found->pw_gecos : "";
    source.home = found->pw_dir ? found->pw_dir : "";
  }
  return source;
}

LocalUser ReadLocalUser(const LocalUserSource& source) {
  LocalUser user;
  // The account database may hold anything; the portrait shows valid UTF-8.
  user.name = SanitizeUtf8(Trim(source.gecos.substr(0, source.gecos.find(','))));
  if (user.name.empty()) user.name = SanitizeUtf8(source.login);
  // A login with a slash would leave the icons folder.
  const bool plainLogin = !source.login.empty() && source.login.find('/') == std::string::npos &&
                          source.login != "." && source.login != "..";
  const std::string icon =
      plainLogin ? JoinPath(source.accountsServiceIcons, source.login) : std::string();
  const std::string face = source.home.empty() ? std::string() : JoinPath(source.home, ".face");
  if (IsRegularFile(icon)) {
    user.avatarPath = icon;
  } else if (IsRegularFile(face)) {
    user.avatarPath = face;
  }
  return user;
}

}  // namespace vr
