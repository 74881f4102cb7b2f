#pragma once
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "records/BirthdayData.h"
#include "records/NoteData.h"

namespace vr {

struct IcsExportOptions {
  std::time_t now = 0;  // DTSTAMP; its local year starts the lunar birthdays' dates
  int lunarYears = 30;  // Gregorian dates written for each lunar birthday
};

// The notes and birthdays as one iCalendar document (RFC 5545 text). Day
// flags and the vault are never part of it.
//
// A note is a VTODO, not a VEVENT: a note is something to do by a time, it is
// finished or not (STATUS:COMPLETED) and it has a priority, which is what a
// to-do carries and what calendar programs show and tick off in their task
// lists. Its time is floating (no time zone), as the program keeps it: the
// local wall clock.
//
// A birthday is a yearly all-day VEVENT. A lunar one recurs by the Chinese
// calendar (RFC 7529, RSCALE=CHINESE) on the month number and day of the
// birth date in both the month and its leap twin, and is skipped in a year
// whose month is too short for the day (SKIP=OMIT, libical's default, which
// it therefore leaves out of the text): the dates on which the program itself
// reminds. The dates of the next `lunarYears` years, from our own engine,
// follow as RDATEs: for the many programs without RSCALE, and as the exact
// dates where another Chinese calendar differs from ours (ICU's, under
// libical, puts a few new moons that fall near midnight in Beijing on the
// neighbouring day). X-VESKORILI-LUNAR keeps month, day and leap for our own
// import.
std::string ExportIcs(const std::vector<const NoteData*>& notes,
                      const std::vector<const BirthdayData*>& birthdays,
                      const IcsExportOptions& options);

// Convenience for owned lists (the records manager's).
std::string ExportIcs(const std::vector<std::unique_ptr<NoteData>>& notes,
                      const std::vector<std::unique_ptr<BirthdayData>>& birthdays,
                      const IcsExportOptions& options);

}  // namespace vr
