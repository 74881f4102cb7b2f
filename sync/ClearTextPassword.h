#pragma once
#include <string>

namespace vr {

// What the settings and `--sync` say when the password would travel unencrypted.
inline constexpr char kClearTextPasswordWarning[] = "此地址未加密（http），密码将以明文发送";

// True when syncing with `url` as `user` sends the password (HTTP Basic
// authentication) readable by anyone on the way: a plain http address, or
// one without a scheme (which the HTTP client takes as http), of a host that
// is not this machine (localhost, 127.0.0.0/8, ::1). Without a user no
// password is sent.
bool SendsPasswordInClear(const std::string& url, const std::string& user);

}  // namespace vr
