#include "app/AutoRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/AtomicFile.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

namespace vr {
namespace {

constexpr const char* kGroup = "Desktop Entry";

std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;  // relative values are to be ignored
  const char* home = std::getenv("HOME");
  return JoinPath(home && home[0] ? home : "/tmp", ".config");
}

// One argument of an Exec line: always quoted, with the characters that stay
// special inside quotes escaped, then the backslashes doubled once more because
// the whole value is a desktop-entry string; "%" is doubled so it never reads
// as a field code.
std::string ExecArgument(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '%')
      out += "%%";
    else if (c == '\n' || c == '\r')
      out += ' ';
    else
      out += c;
  }
  return out;
}

// True when both paths name the same existing file (links followed).
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

AutoRun::AutoRun(std::string entryPath, std::string executable)
    : entryPath_(std::move(entryPath)), executable_(std::move(executable)) {}

AutoRun AutoRun::ForCurrentUser() {
  return AutoRun(JoinPath(JoinPath(ConfigFolder(), "autostart"), kEntryName),
                 LaunchPath(ProgramPath()));
}

std::string AutoRun::LaunchPath(const std::string& executable) {
  const std::string folder = FolderOf(executable);  // <prefix>/lib/veskorili
  if (folder.size() < 14 || folder.compare(folder.size() - 14, 14, "/lib/veskorili") != 0) {
    return executable;
  }
  const std::string name = executable.substr(folder.size() + 1);
  const std::string link = JoinPath(JoinPath(FolderOf(FolderOf(folder)), "bin"), name);
  return SameFile(link, executable) ? link : executable;
}

std::string AutoRun::EntryText(const std::string& executable) {
  return std::string("[") + kGroup + "]\n" +
         "Type=Application\n"
         "Name=VeskoRiLi\n"
         "Exec=" +
         ExecArgument(executable) +
         "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool AutoRun::IsOn() const {
  if (ReadIniString(entryPath_, kGroup, "Exec", "").empty()) return false;
  if (ReadIniString(entryPath_, kGroup, "Hidden", "false") == "true") return false;
  return ReadIniString(entryPath_, kGroup, "X-GNOME-Autostart-enabled", "true") != "false";
}

bool AutoRun::Set(bool on) const {
  if (!on) return unlink(entryPath_.c_str()) == 0 || errno == ENOENT;
  if (executable_.empty() || !MakeFolders(FolderOf(entryPath_))) return false;
  return WriteFileAtomically(entryPath_, EntryText(executable_), 0644);
}

}  // namespace vr
