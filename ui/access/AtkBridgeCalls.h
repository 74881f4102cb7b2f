#pragma once
// The AT-SPI bridge (with D-Bus under it) is opened only when an accessibility bus is up.
#include <atk-bridge.h>

#include <string>

#include "platform/LateLibrary.h"

#define VR_ATK_BRIDGE_FUNCTIONS(X) \
  X(atk_bridge_adaptor_cleanup)    \
  X(atk_bridge_adaptor_init)

namespace vr {

struct AtkBridgeCalls {
#define VR_LATE_DECLARE(name) decltype(&::name) name = nullptr;
  VR_ATK_BRIDGE_FUNCTIONS(VR_LATE_DECLARE)
#undef VR_LATE_DECLARE
};

// The functions, the library opened on the first call; null if it cannot
// be (`error`, when given, says why).
const AtkBridgeCalls* TryAtkBridge(std::string* error = nullptr);
// The same for calls with no failure to report: a missing library ends
// the process with its reason.
const AtkBridgeCalls& AtkBridge();

}  // namespace vr

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_ATK_BRIDGE_TABLE
#define atk_bridge_adaptor_cleanup (::vr::AtkBridge().atk_bridge_adaptor_cleanup)
#define atk_bridge_adaptor_init (::vr::AtkBridge().atk_bridge_adaptor_init)
#endif
