#pragma once
#include <string>

namespace vr {

// Opens an http(s) address in the user's browser through xdg-open, without
// waiting for the browser. False when the address is not http(s) or xdg-open
// could not be started. Other schemes are refused: addresses come from
// configuration files, and "file:" or "javascript:" must never be run.
[[nodiscard]] bool OpenUrl(const std::string& url);

}  // namespace vr
