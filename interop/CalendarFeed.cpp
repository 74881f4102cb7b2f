/*
 * Builds a subscribable iCalendar feed of computed calendar days. BuildCalendarFeed walks every
 * Gregorian day from firstYear through lastYear and asks BuildDayInfo about each one. It hands
 * each enabled kind of entry to one FeedWriter, which owns the VCALENDAR tree and appends one
 * VEVENT per entry. Every event shares one DTSTAMP taken from the options' time, and its UID is a
 * kind prefix plus the yyyymmdd date, so UIDs repeat from one build to the next. Text() prints the
 * tree once all days are in.
 */
#include "interop/CalendarFeed.h"

#include <cstdio>

#include "base/CivilDate.h"
#include "calendar/FestivalTable.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"
#include "interop/IcalHandle.h"

namespace vr {
namespace {

constexpr char kUidDomain[] = "@veskorili";

// Eight digits for years 0 to 9999, e.g. 2024, 3, 5 gives 20240305; it keys every UID of that day.
std::string DateKeyText(int year, int month, int day) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
  return buf;
}

// A short, stable tag of a festival's name for its UID (FNV-1a, 32 bits).
std::string NameTag(const std::string& name) {
  // Always eight zero-padded hex digits whatever the name's length, so festivals sharing a day are
  // told apart by their names.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  char buf[12];
  std::snprintf(buf, sizeof buf, "%08x", h);
  return buf;
}

class FeedWriter {
 public:
  explicit FeedWriter(std::time_t now) : calendar_(icalcomponent_new(ICAL_VCALENDAR_COMPONENT)) {
    stamp_ = icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone());
    icalcomponent_add_property(calendar_.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar_.get(),
                               icalproperty_new_prodid("-//VeskoRiLi//veskorili-cal//ZH"));
    icalcomponent_add_property(calendar_.get(), icalproperty_new_calscale("GREGORIAN"));
    AddX(calendar_.get(), "X-WR-CALNAME", "Vesko日历 节假日与节气");
    // Subscribers look again once a day (a new holiday file may have come).
    AddX(calendar_.get(), "X-PUBLISHED-TTL", "P1D");
  }

  // DTEND is the day after DTSTART, an exclusive end, so the event covers one day; NextDay carries
  // into the next month and year, e.g. 2024-12-31 ends on 2025-01-01.
  void AllDay(const std::string& uid, int y, int m, int d, const std::string& summary,
              const char* category, icalproperty_transp transp) {
    icalcomponent* e = Event(uid, summary, category, transp);
    icalcomponent_add_property(e, icalproperty_new_dtstart(IcalDate(y, m, d)));
    int ny = y, nm = m, nd = d;
    NextDay(ny, nm, nd);
    icalcomponent_add_property(e, icalproperty_new_dtend(IcalDate(ny, nm, nd)));
  }

  // A moment given in Beijing time (UTC+8), written in UTC.
  void Moment(const std::string& uid, const CivilTime& beijing, const std::string& summary,
              const char* category) {
    icalcomponent* e = Event(uid, summary, category, ICAL_TRANSP_TRANSPARENT);
    icaltimetype t = icaltime_null_time();
    t.year = beijing.year;
    t.month = beijing.month;
    t.day = beijing.day;
    t.hour = beijing.hour;
    t.minute = beijing.minute;
    // Shifting back eight hours can cross midnight, e.g. 05:00 on 21 March becomes 21:00 on 20
    // March in UTC. DTEND equals DTSTART, so the event has no length.
    t = icaltime_add(t, icaldurationtype_from_int(-8 * 3600));
    t = icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
    icalcomponent_add_property(e, icalproperty_new_dtstart(t));
    icalcomponent_add_property(e, icalproperty_new_dtend(t));
  }

  std::string Text() { return IcalText(calendar_.get()); }

 private:
  static void AddX(icalcomponent* c, const char* name, const char* value) {
    icalproperty* p = icalproperty_new_x(value);
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
  }

  icalcomponent* Event(const std::string& uid, const std::string& summary, const char* category,
                       icalproperty_transp transp) {
    icalcomponent* e = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(e, icalproperty_new_uid((uid + kUidDomain).c_str()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(stamp_));
    icalcomponent_add_property(e, icalproperty_new_summary(summary.c_str()));
    icalcomponent_add_property(e, icalproperty_new_categories(category));
    icalcomponent_add_property(e, icalproperty_new_transp(transp));
    icalcomponent_add_component(calendar_.get(), e);
    return e;
  }

  IcalComponentPtr calendar_;
  icaltimetype stamp_;
};

std::string LunarDateText(const DayInfo& info) {
  return std::string(info.leapMonth ? "闰" : "") + LunarMonthName(info.lunarMonth) + "月" +
         LunarDayName(info.lunarDay);
}

}  // namespace

std::string BuildCalendarFeed(const CalendarFeedOptions& o) {
  FeedWriter feed(o.now);
  DayInfo info{};
  // The date starts at 1 January of firstYear and NextDay steps it, so a firstYear above lastYear
  // gives an empty feed.
  for (int y = o.firstYear, m = 1, d = 1; y <= o.lastYear; NextDay(y, m, d)) {
    BuildDayInfo(y, m, d, info);
    const std::string key = DateKeyText(y, m, d);
    // The summary is 休 alone unless the day's holiday has a non-empty description, which follows
    // after a space.
    if (o.holidays && info.restDay) {
      std::string summary = "休";
      if (info.holiday && !info.holiday->desc.empty()) summary += " " + info.holiday->desc;
      feed.AllDay("rest-" + key, y, m, d, summary, "休", ICAL_TRANSP_TRANSPARENT);
    }
    if (o.holidays && info.workDay)
      feed.AllDay("work-" + key, y, m, d, "班", "班", ICAL_TRANSP_OPAQUE);
    // A term whose moment SolarTermMoment cannot give is left out.
    if (o.terms && info.solarTerm >= 0) {
      CivilTime moment;
      if (SolarTermMoment(y, m, d, moment))
        feed.Moment("term-" + key, moment, SolarTermName(info.solarTerm), "节气");
    }
    if (o.festivals)
      for (const Festival* f : info.festivals)
        feed.AllDay("fest-" + key + "-" + NameTag(f->name), y, m, d, f->name, "节日",
                    ICAL_TRANSP_TRANSPARENT);
    if (o.lunar)
      feed.AllDay("lunar-" + key, y, m, d, LunarDateText(info), "农历", ICAL_TRANSP_TRANSPARENT);
  }
  return feed.Text();
}

}  // namespace vr
