#pragma once
// OpenSSL's libcrypto, opened at its first use (it comes with libcurl anyway).
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

#include "platform/LateLibrary.h"

#define VR_CRYPTO_FUNCTIONS(X) \
  X(ERR_clear_error)           \
  X(EVP_Digest)                \
  X(EVP_md5)                   \
  X(X509_STORE_load_file)

namespace vr {

struct CryptoCalls {
#define VR_LATE_DECLARE(name) decltype(&::name) name = nullptr;
  VR_CRYPTO_FUNCTIONS(VR_LATE_DECLARE)
#undef VR_LATE_DECLARE
};

// The functions, the library opened on the first call; null if it cannot
// be (`error`, when given, says why).
const CryptoCalls* TryCrypto(std::string* error = nullptr);
// The same for calls with no failure to report: a missing library ends
// the process with its reason.
const CryptoCalls& Crypto();

}  // namespace vr

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_CRYPTO_TABLE
#define ERR_clear_error (::vr::Crypto().ERR_clear_error)
#define EVP_Digest (::vr::Crypto().EVP_Digest)
#define EVP_md5 (::vr::Crypto().EVP_md5)
#define X509_STORE_load_file (::vr::Crypto().X509_STORE_load_file)
#endif
