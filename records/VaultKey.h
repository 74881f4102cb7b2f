#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vr {

// The random key that encrypts the vault's account names and passwords. It
// lives in memory that is locked against swapping, fenced by guard pages and
// wiped when the key goes; it never leaves the process except wrapped or
// handed to the desktop's Secret Service.
class VaultKey {
 public:
  static constexpr size_t kBytes = 32;

  // A fresh random key; nullopt only when no secure memory could be had.
  static std::optional<VaultKey> Random();
  // A key from its bytes (wrong length: nullopt).
  static std::optional<VaultKey> FromBytes(std::span<const unsigned char> bytes);
  // A key written by `fill` straight into the secure memory (a key
  // derivation); nullopt when `fill` fails.
  template <class Fill>
  static std::optional<VaultKey> Filled(Fill&& fill) {
    VaultKey key;
    if (!key.bytes_ || !fill(key.bytes_)) return std::nullopt;
    return key;
  }

  VaultKey(VaultKey&& other) noexcept;
  VaultKey& operator=(VaultKey&& other) noexcept;
  VaultKey(const VaultKey&) = delete;
  VaultKey& operator=(const VaultKey&) = delete;
  ~VaultKey();

  const unsigned char* Data() const { return bytes_; }

 private:
  VaultKey();
  unsigned char* bytes_ = nullptr;
};

// Overwrites a secret's bytes (in a way the compiler cannot drop) and empties it.
void WipeSecret(std::string& secret);

// Makes libsodium ready; false when it cannot start (no randomness).
bool CryptoReady();

}  // namespace vr
