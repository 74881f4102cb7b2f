/*
 * Defines the call table; VR_ICAL_TABLE keeps the name-renaming macros out.
 */
#define VR_ICAL_TABLE
#include "interop/IcalCalls.h"

VR_DEFINE_LATE_LIBRARY(Ical, IcalCalls, VR_ICAL_FUNCTIONS, VR_LIBICAL_SONAME)
