#pragma once
// OpenSSL's libssl, opened at its first use (it comes with libcurl anyway).
#include <openssl/ssl.h>

#include <string>

#include "platform/LateLibrary.h"

#define VR_SSL_FUNCTIONS(X) X(SSL_CTX_get_cert_store)

// The table, TrySsl() (null if the library cannot be opened) and Ssl().
VR_DECLARE_LATE_LIBRARY(Ssl, SslCalls, VR_SSL_FUNCTIONS)

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_SSL_TABLE
#define SSL_CTX_get_cert_store (::vr::Ssl().SSL_CTX_get_cert_store)
#endif
