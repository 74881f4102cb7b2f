/*
 * Loads the calendar's shipped data in a fixed order: holidays, then the almanac, then festivals.
 * It copies what each step found into a status record, then installs the decorators that attach
 * holidays and festivals to day records.
 */
#include "calendar/CalendarData.h"

#include "calendar/Almanac.h"
#include "calendar/FestivalTable.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"

namespace vr {

CalendarDataStatus LoadCalendarData(const std::string& programFolder,
                                    const std::string& dataFolder) {
  CalendarDataStatus status;
  status.holidayFile = LoadHolidays(programFolder, dataFolder);
  const HolidayTable& holidays = Holidays();
  status.holidaysLoaded = holidays.Loaded();
  status.holidayCount = holidays.Holidays().size();
  status.workDayCount = holidays.WorkDays().size();
  status.restDayCount = holidays.RestDays().size();

  SetAlmanacFolder(programFolder);
  std::string yi, ji;
  // The texts are discarded. The lookup only triggers the lazy open, which happens before any row
  // is queried, so AlmanacIsOpen then tells whether yj.db could be opened.
  LookupAlmanac(2023, 1, 1, yi, ji);
  status.almanacOpen = AlmanacIsOpen();

  LoadFestivals();
  status.festivalCount = Festivals().Entries().size();

  SetDayInfoDecorators(AttachHolidays, CollectFestivals);
  return status;
}

}  // namespace vr
