#define VR_ICAL_TABLE
#include "interop/IcalCalls.h"

namespace vr {
namespace {

LateLibrary gLibical(VR_LIBICAL_SONAME);
IcalCalls gCalls;

bool BindAll(LateLibrary& library) {
  bool all = true;
#define VR_LATE_BIND(name) all = library.Bind(gCalls.name, #name) && all;
  VR_ICAL_FUNCTIONS(VR_LATE_BIND)
#undef VR_LATE_BIND
  return all;
}

}  // namespace

const IcalCalls* TryIcal(std::string* error) {
  if (gLibical.Load(BindAll)) return &gCalls;
  if (error) *error = gLibical.Error();
  return nullptr;
}

const IcalCalls& Ical() {
  if (const IcalCalls* calls = TryIcal()) return *calls;
  LateLibraryMissing(gLibical);
}

}  // namespace vr
