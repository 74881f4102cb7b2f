#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vr {

// One all-day event of a published holiday calendar: its day and title.
struct IcsHolidayDay {
  int32_t date = 0;  // yyyymmdd
  std::string name;  // SUMMARY as written
};

// The most days one calendar file may list (a government's file covers two or
// three years of some 17 holidays); more and the file is refused.
inline constexpr size_t kMaxIcsHolidayDays = 400;

// Reads a VCALENDAR of all-day VEVENTs (DTSTART;VALUE=DATE, SUMMARY), as
// governments publish their public holidays (Hong Kong's 1823 calendar,
// Singapore's Ministry of Manpower). An event over several days (DTEND past
// the next day) gives each of its days. nullopt when the text is no
// calendar, an event has no date, no title or a timed start, or the file
// lists more than kMaxIcsHolidayDays days.
std::optional<std::vector<IcsHolidayDay>> ReadHolidayIcs(const std::string& text);

}  // namespace vr
