#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "records/VaultKey.h"

namespace vr {

// How the vault's fields are kept in the records file: "vr1:" followed by the
// standard Base64 of a fresh 24-byte nonce and the XChaCha20-Poly1305
// ciphertext with its tag. The tag names the format, so a later one can sit
// beside it. The place a value belongs to (its row and column) is
// authenticated with it, so a value copied into another row or column does
// not open there.
namespace vault_cipher {

inline constexpr std::string_view kTag = "vr1:";

// True when `stored` carries the tag (everything else is the old Base64 codec).
bool IsSealed(std::string_view stored);

// The sealed text of `plain` for the place `context`; empty only when the
// cipher could not start.
std::string Seal(const VaultKey& key, std::string_view context, std::string_view plain);

// The plain text, or nullopt when `stored` is not sealed, is damaged, belongs
// to another place or was sealed under another key.
std::optional<std::string> Open(const VaultKey& key, std::string_view context,
                                std::string_view stored);

// The place of a PassRecord field: its column and the row's guid.
std::string FieldContext(std::string_view column, std::string_view guid);

// Standard Base64 (RFC 4648, padded) and back; nullopt for a malformed text.
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace vault_cipher
}  // namespace vr
