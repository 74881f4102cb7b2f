#define VR_OPENCC_TABLE
#include "ui/core/OpenccCalls.h"

namespace vr {
namespace {

LateLibrary gLibopencc(VR_LIBOPENCC_SONAME);
OpenccCalls gCalls;

bool BindAll(LateLibrary& library) {
  bool all = true;
#define VR_LATE_BIND(name) all = library.Bind(gCalls.name, #name) && all;
  VR_OPENCC_FUNCTIONS(VR_LATE_BIND)
#undef VR_LATE_BIND
  return all;
}

}  // namespace

const OpenccCalls* TryOpencc(std::string* error) {
  if (gLibopencc.Load(BindAll)) return &gCalls;
  if (error) *error = gLibopencc.Error();
  return nullptr;
}

const OpenccCalls& Opencc() {
  if (const OpenccCalls* calls = TryOpencc()) return *calls;
  LateLibraryMissing(gLibopencc);
}

}  // namespace vr
