#pragma once
// OpenSSL's libssl, opened at its first use (it comes with libcurl anyway).
#include <openssl/ssl.h>

#include <string>

#include "platform/LateLibrary.h"

#define VR_SSL_FUNCTIONS(X) X(SSL_CTX_get_cert_store)

namespace vr {

struct SslCalls {
#define VR_LATE_DECLARE(name) decltype(&::name) name = nullptr;
  VR_SSL_FUNCTIONS(VR_LATE_DECLARE)
#undef VR_LATE_DECLARE
};

// The functions, the library opened on the first call; null if it cannot
// be (`error`, when given, says why).
const SslCalls* TrySsl(std::string* error = nullptr);
// The same for calls with no failure to report: a missing library ends
// the process with its reason.
const SslCalls& Ssl();

}  // namespace vr

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_SSL_TABLE
#define SSL_CTX_get_cert_store (::vr::Ssl().SSL_CTX_get_cert_store)
#endif
