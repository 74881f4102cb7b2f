/*
 * Seals and opens vault fields with libsodium's XChaCha20-Poly1305 and converts between bytes and
 * padded Base64. Seal lays out nonce, ciphertext and tag in one buffer, Base64-encodes it and
 * prefixes kTag. Open reverses each step and lets the tag check reject a wrong key, context or
 * damaged text. The context goes in as additional data, authenticated but not stored.
 */
#include "records/VaultCipher.h"

#include <sodium.h>

namespace vr::vault_cipher {
namespace {

constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

// substr clamps, so a text shorter than the tag compares unequal instead of throwing.
bool IsSealed(std::string_view stored) { return stored.substr(0, kTag.size()) == kTag; }

std::string FieldContext(std::string_view column, std::string_view guid) {
  return "PassRecord." + std::string(column) + "/" + std::string(guid);
}

std::string ToBase64(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), Bytes(bytes), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // ENCODED_LEN counts the NUL: 32 bytes need 45, leaving 44 characters.
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
  // Three bytes per four characters plus slack: 44 characters give room for 36, of which 32 are
  // used.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  const char* end = nullptr;
  // end must reach the text's end, so any character the decoder stopped at makes the whole text
  // malformed.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

std::string Seal(const VaultKey& key, std::string_view context, std::string_view plain) {
  if (!CryptoReady() || !key.Data()) return {};
  // For a 32-byte plain text, 24 nonce + 32 + 16 tag = 72 bytes, or 96 Base64 characters after the
  // tag.
  std::string box(kNonce + plain.size() + kTagBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(box.data());
  randombytes_buf(out, kNonce);
  unsigned long long length = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(out + kNonce, &length, Bytes(plain), plain.size(),
                                             Bytes(context), context.size(), nullptr, out,
                                             key.Data());
  return std::string(kTag) + ToBase64(box);
}

std::optional<std::string> Open(const VaultKey& key, std::string_view context,
                                std::string_view stored) {
  if (!IsSealed(stored) || !CryptoReady() || !key.Data()) return std::nullopt;
  std::optional<std::string> box = FromBase64(stored.substr(kTag.size()));
  if (!box || box->size() < kNonce + kTagBytes) return std::nullopt;
  std::string plain(box->size() - kNonce - kTagBytes, '\0');
  unsigned long long length = 0;
  const auto* in = Bytes(*box);
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plain.data()), &length, nullptr, in + kNonce,
          box->size() - kNonce, Bytes(context), context.size(), in, key.Data()) != 0)
    return std::nullopt;
  return plain;
}

}  // namespace vr::vault_cipher
