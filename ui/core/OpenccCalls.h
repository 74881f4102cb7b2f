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

namespace vr {

struct OpenccCalls {
#define VR_LATE_DECLARE(name) decltype(&::name) name = nullptr;
  VR_OPENCC_FUNCTIONS(VR_LATE_DECLARE)
#undef VR_LATE_DECLARE
};

// The functions, the library opened on the first call; null if it cannot
// be (`error`, when given, says why).
const OpenccCalls* TryOpencc(std::string* error = nullptr);
// The same for calls with no failure to report: a missing library ends
// the process with its reason.
const OpenccCalls& Opencc();

}  // namespace vr

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_OPENCC_TABLE
#define opencc_close (::vr::Opencc().opencc_close)
#define opencc_convert_utf8 (::vr::Opencc().opencc_convert_utf8)
#define opencc_convert_utf8_free (::vr::Opencc().opencc_convert_utf8_free)
#define opencc_open (::vr::Opencc().opencc_open)
#endif
