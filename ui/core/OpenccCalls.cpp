/*
 * Defining this first keeps the header's name-redirecting defines out of the table definition.
 */
#define VR_OPENCC_TABLE
#include "ui/core/OpenccCalls.h"

VR_DEFINE_LATE_LIBRARY(Opencc, OpenccCalls, VR_OPENCC_FUNCTIONS, VR_LIBOPENCC_SONAME)
