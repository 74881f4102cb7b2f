#pragma once
// OpenCC is opened when a Traditional script is first chosen.
#include <opencc/opencc.h>

#include <string>

#include "platform/LateLibrary.h"

#define VR_OPENCC_FUNCTIONS(X) \
  X(opencc_close)              \
  X(opencc_convert_utf8)       \
  X(opencc_convert_utf8_free)  \
  X(opencc_open)

// The table, TryOpencc() (null if the library cannot be opened) and Opencc().
VR_DECLARE_LATE_LIBRARY(Opencc, OpenccCalls, VR_OPENCC_FUNCTIONS)

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_OPENCC_TABLE
#define opencc_close (::vr::Opencc().opencc_close)
#define opencc_convert_utf8 (::vr::Opencc().opencc_convert_utf8)
#define opencc_convert_utf8_free (::vr::Opencc().opencc_convert_utf8_free)
#define opencc_open (::vr::Opencc().opencc_open)
#endif
