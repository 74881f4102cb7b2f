/*
 * Exports notes as VTODOs and birthdays as yearly VEVENTs in one iCalendar text. ExportIcs builds
 * the VCALENDAR root and, if some birthday is lunar and lunar years are requested, a LunarYears
 * table. It then adds every note through NoteTodo and every birthday through BirthdayEvent before
 * printing the tree. Guids serve as UIDs, and fields only this program reads travel in X-
 * properties named in IcsNames.
 */
#include "interop/IcsExport.h"

#include <cstdio>

#include "calendar/LunarCalendar.h"
#include "interop/IcalHandle.h"
#include "interop/IcsNames.h"
#include "interop/LunarYears.h"
#include "interop/RemindAlarm.h"
#include "records/RemindDay.h"

namespace vr {
namespace {

// The local wall-clock time as a floating DATE-TIME (no zone).
icaltimetype FloatingValue(const TimeRecord& r) {
  icaltimetype t = icaltime_null_time();
  t.year = r.year;
  t.month = r.month;
  t.day = r.day;
  t.hour = r.hour;
  t.minute = r.minute;
  t.second = r.second;
  return t;
}

// DTSTAMP and COMPLETED are written in UTC, while note times stay floating.
icaltimetype UtcValue(std::time_t when) {
  return icaltime_from_timet_with_zone(when, 0, icaltimezone_get_utc_timezone());
}

void AddX(icalcomponent* c, const char* name, const std::string& value) {
  icalproperty* p = icalproperty_new_x(value.c_str());
  icalproperty_set_x_name(p, name);
  icalcomponent_add_property(c, p);
}

// The trigger's time is null, so it is written as a duration: offset seconds from the start,
// negative meaning before it. The 64-bit offset is narrowed to int here.
void AddAlarm(icalcomponent* c, int64_t offset, const std::string& text) {
  icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
  icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
  icaltriggertype trigger{};
  trigger.time = icaltime_null_time();
  trigger.duration = icaldurationtype_from_int(static_cast<int>(offset));
  icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
  icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
  icalcomponent_add_component(c, alarm);
}

// Cuts at the first CR or LF, e.g. "Buy milk\r\nat noon" gives "Buy milk"; text with no break
// comes back whole.
std::string FirstLine(const std::string& text) {
  const size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

icalcomponent* NoteTodo(const NoteData& note, const IcsExportOptions& options) {
  icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
  icalcomponent_add_property(todo, icalproperty_new_uid(note.guid.c_str()));
  icalcomponent_add_property(todo, icalproperty_new_dtstamp(UtcValue(options.now)));
  icalcomponent_add_property(todo, icalproperty_new_dtstart(FloatingValue(note.time)));
  icalcomponent_add_property(todo, icalproperty_new_due(FloatingValue(note.time)));
  const std::string title = FirstLine(note.inf);
  icalcomponent_add_property(todo, icalproperty_new_summary(title.c_str()));
  // A DESCRIPTION with the full text is added only when the text has more than its first line.
  if (title.size() != note.inf.size())
    icalcomponent_add_property(todo, icalproperty_new_description(note.inf.c_str()));
  // Class codes 0 to 3 get a category and any other code none; a priority code outside 0 to 3
  // writes priority 0.
  const int cls = AttrInt(note.attr, "nc");
  if (cls >= 0 && cls < 4)
    icalcomponent_add_property(todo, icalproperty_new_categories(ics::kNoteClasses[cls].data()));
  const int priority = AttrInt(note.attr, "np");
  icalcomponent_add_property(
      todo,
      icalproperty_new_priority(priority >= 0 && priority < 4 ? ics::kPriorityOf[priority] : 0));
  // A finished note is marked COMPLETED at the export time with 100 percent, an open one
  // NEEDS-ACTION.
  if (note.IsFinished()) {
    icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_COMPLETED));
    icalcomponent_add_property(todo, icalproperty_new_completed(UtcValue(options.now)));
    icalcomponent_add_property(todo, icalproperty_new_percentcomplete(100));
  } else {
    icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
  }
  int64_t offset = 0;
  // A reminder needs a positive code and an offset that AlarmOffset accepts, measured from the
  // note's own time; the alarm repeats the title.
  if (note.remind > 0 && AlarmOffset(note.time, note.time, note.remind, offset))
    AddAlarm(todo, offset, title);
  // Fields only other copies of this program write; kept for a faithful round trip.
  if (note.type != "un") AddX(todo, ics::kNoteTypeProperty, note.type);
  // Like type "un" above, uid "0" and an empty param count as unset and are not written.
  if (note.uid != "0") AddX(todo, ics::kNoteUidProperty, note.uid);
  if (!note.param.empty()) AddX(todo, ics::kNoteParamProperty, note.param);
  return todo;
}

// The lunar birthday's rule: month number and day in the month and its leap
// twin. Day 30 names the month alone: libical (3.0.16, over ICU) expands the
// 30th of a leap month that a year lacks into a date of the month after
// instead of omitting it, which programs built on it (Evolution, GNOME
// Calendar) would show; the 30th of a leap twin, a rare date, still comes
// as an RDATE.
std::string LunarRule(int month, int day) {
  // E.g. month 8, day 15 gives BYMONTH=8,8L;BYMONTHDAY=15, the 15th of the eighth month and of its
  // leap twin; SKIP=OMIT drops years that lack the day.
  char rule[128];
  if (day == 30)
    std::snprintf(rule, sizeof rule,
                  "RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=%d;BYMONTHDAY=%d;SKIP=OMIT", month,
                  day);
  else
    std::snprintf(rule, sizeof rule,
                  "RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=%d,%dL;BYMONTHDAY=%d;SKIP=OMIT", month,
                  month, day);
  return rule;
}

icalcomponent* BirthdayEvent(const BirthdayData& b, const IcsExportOptions& options,
                             const LunarYears* lunarYears) {
  icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  icalcomponent_add_property(event, icalproperty_new_uid(b.guid.c_str()));
  icalcomponent_add_property(event, icalproperty_new_dtstamp(UtcValue(options.now)));
  const int y = b.time.year, m = b.time.month, d = b.time.day;
  icalcomponent_add_property(event, icalproperty_new_dtstart(IcalDate(y, m, d)));
  icalcomponent_add_property(event, icalproperty_new_summary(b.name.c_str()));
  icalcomponent_add_property(event, icalproperty_new_categories(ics::kBirthdayCategory.data()));
  // Every birthday gets the general birthday category, plus a second one when its group code is 0
  // to 2.
  if (b.category >= 0 && b.category < 3)
    icalcomponent_add_property(
        event, icalproperty_new_categories(ics::kBirthdayGroups[b.category].data()));
  // A birthday does not make anybody busy.
  icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  if (b.solar) {
    icalcomponent_add_property(event, icalproperty_new_from_string("RRULE:FREQ=YEARLY"));
  } else {
    // The lunar month and day come from the Gregorian birth date.
    DayInfo info{};
    BuildDayInfo(y, m, d, info);
    icalcomponent_add_property(
        event, icalproperty_new_from_string(LunarRule(info.lunarMonth, info.lunarDay).c_str()));
    if (lunarYears) {
      // RDATEs are added only for listed dates strictly after the birth date, which DTSTART
      // already gives.
      for (const CivilDate& at : lunarYears->DatesOf(info.lunarMonth, info.lunarDay)) {
        if (DaysFromCivil(at) <= DaysFromCivil(y, m, d)) continue;
        icaldatetimeperiodtype rdate{};
        rdate.time = IcalDate(at.year, at.month, at.day);
        rdate.period = icalperiodtype_null_period();
        icalproperty* p = icalproperty_new_rdate(rdate);
        icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_DATE));
        icalcomponent_add_property(event, p);
      }
    }
    // Records the lunar month, the day and whether the month is a leap one, e.g.
    // MONTH=8;DAY=15;LEAP=0.
    char lunar[48];
    std::snprintf(lunar, sizeof lunar, "MONTH=%d;DAY=%d;LEAP=%d", info.lunarMonth, info.lunarDay,
                  info.leapMonth ? 1 : 0);
    AddX(event, ics::kLunarProperty, lunar);
  }
  char time[8];
  // Taking each field modulo 100 keeps the text to six digits, so it fits the eight-byte buffer.
  std::snprintf(time, sizeof time, "%02d%02d%02d", b.time.hour % 100, b.time.minute % 100,
                b.time.second % 100);
  AddX(event, ics::kTimeProperty, time);
  // Lunar birthdays with codes above 8 remind of nothing; Gregorian ones at the time.
  int64_t offset = 0;
  const TimeRecord midnight = MakeTimeRecord(y, m, d);
  if (b.remind > 0 && (b.solar || b.remind <= kDayBeforeAt18) &&
      AlarmOffset(b.time, midnight, b.remind, offset))
    AddAlarm(event, offset, b.name + " 的生日");
  return event;
}

}  // namespace

std::string ExportIcs(const std::vector<const NoteData*>& notes,
                      const std::vector<const BirthdayData*>& birthdays,
                      const IcsExportOptions& options) {
  IcalComponentPtr calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(),
                             icalproperty_new_prodid("-//VeskoRiLi//Vesko日历//ZH"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  AddX(calendar.get(), "X-WR-CALNAME", "Vesko日历");

  // Built at most once, on the first lunar birthday, and shared by all birthdays; it stays null
  // when options.lunarYears is 0 or below or every birthday is solar.
  std::unique_ptr<LunarYears> lunarYears;
  for (const BirthdayData* b : birthdays) {
    if (!b->solar && options.lunarYears > 0) {
      std::tm local{};
      const std::time_t now = options.now;
      localtime_r(&now, &local);
      // Covers lunarYears years from the current local year, e.g. 2025 and 3 give 2025 to 2027.
      const int first = local.tm_year + 1900;
      lunarYears = std::make_unique<LunarYears>(first, first + options.lunarYears - 1);
      break;
    }
  }
  for (const NoteData* n : notes)
    icalcomponent_add_component(calendar.get(), NoteTodo(*n, options));
  for (const BirthdayData* b : birthdays)
    icalcomponent_add_component(calendar.get(), BirthdayEvent(*b, options, lunarYears.get()));
  return IcalText(calendar.get());
}

// Borrows raw pointers from the owning vectors for the call; nothing is copied or taken over.
std::string ExportIcs(const std::vector<std::unique_ptr<NoteData>>& notes,
                      const std::vector<std::unique_ptr<BirthdayData>>& birthdays,
                      const IcsExportOptions& options) {
  std::vector<const NoteData*> n;
  std::vector<const BirthdayData*> b;
  for (const auto& note : notes) n.push_back(note.get());
  for (const auto& birthday : birthdays) b.push_back(birthday.get());
  return ExportIcs(n, b, options);
}

}  // namespace vr
