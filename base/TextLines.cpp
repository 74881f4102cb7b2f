/*
 * Scans line by line, breaking at each "\r" or "\n", and returns the first non-blank line.
 */
#include "base/TextLines.h"

namespace vr {

std::string_view FirstLine(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (line.find_first_not_of(" \t") != std::string_view::npos) return line;
    if (end == std::string_view::npos) break;
    // With "\r\n" this leaves an empty line between the two, which the blank test skips.
    text.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace vr
