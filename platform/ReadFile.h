#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace vr {

// The whole content of a regular file; nullopt when it is missing,
// unreadable, not a regular file or larger than `maxBytes`, so that a stray
// huge file is never pulled into memory. A file that grows past the limit
// while being read is refused too.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes);

}  // namespace vr
