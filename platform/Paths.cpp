/*
 * Works out the per-user and program paths, creates folders and files that only the owner can
 * reach, and joins or splits path text. DataFolder builds on HomeFolder, ProgramFolder on
 * ProgramPath and FolderOf, and MakePrivateFolder on MakeFolders. MakePrivateFolder then tightens
 * the folder and each entry directly inside it. No state is shared between calls.
 */
#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/UniqueFd.h"

namespace vr {
namespace {

// An unset variable and an empty one both give an empty string, so callers treat them alike.
std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Drops the group and other bits of the entry, never following a link.
void DropOthersAccess(int folderFd, const char* name) {
  struct stat st {};
  // The entry itself is examined, so a symbolic link reports as a link and is skipped below.
  if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return;
  // Nothing changes when no group or other bit is set; otherwise the 07700 mask keeps the owner
  // and special bits, so 0644 becomes 0600 and 02775 becomes 02700.
  if ((st.st_mode & 077) == 0) return;
  (void)fchmodat(folderFd, name, st.st_mode & 07700, 0);
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  // For example, ("a", "b") and ("a/", "b") both give "a/b".
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty() && home[0] == '/') return home;
  // Without HOME (a service, "env -i"), the account's own home: a shared
  // folder such as /tmp would let another local user make the data folder
  // first and read the records.
  std::vector<char> buf(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A record that does not fit the 16384-byte buffer makes getpwuid_r fail, which gives an empty
  // result just like a missing entry.
  if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::string DataFolder() {
  std::string base = EnvOrEmpty("XDG_DATA_HOME");
  if (base.empty() || base[0] != '/') {  // relative values are to be ignored
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    // For example, HOME=/home/u gives /home/u/.local/share/VeskoRiLi.
    base = JoinPath(home, ".local/share");
  }
  return JoinPath(base, "VeskoRiLi");
}

std::string FolderOf(const std::string& path) {
  // "/a/b" gives "/a", "/x" gives "/", "x" gives ".", and "a/" gives "a".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string ProgramPath() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the returned length bounds the string; a failure (-1)
  // gives an empty path.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// An unknown program path gives FolderOf("") = ".".
std::string ProgramFolder() { return FolderOf(ProgramPath()); }

bool SyncFolder(const std::string& folder) {
  const UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd && fsync(fd.get()) == 0;
}

bool EnterProgramFolder() { return chdir(ProgramFolder().c_str()) == 0; }

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    // For "/a/b", the prefixes "/a" and "/a/b" are created in order; pos starts at 1, so the root
    // alone is never made.
    if (pos == path.size() || path[pos] == '/') {
      std::string part = path.substr(0, pos);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  // EEXIST also covers a file in the way, so the final check confirms a folder.
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakePrivateFolder(const std::string& path) {
  if (!MakeFolders(path)) return false;
  const UniqueFd folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return true;  // it exists; what cannot be listed cannot be tightened
  struct stat st {};
  if (fstat(folder.get(), &st) == 0 && (st.st_mode & 077) != 0)
    (void)fchmod(folder.get(), st.st_mode & 07700);
  // fdopendir owns the descriptor it gets, so a duplicate keeps `folder` open for
  // DropOthersAccess, and closedir closes only the duplicate.
  const int listingFd = dup(folder.get());
  DIR* listing = listingFd >= 0 ? fdopendir(listingFd) : nullptr;
  if (!listing) {
    if (listingFd >= 0) close(listingFd);
    return true;
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") DropOthersAccess(folder.get(), entry->d_name);
  }
  closedir(listing);
  return true;
}

bool CreatePrivateFile(const std::string& path) {
  const UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  struct stat st {};
  // An existing entry is accepted only if lstat shows a regular file, not a link; its mode is left
  // as it was.
  return (fd || errno == EEXIST) && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace vr
