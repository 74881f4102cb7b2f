/*
 * Turns a parsed iCalendar tree into an import plan of notes and birthdays, plus preview lines,
 * without writing any record. PlanIcsFile reads and parses a file; PlanIcsImport collects the
 * calendar's direct children and hands each to Planner::Take, which either refuses it with a
 * reason or dispatches it to TakeRecurring, TakeBirthday, TakeExpanded or TakeNote. A record
 * counts as already present when its GUID, or its date plus text, is in the caller's KnownRecords
 * or in the planner's own planned_ set. planned_ grows as items are added, so a second copy inside
 * the same file is also listed as existing. Foreign UIDs become stable name-based GUIDs through
 * GuidForUid.
 */
#include "interop/IcsImport.h"

#include <strings.h>
#include <uuid/uuid.h>

#include <cctype>

#include <cstdio>
#include <cstring>
#include <optional>

#include "base/CivilDate.h"
#include "calendar/LunarCalendar.h"
#include "interop/IcsNames.h"
#include "interop/IcsText.h"
#include "interop/RemindAlarm.h"
#include "records/GuidText.h"

namespace vr {
namespace {

// The namespace of the name-based identities of foreign UIDs.
constexpr unsigned char kUidNamespace[16] = {0x6b, 0x1e, 0x5c, 0x2a, 0x93, 0x47, 0x4f, 0x0d,
                                             0xa8, 0x31, 0x7e, 0x52, 0xc4, 0x09, 0xd6, 0x3b};

// Dates the lunar engine and the records' 16-bit years can take.
constexpr int kMinYear = 1900;
constexpr int kMaxYear = 2100;

// Formats the preview's date text, adding hours and minutes only when withTime is set; seconds are
// always dropped.
std::string DateText(const TimeRecord& t, bool withTime) {
  char buf[32];
  if (withTime)
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

// The duplicate key holds only the calendar day, not the time of day: 2026-03-05 with text "Call"
// gives "20260305|Call", so the same text at another hour of that day still matches.
std::string KeyOf(const TimeRecord& t, const std::string& text) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d|", t.year, t.month, t.day);
  return buf + text;
}

// Accepts only the 36-character 8-4-4-4-12 form with dashes at positions 8, 13, 18 and 23, and hex
// digits of either case everywhere else.
bool IsOwnGuid(const std::string& uid) {
  if (uid.size() != 36) return false;
  for (size_t i = 0; i < uid.size(); ++i) {
    const char c = uid[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Turns a null from a libical getter into an empty string, so that callers can build std::string
// from it directly.
const char* Text(const char* s) { return s ? s : ""; }

// The wall-clock time of this process for a libical time: dates at 00:00,
// floating times as written, zoned and UTC times converted.
std::optional<TimeRecord> LocalOf(icaltimetype t) {
  // Null or invalid times yield nullopt, which Take reports as a missing date.
  if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return std::nullopt;
  TimeRecord r;
  // Dates and floating times are taken as written, with the time fields zeroed for dates. Zoned
  // and UTC times go through time_t and localtime_r, so the result depends on this process's time
  // zone.
  if (t.is_date || (!t.zone && !icaltime_is_utc(t))) {
    r = MakeTimeRecord(t.year, t.month, t.day, t.is_date ? 0 : t.hour, t.is_date ? 0 : t.minute,
                       t.is_date ? 0 : t.second);
  } else {
    const std::time_t when = icaltime_as_timet_with_zone(t, t.zone);
    std::tm local{};
    if (!localtime_r(&when, &local)) return std::nullopt;
    r = MakeTimeRecord(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec);
  }
  // The range check runs after conversion: in UTC+8, 2100-12-31T20:00Z becomes 2101-01-01 04:00
  // and is refused.
  if (r.year < kMinYear || r.year > kMaxYear) return std::nullopt;
  return r;
}

// Returns the first X-property whose name matches case-insensitively. An absent property and an
// empty value both give "", which is why HasX exists.
std::string XValue(icalcomponent* c, const char* name) {
  for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
       p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY))
    if (const char* n = icalproperty_get_x_name(p); n && strcasecmp(n, name) == 0)
      return Text(icalproperty_get_x(p));
  return {};
}

bool HasX(icalcomponent* c, const char* name) {
  for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
       p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY))
    if (const char* n = icalproperty_get_x_name(p); n && strcasecmp(n, name) == 0) return true;
  return false;
}

// Every CATEGORIES word, list values split at commas.
std::vector<std::string> Categories(icalcomponent* c) {
  std::vector<std::string> words;
  for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p;
       p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
    std::string all = Text(icalproperty_get_categories(p));
    size_t start = 0;
    // Using `<=` lets the last piece be read. For "a,b": start 0 finds the comma at 1 and keeps
    // "a"; start 2 gets npos and keeps "b"; start 4 ends the loop. Empty pieces, as in "a,,b", are
    // skipped.
    while (start <= all.size()) {
      size_t end = all.find(',', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) words.push_back(all.substr(start, end - start));
      start = end + 1;
    }
  }
  return words;
}

// The first word, in file order, that exactly matches any name wins, and its index in names is
// returned; with no match the result is `none`.
template <size_t N>
int IndexIn(const std::vector<std::string>& words, const std::string_view (&names)[N], int none) {
  for (const std::string& w : words)
    for (size_t i = 0; i < N; ++i)
      if (w == names[i]) return static_cast<int>(i);
  return none;
}

// The first alarm's distance from the component's start, when it has one.
std::optional<int64_t> AlarmOffsetOf(icalcomponent* c, const TimeRecord& anchor) {
  // Reads only the first VALARM and its first TRIGGER. A relative trigger gives its duration in
  // seconds, negative before the start. An absolute one is measured from anchor: with the anchor
  // at 2026-03-05 00:00 and a trigger at 2026-03-04 21:00 local, the result is -10800.
  icalcomponent* alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT);
  if (!alarm) return std::nullopt;
  icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
  if (!p) return std::nullopt;
  const icaltriggertype trigger = icalproperty_get_trigger(p);
  if (icaltime_is_null_time(trigger.time)) return icaldurationtype_as_int(trigger.duration);
  const std::optional<TimeRecord> at = LocalOf(trigger.time);
  if (!at) return std::nullopt;
  return WallSeconds(*at) - WallSeconds(anchor);
}

// A libical complaint about the properties that decide what a component is.
std::string DecisiveError(icalcomponent* c) {
  // Only errors whose text mentions RRULE, RDATE, DTSTART or DUE refuse the component; any other
  // X-LIC-ERROR is ignored.
  for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
       p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
    std::string text = Text(icalproperty_get_xlicerror(p));
    for (const char* name : {"RRULE", "RDATE", "DTSTART", "DUE"})
      if (text.find(name) != std::string::npos) return text;
  }
  return {};
}

struct LunarKey {
  int month = 0;
  int day = 0;
};

// X-VESKORILI-LUNAR "MONTH=5;DAY=30;LEAP=1".
std::optional<LunarKey> ParseLunarX(const std::string& value) {
  LunarKey key;
  int leap = 0;
  // MONTH and DAY must both scan, while LEAP may be missing; the ranges are then limited to months
  // 1..12 and days 1..30.
  if (std::sscanf(value.c_str(), "MONTH=%d;DAY=%d;LEAP=%d", &key.month, &key.day, &leap) < 2)
    return std::nullopt;
  if (key.month < 1 || key.month > 12 || key.day < 1 || key.day > 30) return std::nullopt;
  return key;
}

class Planner {
 public:
  Planner(const KnownRecords& known, IcsImportPlan& plan) : known_(known), plan_(plan) {}

  // The checks run in order: kind, decisive parse error, recurrence instance, cancelled, no date,
  // several rules. Only then does it dispatch, to a rule first, else the lunar X-property, else
  // RDATEs, else a single note. VTIMEZONE and other kinds are skipped without a word, but journals
  // are listed as refused.
  void Take(icalcomponent* c) {
    const icalcomponent_kind kind = icalcomponent_isa(c);
    if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT) {
      if (kind == ICAL_VJOURNAL_COMPONENT) Refuse("日志", {}, Summary(c), "日志条目不能导入");
      return;
    }
    const std::string title = Summary(c);
    if (std::string error = DecisiveError(c); !error.empty())
      return Refuse("记事", {}, title, "无法读取：" + error);
    icaltimetype start = icalcomponent_get_dtstart(c);
    // A to-do without DTSTART is dated by its DUE.
    if (icaltime_is_null_time(start) && kind == ICAL_VTODO_COMPONENT)
      start = icalcomponent_get_due(c);
    const std::optional<TimeRecord> when = LocalOf(start);
    // The date is worked out before the refusals below, so that their preview lines can show it.
    const std::string date = when ? DateText(*when, false) : std::string();
    if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
      return Refuse("记事", date, title, "这是重复事件中单独修改的一次");
    if (icalcomponent_get_status(c) == ICAL_STATUS_CANCELLED)
      return Refuse("记事", date, title, "已取消");
    if (!when) return Refuse("记事", {}, title, "没有日期，或日期不在 1900–2100 年之间");

    icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (rule && icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY))
      return Refuse("记事", date, title, "有多条重复规则");
    if (rule) return TakeRecurring(c, icalproperty_get_rrule(rule), *when, start.is_date);
    if (HasX(c, ics::kLunarProperty))
      return TakeBirthday(c, *when, start.is_date, ParseLunarX(XValue(c, ics::kLunarProperty)));
    if (icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY)) return TakeExpanded(c, *when);
    TakeNote(c, *when, GuidForUid(Uid(c)));
  }

 private:
  static std::string Summary(icalcomponent* c) { return Text(icalcomponent_get_summary(c)); }

  // Without a UID the identity is the summary plus the DTSTART text, so two events sharing both
  // become one GUID.
  std::string Uid(icalcomponent* c) const {
    if (const char* uid = icalcomponent_get_uid(c); uid && *uid) return uid;
    // No identity: one made of what the event says, so a second import of
    // the same file still finds the first.
    return Summary(c) + "|" + icaltime_as_ical_string(icalcomponent_get_dtstart(c));
  }

  void Refuse(std::string kind, std::string when, std::string title, std::string reason) {
    plan_.refused.push_back(
        {std::move(kind), std::move(when), std::move(title), std::move(reason)});
  }

  void TakeRecurring(icalcomponent* c, const icalrecurrencetype& r, const TimeRecord& when,
                     bool allDay) {
    const std::string title = Summary(c);
    const std::string date = DateText(when, false);
    // RSCALE is compared case-insensitively. Any other calendar scale is refused, and no RSCALE at
    // all means Gregorian.
    const bool lunar = r.rscale && strcasecmp(r.rscale, "CHINESE") == 0;
    if (r.rscale && !lunar)
      return Refuse("记事", date, title, std::string("不支持的历法 RSCALE=") + r.rscale);
    if (r.freq != ICAL_YEARLY_RECURRENCE) {
      const char* freq = icalrecur_freq_to_string(r.freq);
      return Refuse("记事", date, title, std::string("不是每年重复（FREQ=") + Text(freq) + "）");
    }
    // An interval of 0 (not given) or 1 passes.
    if (r.interval > 1) return Refuse("记事", date, title, "每隔几年重复的事件不能导入");
    if (!lunar) {
      // A fixed Gregorian date: no other by-parts, or ones that name the start's own date.
      const bool sameDate =
          (r.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX ||
           (r.by_month[0] == when.month && r.by_month[1] == ICAL_RECURRENCE_ARRAY_MAX)) &&
          (r.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX ||
           (r.by_month_day[0] == when.day && r.by_month_day[1] == ICAL_RECURRENCE_ARRAY_MAX)) &&
          r.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
          r.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
          r.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX;
      if (!sameDate) return Refuse("生日", date, title, "每年重复的日期不固定");
      return TakeBirthday(c, when, allDay, std::nullopt);
    }
    LunarKey key;
    if (r.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX)
      key.month = icalrecurrencetype_month_month(r.by_month[0]);
    if (r.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX) key.day = r.by_month_day[0];
    DayInfo info{};
    BuildDayInfo(when.year, when.month, when.day, info);
    // A missing BYMONTH or BYMONTHDAY is filled from the start's lunar date from our own engine;
    // one that is given must equal that date.
    if (key.month == 0) key.month = info.lunarMonth;
    if (key.day == 0) key.day = info.lunarDay;
    if (key.month != info.lunarMonth || key.day != info.lunarDay)
      return Refuse("农历生日", date, title, "农历规则与开始日期不一致");
    TakeBirthday(c, when, allDay, key);
  }

  void TakeBirthday(icalcomponent* c, const TimeRecord& when, bool allDay,
                    std::optional<LunarKey> lunar) {
    BirthdayData b;
    b.guid = GuidForUid(Uid(c));
    b.name = Summary(c);
    b.solar = !lunar;
    // The group defaults to index 2, the last group, when no category names one.
    b.category = IndexIn(Categories(c), ics::kBirthdayGroups, 2);
    const TimeRecord midnight = MakeTimeRecord(when.year, when.month, when.day);
    TimeRecord at = allDay ? midnight : when;
    // The alarm is measured from midnight of the date, whatever the birthday's time.
    const std::optional<int64_t> offset = AlarmOffsetOf(c, midnight);
    int h = 0, m = 0, s = 0;
    // The X time property wins: "083000" scans as 8, 30 and 0. Failing that, an all-day event with
    // an alarm inside its own day takes the alarm as its time, so TRIGGER:PT9H gives 09:00. A
    // timed event keeps its own time.
    if (std::sscanf(XValue(c, ics::kTimeProperty).c_str(), "%2d%2d%2d", &h, &m, &s) == 3 &&
        h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60) {
      at = MakeTimeRecord(when.year, when.month, when.day, h, m, s);
    } else if (allDay && offset && *offset >= 0 && *offset < 86400) {
      at = ShiftWall(midnight, *offset);  // an alarm on the day: its time is the time of day
    }
    b.time = at;
    // With no alarm the birthday gets kNoRemind; otherwise the code comes from the offset against
    // the chosen time and midnight.
    b.remind = offset ? RemindCodeFor(at, midnight, *offset) : kNoRemind;
    if (lunar) {
      DayInfo info{};
      BuildDayInfo(when.year, when.month, when.day, info);
      // For the X-property path this is the only place its month and day are compared with the
      // start date.
      if (info.lunarMonth != lunar->month || info.lunarDay != lunar->day)
        return Refuse("农历生日", DateText(when, false), b.name, "农历日期与开始日期不一致");
    }
    const IcsImportItem item{b.solar ? "生日" : "农历生日", DateText(b.time, false), b.name, {}};
    // A birthday already known, or already planned from this file, goes to the existing list and
    // not into the plan.
    if (known_.Has(b) || planned_.Has(b)) return Existing(item);
    planned_.Add(b);
    plan_.birthdays.push_back(std::move(b));
    plan_.added.push_back(item);
  }

  // It is called only with offsets from 0 to 86399 added to a midnight, so s is never negative.
  // Midnight plus 34200 gives 09:30:00.
  static TimeRecord ShiftWall(const TimeRecord& t, int64_t seconds) {
    const int64_t s = WallSeconds(t) + seconds;
    const CivilDate d = CivilFromDays(s / 86400);
    const int64_t rest = s % 86400;
    return MakeTimeRecord(d.year, d.month, d.day, static_cast<int>(rest / 3600),
                          static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  }

  void TakeNote(icalcomponent* c, const TimeRecord& when, std::string guid) {
    NoteData n(when);
    n.guid = std::move(guid);
    const std::string summary = Summary(c);
    const std::string description = Text(icalcomponent_get_description(c));
    // With an empty description the summary becomes the text. A description that is the summary,
    // or starts with it followed by a line end, is used alone, so a note exported and imported
    // again does not double its first line. Otherwise the summary and description are joined with
    // a newline.
    if (description.empty())
      n.inf = summary;
    else if (description.compare(0, summary.size(), summary) == 0 &&
             (description.size() == summary.size() || description[summary.size()] == '\n' ||
              description[summary.size()] == '\r'))
      n.inf = description;
    else
      n.inf = summary.empty() ? description : summary + "\n" + description;
    const std::vector<std::string> words = Categories(c);
    SetAttrInt(n.attr, "nc", IndexIn(words, ics::kNoteClasses, 0));
    icalproperty* priority = icalcomponent_get_first_property(c, ICAL_PRIORITY_PROPERTY);
    // A missing PRIORITY becomes 0, which gives np 3; PRIORITY 4 gives np 1.
    SetAttrInt(n.attr, "np",
               ics::NotePriorityFrom(priority ? icalproperty_get_priority(priority) : 0));
    icalproperty* percent = icalcomponent_get_first_property(c, ICAL_PERCENTCOMPLETE_PROPERTY);
    // Any one of the three signs (status COMPLETED, a COMPLETED property, or PERCENT-COMPLETE of
    // at least 100) marks the note finished.
    n.SetFinished(icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED ||
                  icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY) ||
                  (percent && icalproperty_get_percentcomplete(percent) >= 100));
    SetAttrInt(n.attr, "show", 1);
    if (const std::optional<int64_t> offset = AlarmOffsetOf(c, when))
      n.remind = RemindCodeFor(when, when, *offset);
    // The type and uid are set only when present, so NoteData's own values stay otherwise; param
    // is always set, and is empty when absent.
    if (HasX(c, ics::kNoteTypeProperty)) n.type = XValue(c, ics::kNoteTypeProperty);
    if (HasX(c, ics::kNoteUidProperty)) n.uid = XValue(c, ics::kNoteUidProperty);
    n.param = XValue(c, ics::kNoteParamProperty);
    const IcsImportItem item{"记事", DateText(when, true), summary.empty() ? n.inf : summary, {}};
    if (known_.Has(n) || planned_.Has(n)) return Existing(item);
    planned_.Add(n);
    plan_.notes.push_back(std::move(n));
    plan_.added.push_back(item);
  }

  // An event whose program wrote out its dates instead of a rule: a note per date.
  void TakeExpanded(icalcomponent* c, const TimeRecord& when) {
    ++plan_.expandedEvents;
    const std::string uid = Uid(c);
    TakeNote(c, when, GuidForUid(uid + "/" + DateText(when, false)));
    // Collected first: libical keeps one property cursor per component, which
    // the mapping of each date moves.
    std::vector<std::string> lists;
    // Collected into strings before any mapping, because the mapping of each date moves the
    // component's single property cursor.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY))
      lists.push_back(Text(icalproperty_get_value_as_string(p)));
    // The value text carries no TZID parameter, so the start's zone is applied to any RDATE value
    // that is neither a date nor UTC.
    const icaltimezone* zone = icalcomponent_get_dtstart(c).zone;
    for (const std::string& values : lists) {
      // A list value ("20270210,20280130") may also stay in one property.
      size_t start = 0;
      while (start < values.size()) {
        size_t end = values.find(',', start);
        if (end == std::string::npos) end = values.size();
        const std::string one = values.substr(start, end - start);
        start = end + 1;
        // A period "start/end" counts by its start.
        icaltimetype t = icaltime_from_string(one.substr(0, one.find('/')).c_str());
        if (!t.is_date && !icaltime_is_utc(t) && zone) t = icaltime_set_timezone(&t, zone);
        if (const std::optional<TimeRecord> at = LocalOf(t))
          TakeNote(c, *at, GuidForUid(uid + "/" + DateText(*at, false)));
      }
    }
  }

  void Existing(IcsImportItem item) {
    item.reason = "已经有了";
    plan_.existing.push_back(std::move(item));
  }

  // known_ and plan_ are references: the caller's records and plan must outlive the Planner.
  const KnownRecords& known_;
  KnownRecords planned_;  // taken from this file already
  IcsImportPlan& plan_;
};

}  // namespace

// Notes and birthdays keep separate key sets, so a note and a birthday with the same day and text
// do not match each other; GUIDs share one set.
KnownRecords KnownRecords::From(const std::vector<std::unique_ptr<NoteData>>& notes,
                                const std::vector<std::unique_ptr<BirthdayData>>& birthdays) {
  KnownRecords k;
  for (const auto& n : notes) k.Add(*n);
  for (const auto& b : birthdays) k.Add(*b);
  return k;
}

void KnownRecords::Add(const NoteData& note) {
  guids.insert(note.guid);
  noteKeys.insert(KeyOf(note.time, note.inf));
}

void KnownRecords::Add(const BirthdayData& birthday) {
  guids.insert(birthday.guid);
  birthdayKeys.insert(KeyOf(birthday.time, birthday.name));
}

bool KnownRecords::Has(const NoteData& note) const {
  return guids.count(note.guid) || noteKeys.count(KeyOf(note.time, note.inf));
}

bool KnownRecords::Has(const BirthdayData& birthday) const {
  return guids.count(birthday.guid) || birthdayKeys.count(KeyOf(birthday.time, birthday.name));
}

IcsImportPlan PlanIcsImport(icalcomponent* calendar, const KnownRecords& known) {
  IcsImportPlan plan;
  Planner planner(known, plan);
  // Collected first, so that nothing the mapping asks of the calendar (its
  // time zones) can move the component cursor under the walk.
  std::vector<icalcomponent*> children;
  for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT))
    children.push_back(c);
  for (icalcomponent* c : children) planner.Take(c);
  return plan;
}

IcsImportPlan PlanIcsFile(const std::string& path, const KnownRecords& known) {
  IcsImportPlan plan;
  std::string text;
  if (!ReadIcsFile(path, text, plan.error)) return plan;
  IcsParsed parsed = ParseIcsText(text);
  // The parsed tree now holds everything needed, so the file text is released before the mapping.
  text = std::string();  // the tree holds what is needed now
  if (!parsed.calendar) {
    plan.error = parsed.error;
    return plan;
  }
  return PlanIcsImport(parsed.calendar.get(), known);
}

// Any other UID is hashed with SHA-1 under the fixed namespace, so the same UID yields the same
// GUID on every import.
std::string GuidForUid(const std::string& uid) {
  if (IsOwnGuid(uid)) return uid;
  uuid_t ns, id;
  std::memcpy(ns, kUidNamespace, sizeof ns);
  uuid_generate_sha1(id, ns, uid.data(), uid.size());
  return FormatGuid(id);
}

// The second clause is added only when some event was expanded into dated notes.
std::string PlanSummary(const IcsImportPlan& plan) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "将添加 %zu 条，已有 %zu 条，无法导入 %zu 条", plan.added.size(),
                plan.existing.size(), plan.refused.size());
  std::string out = buf;
  if (plan.expandedEvents > 0) {
    std::snprintf(buf, sizeof buf, "；%zu 个事件没有农历规则，按公历日期导入", plan.expandedEvents);
    out += buf;
  }
  return out;
}

}  // namespace vr
