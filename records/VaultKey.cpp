/*
 * Gives VaultKey its buffer from sodium_malloc, freed by sodium_free, with moves passing ownership
 * and leaving the source null.
 */
#include "records/VaultKey.h"

#include <sodium.h>

#include <algorithm>

namespace vr {

bool CryptoReady() {
  // Initialised once; sodium_init returns 0, or 1 when already done, and -1 on failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

void WipeSecret(std::string& secret) {
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

VaultKey::VaultKey() {
  // Stays null when libsodium is not ready or the allocation fails; Random, FromBytes and Filled
  // check for that.
  if (CryptoReady()) bytes_ = static_cast<unsigned char*>(sodium_malloc(kBytes));
}

VaultKey::~VaultKey() {
  if (bytes_) sodium_free(bytes_);  // wipes before it lets go
}

VaultKey::VaultKey(VaultKey&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = nullptr; }

VaultKey& VaultKey::operator=(VaultKey&& other) noexcept {
  if (this != &other) {
    if (bytes_) sodium_free(bytes_);
    bytes_ = other.bytes_;
    other.bytes_ = nullptr;
  }
  return *this;
}

std::optional<VaultKey> VaultKey::Random() {
  VaultKey key;
  if (!key.bytes_) return std::nullopt;
  randombytes_buf(key.bytes_, kBytes);
  return key;
}

std::optional<VaultKey> VaultKey::FromBytes(std::span<const unsigned char> bytes) {
  if (bytes.size() != kBytes) return std::nullopt;
  VaultKey key;
  if (!key.bytes_) return std::nullopt;
  std::copy(bytes.begin(), bytes.end(), key.bytes_);
  return key;
}

}  // namespace vr
