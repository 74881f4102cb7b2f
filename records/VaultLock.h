#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "records/VaultKey.h"

namespace vr {

// The code of a vault nobody has given a code yet.
inline constexpr std::string_view kDefaultLockCode = "480915";

// What one guess at the vault code costs: Argon2id (libsodium crypto_pwhash)
// passes and memory. Stored with each lock, so it can grow later.
struct KdfCost {
  unsigned long long passes = 0;
  size_t memoryBytes = 0;
};

// libsodium's "moderate" preset: 3 passes over 256 MiB. One guess costs
// 0.6 to 0.7 s of CPU time on the 2-core build machine
// (bench/records_vault_bench), so 10^6 codes take about a week of one core.
inline constexpr KdfCost kVaultKdfCost{3, size_t{256} << 20};
// The cheapest cost Argon2id allows: for tests only.
KdfCost CheapestKdfCost();

// The vault's lock as the LockRecord row of user "admin" keeps it in its
// `lockpass` column. Three kinds since the old codec:
//   "vr1:code:<d|c>:<passes>:<bytes>:<salt>:<wrapped key>"  the vault key, encrypted
//       with a key derived by Argon2id from the code (no Secret Service);
//   "vr1:ring:<d|c>:<vault id>:<Argon2id hash of the code>"  the vault key is in
//       the desktop's Secret Service under the vault id;
//   anything else: the code in the old Base64 codec, the vault not yet encrypted.
// <d|c> tells whether the code is still the default one (for the keypad's hint).
struct LockRow {
  enum class Kind { kNone, kLegacy, kCode, kSecretService };
  Kind kind = Kind::kNone;
  bool defaultCode = true;
  std::string legacyCode;  // kLegacy: the code, decoded
  KdfCost cost;            // kCode
  std::string salt;        // kCode: raw bytes
  std::string wrappedKey;  // kCode: nonce and ciphertext, raw bytes
  std::string vaultId;     // kSecretService
  std::string codeHash;    // kSecretService: crypto_pwhash_str text
};

// The lock of a stored `lockpass` (nullopt: no "admin" row). An old-codec
// row holding no code reads as no lock (kNone): the default code opens it.
LockRow ParseLockRow(const std::optional<std::string>& stored);
std::string FormatLockRow(const LockRow& row);

// True when `code` opens `row`: the old rules for kNone/kLegacy (no code set:
// "480915" or empty), else the slow derivation.
bool LockCodeMatches(const LockRow& row, std::string_view code);

// The code `typed` stands for: while the code is the default one, an empty
// text stands for it (the code-change dialog takes an empty old code then).
std::string_view EffectiveCode(const LockRow& row, std::string_view typed);

// A lock of `key` under `code` with a fresh salt; nullopt when the
// derivation failed (out of memory).
std::optional<LockRow> WrapKeyWithCode(const VaultKey& key, std::string_view code, KdfCost cost);
// The key of a kCode lock, or nullopt for a wrong code.
std::optional<VaultKey> UnwrapKey(const LockRow& row, std::string_view code);
// A lock whose key sits in the Secret Service under `vaultId`, checked by
// a slow hash of `code`.
std::optional<LockRow> HashCodeForSecretService(const std::string& vaultId, std::string_view code,
                                                KdfCost cost);

}  // namespace vr
