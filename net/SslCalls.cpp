/*
 * Opens libssl on first use and binds every function listed in VR_SSL_FUNCTIONS into one table;
 * VR_SSL_TABLE keeps the header's redirecting names out of this file.
 */
#define VR_SSL_TABLE
#include "net/SslCalls.h"

namespace vr {
namespace {

LateLibrary gLibssl(VR_LIBSSL_SONAME);
SslCalls gCalls;

bool BindAll(LateLibrary& library) {
  bool all = true;
// Bind is called before the && so that every name is still bound after one fails.
#define VR_LATE_BIND(name) all = library.Bind(gCalls.name, #name) && all;
  VR_SSL_FUNCTIONS(VR_LATE_BIND)
#undef VR_LATE_BIND
  return all;
}

}  // namespace

const SslCalls* TrySsl(std::string* error) {
  if (gLibssl.Load(BindAll)) return &gCalls;
  if (error) *error = gLibssl.Error();
  return nullptr;
}

const SslCalls& Ssl() {
  if (const SslCalls* calls = TrySsl()) return *calls;
  LateLibraryMissing(gLibssl);
}

}  // namespace vr
