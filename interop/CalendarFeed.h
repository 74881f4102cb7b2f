#pragma once
#include <ctime>
#include <string>

namespace vr {

// What a subscribable calendar of the computed days holds.
struct CalendarFeedOptions {
  int firstYear = 0;
  int lastYear = 0;
  bool holidays = false;  // the official 休/班 schedule, as all-day events
  bool terms = false;     // the 24 solar terms at their moments
  bool festivals = false;
  bool lunar = false;   // one all-day event per day naming its lunar date
  std::time_t now = 0;  // DTSTAMP
};

// The feed as iCalendar text. Every event's UID is made of its kind and date
// (and a festival's name), so a program that subscribes again, or fetches the
// feed after a new holiday file, replaces its copies instead of doubling them.
// 休 days are TRANSPARENT (the user is free), 班 days OPAQUE (a working day
// that the calendar would otherwise show as a weekend); everything else is
// information and TRANSPARENT.
std::string BuildCalendarFeed(const CalendarFeedOptions& options);

}  // namespace vr
