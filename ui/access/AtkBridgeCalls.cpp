/*
 * Builds the late-loaded function table for the accessibility bridge library.
 */
#define VR_ATK_BRIDGE_TABLE
#include "ui/access/AtkBridgeCalls.h"

VR_DEFINE_LATE_LIBRARY(AtkBridge, AtkBridgeCalls, VR_ATK_BRIDGE_FUNCTIONS, VR_LIBATK_BRIDGE_SONAME)
