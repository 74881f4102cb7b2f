#pragma once
// The AT-SPI bridge (with D-Bus under it) is opened only when an accessibility bus is up.
#include <atk-bridge.h>

#include <string>

#include "platform/LateLibrary.h"

#define VR_ATK_BRIDGE_FUNCTIONS(X) \
  X(atk_bridge_adaptor_cleanup)    \
  X(atk_bridge_adaptor_init)

// The table, TryAtkBridge() (null if the library cannot be opened) and AtkBridge().
VR_DECLARE_LATE_LIBRARY(AtkBridge, AtkBridgeCalls, VR_ATK_BRIDGE_FUNCTIONS)

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_ATK_BRIDGE_TABLE
#define atk_bridge_adaptor_cleanup (::vr::AtkBridge().atk_bridge_adaptor_cleanup)
#define atk_bridge_adaptor_init (::vr::AtkBridge().atk_bridge_adaptor_init)
#endif
