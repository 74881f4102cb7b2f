#define VR_SECRET_TABLE
#include "records/SecretCalls.h"

namespace vr {
namespace {

LateLibrary gLibsecret(VR_LIBSECRET_SONAME);
SecretCalls gCalls;

bool BindAll(LateLibrary& library) {
  bool all = true;
#define VR_LATE_BIND(name) all = library.Bind(gCalls.name, #name) && all;
  VR_SECRET_FUNCTIONS(VR_LATE_BIND)
#undef VR_LATE_BIND
  return all;
}

}  // namespace

const SecretCalls* TrySecret(std::string* error) {
  if (gLibsecret.Load(BindAll)) return &gCalls;
  if (error) *error = gLibsecret.Error();
  return nullptr;
}

const SecretCalls& Secret() {
  if (const SecretCalls* calls = TrySecret()) return *calls;
  LateLibraryMissing(gLibsecret);
}

}  // namespace vr
