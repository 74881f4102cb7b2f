/*
 * Small libical helpers for text output and all-day dates.
 */
#include "interop/IcalHandle.h"

namespace vr {

// Copies libical's text, then frees it with libical; null gives empty.
std::string IcalText(icalcomponent* component) {
  char* text = icalcomponent_as_ical_string_r(component);
  if (!text) return {};
  std::string out(text);
  icalmemory_free_buffer(text);
  return out;
}

icaltimetype IcalDate(int year, int month, int day) {
  icaltimetype t = icaltime_null_date();
  t.year = year;
  t.month = month;
  t.day = day;
  return t;
}

}  // namespace vr
