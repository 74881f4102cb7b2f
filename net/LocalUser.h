#pragma once
#include <string>

namespace vr {

// The desktop user the portrait shows when no account service is in use:
// the account's full name and its picture.
struct LocalUser {
  std::string name;        // full name, else the login name
  std::string avatarPath;  // empty without a picture
};

// Where the facts come from: the account entry and the folders pictures are
// kept in.
struct LocalUserSource {
  std::string login;
  std::string gecos;  // "Full Name,room,phone,..."
  std::string home;
  std::string accountsServiceIcons = "/var/lib/AccountsService/icons";
};

// The running user's entry (getpwuid of the real user id).
LocalUserSource SystemUserSource();

// Full name: the first comma-separated field of `gecos`, when not blank.
// Picture: AccountsService's icon for the login, else ~/.face; only regular
// files count.
LocalUser ReadLocalUser(const LocalUserSource& source);

}  // namespace vr
