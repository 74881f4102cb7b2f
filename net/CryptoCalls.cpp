/*
 * Defining VR_CRYPTO_TABLE before the header stops its name macros from rewriting the table's own
 * member names here. BindAll tries every listed function, with Bind before && so one failure skips
 * none.
 */
#define VR_CRYPTO_TABLE
#include "net/CryptoCalls.h"

namespace vr {
namespace {

LateLibrary gLibcrypto(VR_LIBCRYPTO_SONAME);
CryptoCalls gCalls;

bool BindAll(LateLibrary& library) {
  bool all = true;
#define VR_LATE_BIND(name) all = library.Bind(gCalls.name, #name) && all;
  VR_CRYPTO_FUNCTIONS(VR_LATE_BIND)
#undef VR_LATE_BIND
  return all;
}

}  // namespace

const CryptoCalls* TryCrypto(std::string* error) {
  if (gLibcrypto.Load(BindAll)) return &gCalls;
  if (error) *error = gLibcrypto.Error();
  return nullptr;
}

const CryptoCalls& Crypto() {
  if (const CryptoCalls* calls = TryCrypto()) return *calls;
  LateLibraryMissing(gLibcrypto);
}

}  // namespace vr
