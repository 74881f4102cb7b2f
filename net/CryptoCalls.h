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

// The table, TryCrypto() (null if the library cannot be opened) and Crypto().
VR_DECLARE_LATE_LIBRARY(Crypto, CryptoCalls, VR_CRYPTO_FUNCTIONS)

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_CRYPTO_TABLE
#define ERR_clear_error (::vr::Crypto().ERR_clear_error)
#define EVP_Digest (::vr::Crypto().EVP_Digest)
#define EVP_md5 (::vr::Crypto().EVP_md5)
#define X509_STORE_load_file (::vr::Crypto().X509_STORE_load_file)
#endif
