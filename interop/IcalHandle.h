#pragma once
#include "interop/IcalCalls.h"

#include <memory>
#include <string>

namespace vr {

// libical's component tree, freed with its root.
struct IcalComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

// The RFC 5545 text of a component (CRLF line ends, long lines folded).
std::string IcalText(icalcomponent* component);

// An all-day value (VALUE=DATE) for a Gregorian day.
icaltimetype IcalDate(int year, int month, int day);

}  // namespace vr
