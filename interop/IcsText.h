#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "interop/IcalHandle.h"

namespace vr {

// Bounds that keep a hostile or broken file from tying up the program: a
// calendar this large is not a personal calendar, and libical would spend
// seconds and hundreds of megabytes on it.
struct IcsLimits {
  size_t maxBytes = 32u << 20;    // 32 MB
  size_t maxComponents = 200000;  // BEGIN lines of any kind
  size_t maxDepth = 8;            // VCALENDAR > VEVENT > VALARM is 3
};

// A parsed calendar, or why there is none. `error` is a short Chinese
// sentence the user sees (the preview window, the command line's reason).
struct IcsParsed {
  IcalComponentPtr calendar;  // a VCALENDAR
  std::string error;
};

// Parses iCalendar text through libical after checking what libical itself
// does not: well-formed UTF-8 without NUL bytes, a first line
// BEGIN:VCALENDAR, BEGIN and END lines that pair up and close the calendar
// (a truncated file is refused rather than half imported), and the limits.
IcsParsed ParseIcsText(std::string_view text, const IcsLimits& limits = {});

// Reads a whole file for ParseIcsText, refusing one larger than
// `limits.maxBytes` before reading it. False with `error` set on failure.
bool ReadIcsFile(const std::string& path, std::string& text, std::string& error,
                 const IcsLimits& limits = {});

}  // namespace vr
