#define VR_ATK_BRIDGE_TABLE
#include "ui/access/AtkBridgeCalls.h"

namespace vr {
namespace {

LateLibrary gLibatkBridge(VR_LIBATK_BRIDGE_SONAME);
AtkBridgeCalls gCalls;

bool BindAll(LateLibrary& library) {
  bool all = true;
#define VR_LATE_BIND(name) all = library.Bind(gCalls.name, #name) && all;
  VR_ATK_BRIDGE_FUNCTIONS(VR_LATE_BIND)
#undef VR_LATE_BIND
  return all;
}

}  // namespace

const AtkBridgeCalls* TryAtkBridge(std::string* error) {
  if (gLibatkBridge.Load(BindAll)) return &gCalls;
  if (error) *error = gLibatkBridge.Error();
  return nullptr;
}

const AtkBridgeCalls& AtkBridge() {
  if (const AtkBridgeCalls* calls = TryAtkBridge()) return *calls;
  LateLibraryMissing(gLibatkBridge);
}

}  // namespace vr
