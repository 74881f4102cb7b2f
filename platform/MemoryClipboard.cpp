/*
 * Holds clipboard text in process memory; the two setters differ only in the secret flag.
 */
#include "platform/MemoryClipboard.h"

namespace vr {

bool MemoryClipboard::SetText(const std::string& utf8) {
  text_ = utf8;
  secret_ = false;
  return true;
}

bool MemoryClipboard::SetSecretText(const std::string& utf8) {
  text_ = utf8;
  secret_ = true;
  return true;
}

}  // namespace vr
