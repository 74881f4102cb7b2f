/*
 * Reads, writes and checks the vault's lock row. ParseLockRow and FormatLockRow convert between
 * the stored lockpass text and LockRow. WrapKeyWithCode and UnwrapKey seal the vault key under a
 * key derived by Argon2id from the code, while HashCodeForSecretService keeps only a verifiable
 * hash when the key lives in the Secret Service. LockCodeMatches picks the check for each kind
 * after EffectiveCode turns an empty entry into the default code.
 */
#include "records/VaultLock.h"

#include <sodium.h>

#include <vector>

#include "records/StoredTextCodec.h"
#include "records/VaultCipher.h"

namespace vr {
namespace {

constexpr std::string_view kCodeKind = "code";
constexpr std::string_view kRingKind = "ring";
constexpr size_t kSaltBytes = crypto_pwhash_SALTBYTES;
// A damaged or hostile file must not make one guess take hours or the
// machine's memory.
constexpr unsigned long long kMostPasses = 64;
constexpr unsigned long long kMostMemory = 4ull << 30;

// The wrapped key is bound to the lock's own parameters.
std::string WrapContext(const LockRow& row) {
  // Changing the stored passes, memory or salt changes this context, so the wrapped key then fails
  // to open even under the right code; passes 3 and memory 268435456 give
  // LockRecord.lockpass/3/268435456/ and then the salt's Base64.
  return "LockRecord.lockpass/" + std::to_string(row.cost.passes) + "/" +
         std::to_string(row.cost.memoryBytes) + "/" + vault_cipher::ToBase64(row.salt);
}

std::optional<VaultKey> DeriveKey(std::string_view code, const std::string& salt, KdfCost cost) {
  // crypto_pwhash reads exactly kSaltBytes of salt, so any other length is refused first.
  if (!CryptoReady() || salt.size() != kSaltBytes) return std::nullopt;
  return VaultKey::Filled([&](unsigned char* out) {
    return crypto_pwhash(out, VaultKey::kBytes, code.data(), code.size(),
                         reinterpret_cast<const unsigned char*>(salt.data()), cost.passes,
                         cost.memoryBytes, crypto_pwhash_ALG_ARGON2ID13) == 0;
  });
}

// Splits at the first `count` colons; the last piece keeps any further ones.
std::vector<std::string_view> SplitFields(std::string_view text, size_t count) {
  std::vector<std::string_view> pieces;
  // With count 1, "a:b:c" gives "a" and "b:c"; with count 5 it gives three pieces, because running
  // out of colons ends the loop early.
  while (pieces.size() < count) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) break;
    pieces.push_back(text.substr(0, colon));
    text.remove_prefix(colon + 1);
  }
  pieces.push_back(text);
  return pieces;
}

bool ReadNumber(std::string_view text, unsigned long long& out) {
  // Nineteen digits keep the value below 10^19, under the 64-bit unsigned limit, so the sum cannot
  // overflow.
  if (text.empty() || text.size() > 19) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

// A lock row of a later format or damaged: no code opens it, and it is
// never overwritten by the old rules.
LockRow Unreadable() {
  // Leaving cost.passes at 0 makes UnwrapKey refuse every code for this row.
  LockRow row;
  row.kind = LockRow::Kind::kCode;
  row.defaultCode = false;
  return row;
}

}  // namespace

KdfCost CheapestKdfCost() {
  return KdfCost{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

LockRow ParseLockRow(const std::optional<std::string>& stored) {
  LockRow row;
  if (!stored) return row;
  if (!vault_cipher::IsSealed(*stored)) {
    row.legacyCode = StoredTextCodec::Decode(*stored);
    if (!row.legacyCode.empty()) {
      row.kind = LockRow::Kind::kLegacy;
      row.defaultCode = row.legacyCode == kDefaultLockCode;
    }
    return row;
  }
  const std::string_view body = std::string_view(*stored).substr(vault_cipher::kTag.size());
  const std::vector<std::string_view> f = SplitFields(body, 5);
  // Every tagged row needs a kind and the d/c flag.
  if (f.size() < 2 || (f[1] != "d" && f[1] != "c")) return Unreadable();
  row.defaultCode = f[1] == "d";
  // Six pieces means the body had at least five colons; a colon inside the last piece makes its
  // Base64 fail and the row unreadable.
  if (f[0] == kCodeKind && f.size() == 6) {
    unsigned long long memory = 0;
    std::optional<std::string> salt = vault_cipher::FromBase64(f[4]);
    std::optional<std::string> wrapped = vault_cipher::FromBase64(f[5]);
    // The cost must lie between libsodium's minimums and the caps above, so a parsed row cannot
    // demand an unbounded derivation.
    if (!ReadNumber(f[2], row.cost.passes) || !ReadNumber(f[3], memory) || !salt || !wrapped ||
        salt->size() != kSaltBytes || row.cost.passes < crypto_pwhash_OPSLIMIT_MIN ||
        row.cost.passes > kMostPasses || memory < crypto_pwhash_MEMLIMIT_MIN ||
        memory > kMostMemory)
      return Unreadable();
    row.kind = LockRow::Kind::kCode;
    row.cost.memoryBytes = static_cast<size_t>(memory);
    row.salt = std::move(*salt);
    row.wrappedKey = std::move(*wrapped);
    return row;
  }
  // Four or more pieces mean at least three colons, so the split below always yields g[2] and
  // g[3].
  if (f[0] == kRingKind && f.size() >= 4) {
    // The hash holds no colon; its own "$" fields follow the vault id.
    const std::vector<std::string_view> g = SplitFields(body, 3);
    row.kind = LockRow::Kind::kSecretService;
    row.vaultId = g[2];
    row.codeHash = g[3];
    return row;
  }
  return Unreadable();
}

std::string FormatLockRow(const LockRow& row) {
  const std::string which = row.defaultCode ? "d" : "c";
  switch (row.kind) {
    case LockRow::Kind::kCode:
      // The inverse of the kCode branch of ParseLockRow: the raw salt and wrapped key become
      // Base64 here.
      return std::string(vault_cipher::kTag) + std::string(kCodeKind) + ":" + which + ":" +
             std::to_string(row.cost.passes) + ":" + std::to_string(row.cost.memoryBytes) + ":" +
             vault_cipher::ToBase64(row.salt) + ":" + vault_cipher::ToBase64(row.wrappedKey);
    case LockRow::Kind::kSecretService:
      return std::string(vault_cipher::kTag) + std::string(kRingKind) + ":" + which + ":" +
             row.vaultId + ":" + row.codeHash;
    case LockRow::Kind::kLegacy:
      return StoredTextCodec::Encode(row.legacyCode);
    case LockRow::Kind::kNone:
      break;
  }
  return {};
}

std::string_view EffectiveCode(const LockRow& row, std::string_view code) {
  return code.empty() && row.defaultCode ? kDefaultLockCode : code;
}

bool LockCodeMatches(const LockRow& row, std::string_view typed) {
  const std::string_view code = EffectiveCode(row, typed);
  switch (row.kind) {
    case LockRow::Kind::kNone:
      return code == kDefaultLockCode || code.empty();
    case LockRow::Kind::kLegacy:
      return code == row.legacyCode;
    case LockRow::Kind::kCode:
      return UnwrapKey(row, code).has_value();
    case LockRow::Kind::kSecretService: {
      if (!CryptoReady()) return false;
      const std::string hash = row.codeHash;  // NUL-terminated for libsodium
      return crypto_pwhash_str_verify(hash.c_str(), code.data(), code.size()) == 0;
    }
  }
  return false;
}

std::optional<LockRow> WrapKeyWithCode(const VaultKey& key, std::string_view code, KdfCost cost) {
  if (!CryptoReady()) return std::nullopt;
  LockRow row;
  row.kind = LockRow::Kind::kCode;
  row.defaultCode = code == kDefaultLockCode;
  row.cost = cost;
  // A fresh random salt each time, so wrapping again under the same code derives a different key.
  row.salt.assign(kSaltBytes, '\0');
  randombytes_buf(row.salt.data(), row.salt.size());
  std::optional<VaultKey> wrapping = DeriveKey(code, row.salt, cost);
  if (!wrapping) return std::nullopt;
  const std::string sealed = vault_cipher::Seal(
      *wrapping, WrapContext(row),
      std::string_view(reinterpret_cast<const char*>(key.Data()), VaultKey::kBytes));
  // Only the raw nonce, ciphertext and tag are kept, without the tag text or Base64: 24 + 32 + 16
  // = 72 bytes for a key.
  std::optional<std::string> raw =
      vault_cipher::FromBase64(std::string_view(sealed).substr(vault_cipher::kTag.size()));
  if (sealed.empty() || !raw) return std::nullopt;
  row.wrappedKey = std::move(*raw);
  return row;
}

std::optional<VaultKey> UnwrapKey(const LockRow& row, std::string_view code) {
  if (row.kind != LockRow::Kind::kCode || row.cost.passes == 0) return std::nullopt;
  std::optional<VaultKey> wrapping = DeriveKey(code, row.salt, row.cost);
  if (!wrapping) return std::nullopt;
  std::optional<std::string> bytes =
      vault_cipher::Open(*wrapping, WrapContext(row),
                         std::string(vault_cipher::kTag) + vault_cipher::ToBase64(row.wrappedKey));
  if (!bytes) return std::nullopt;
  std::optional<VaultKey> key = VaultKey::FromBytes(
      std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()));
  // The plain key bytes are wiped once copied into secure memory.
  WipeSecret(*bytes);
  return key;
}

std::optional<LockRow> HashCodeForSecretService(const std::string& vaultId, std::string_view code,
                                                KdfCost cost) {
  if (!CryptoReady()) return std::nullopt;
  // crypto_pwhash_str writes a NUL-terminated text that carries its own salt and cost, so
  // verifying needs neither stored apart.
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, code.data(), code.size(), cost.passes, cost.memoryBytes) != 0)
    return std::nullopt;
  LockRow row;
  row.kind = LockRow::Kind::kSecretService;
  row.defaultCode = code == kDefaultLockCode;
  row.vaultId = vaultId;
  row.codeHash = hash;
  return row;
}

}  // namespace vr
