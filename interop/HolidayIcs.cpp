/*
 * Turns iCalendar text of all-day holiday events into one dated entry per covered day, refusing
 * the whole text when any event or the total breaks the limits.
 */
#include "interop/HolidayIcs.h"

#include "base/CivilDate.h"
#include "interop/IcalHandle.h"

namespace vr {
namespace {

// An event of one day lasts until the next; longer ones are cut here (no
// holiday lasts this long, and a forged DTEND must not make thousands).
constexpr int kMaxEventDays = 10;

bool IsPlainDate(icaltimetype t) {
  return !icaltime_is_null_time(t) && icaltime_is_valid_time(t) && t.is_date &&
         IsValidDate(t.year, t.month, t.day);
}

}  // namespace

std::optional<std::vector<IcsHolidayDay>> ReadHolidayIcs(const std::string& text) {
  IcalComponentPtr root(icalparser_parse_string(text.c_str()));
  if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) return std::nullopt;
  std::vector<IcsHolidayDay> days;
  for (icalcomponent* e = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); e;
       e = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
    const icaltimetype start = icalcomponent_get_dtstart(e);
    const char* summary = icalcomponent_get_summary(e);
    if (!IsPlainDate(start) || !summary || !*summary) return std::nullopt;
    const icaltimetype end = icalcomponent_get_dtend(e);
    const int64_t first = DaysFromCivil(start.year, start.month, start.day);
    int64_t count = 1;
    // DTEND is exclusive: DTSTART 20240210 with DTEND 20240213 gives 3 days, the 10th to the 12th;
    // a missing, timed, equal or earlier DTEND gives 1, and more than 10 are cut to 10.
    if (IsPlainDate(end)) count = DaysFromCivil(end.year, end.month, end.day) - first;
    if (count < 1) count = 1;
    if (count > kMaxEventDays) count = kMaxEventDays;
    for (int64_t i = 0; i < count; ++i) {
      const CivilDate d = CivilFromDays(first + i);
      days.push_back({DateKey(d.year, d.month, d.day), summary});
      // Checked after each day, so a file is refused as soon as it passes the cap.
      if (days.size() > kMaxIcsHolidayDays) return std::nullopt;
    }
  }
  return days;
}

}  // namespace vr
