#pragma once
#include <optional>
#include <string>

namespace vr {

// Where the CalDAV password comes from, never cfg.ini: a password command
// (as vdirsyncer and khal users keep theirs: "pass show dav"), else the
// desktop's Secret Service (GNOME Keyring, KWallet, KeePassXC). With
// neither, the program asks at each start and keeps it in memory only.

// The cfg.ini keys of the sync (the password is never one of them).
struct CalDavSettings {
  std::string url;          // `caldavurl`: the server or the collection
  std::string user;         // `caldavuser`
  std::string passCommand;  // `caldavpasscmd`, optional
  std::string calendar;     // `caldavcalendar`: the calendar picked, optional
  bool Configured() const { return !url.empty(); }
};

// The password for `settings`: the command's when one is set, else the
// Secret Service's. Nothing, with the reason in plain words, when neither has one.
std::optional<std::string> FindCalDavPassword(const CalDavSettings& settings, std::string& why);

// Seconds a password command may take (a pass or gpg prompt needs a while).
inline constexpr int kPasswordCommandSeconds = 60;

// The first line of what `command` (run by /bin/sh) writes to its output,
// when it exits 0 within `seconds`; else nothing, with `why` set.
std::optional<std::string> RunPasswordCommand(const std::string& command, int seconds,
                                              std::string* why = nullptr);

// The Secret Service's item for this server and user. Nothing when no
// unlocked service answers or it holds none; nothing here asks the user.
std::optional<std::string> LookupCalDavPassword(const std::string& url, const std::string& user);
// Stores (replaces) the password; false when no unlocked service answered.
[[nodiscard]] bool StoreCalDavPassword(const std::string& url, const std::string& user,
                                       const std::string& password);
// True when a Secret Service answers on the session bus at all.
bool SecretServiceAvailable();

}  // namespace vr
