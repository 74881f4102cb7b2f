/*
 * Converts between sync records and iCalendar resource text through the program's ICS export and
 * import. ResourceText writes a record under a given UID, and RecordFromResource reads one back
 * only when it holds exactly one event or to-do that the import maps to a single note or birthday.
 * ResourceChangeTime reads the resource's change time, Fingerprint hashes an export fixed in time
 * so equal content gives equal fingerprints across runs, and ConflictCopy builds the renamed
 * duplicate kept when both sides changed.
 */
#include "sync/SyncRecord.h"

#include <cstdint>
#include <cstdio>

#include "interop/IcsExport.h"
#include "interop/IcsImport.h"
#include "interop/IcsText.h"

namespace vr {
namespace {

constexpr char kCopyMark[] = "（冲突副本）";

// The one VEVENT or VTODO of a parsed resource.
icalcomponent* OnlyComponent(icalcomponent* calendar) {
  icalcomponent* found = nullptr;
  for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
    const icalcomponent_kind kind = icalcomponent_isa(c);
    if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT) continue;
    // A second VEVENT or VTODO means the resource holds more than one record, so none is chosen;
    // other kinds, such as time zones, are skipped.
    if (found) return nullptr;
    found = c;
  }
  return found;
}

std::string Export(const SyncRecord& record, std::time_t now, int lunarYears) {
  IcsExportOptions options;
  options.now = now;
  options.lunarYears = lunarYears;
  std::vector<const NoteData*> notes;
  std::vector<const BirthdayData*> birthdays;
  // Exactly one of the two lists gets an entry, so the export holds this record alone.
  if (const auto* n = std::get_if<NoteData>(&record.value)) notes.push_back(n);
  if (const auto* b = std::get_if<BirthdayData>(&record.value)) birthdays.push_back(b);
  return ExportIcs(notes, birthdays, options);
}

uint64_t Fnv1a(const std::string& text) {
  // FNV-1a over the bytes: each byte is XORed in, then the hash is multiplied by the prime, so
  // byte order changes the result.
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

const std::string& SyncRecord::Guid() const {
  if (const auto* n = std::get_if<NoteData>(&value)) return n->guid;
  return std::get<BirthdayData>(value).guid;
}

bool SyncRecord::IsLunarBirthday() const {
  const auto* b = std::get_if<BirthdayData>(&value);
  return b && !b->solar;
}

SyncRecord SyncRecord::ConflictCopy(const std::string& newGuid) const {
  SyncRecord copy = *this;
  if (auto* n = std::get_if<NoteData>(&copy.value)) {
    n->guid = newGuid;
    // The mark goes at the end of the first line, before the first CR or LF; for example, "Buy
    // milk\nat noon" becomes "Buy milk" plus the mark, then the rest. A one-line text gets it at
    // the end.
    const size_t end = n->inf.find_first_of("\r\n");
    n->inf.insert(end == std::string::npos ? n->inf.size() : end, kCopyMark);
  } else {
    auto& b = std::get<BirthdayData>(copy.value);
    b.guid = newGuid;
    b.name += kCopyMark;
  }
  return copy;
}

std::string ResourceText(const SyncRecord& record, const std::string& uid, std::time_t changedAt,
                         bool expanded) {
  std::string text = Export(record, changedAt, IcsExportOptions{}.lunarYears);
  // Parsing is needed only to set another UID or to drop the rules for the expanded lunar form.
  if (uid == record.Guid() && !(expanded && record.IsLunarBirthday())) return text;
  IcsParsed parsed = ParseIcsText(text);
  icalcomponent* c = parsed.calendar ? OnlyComponent(parsed.calendar.get()) : nullptr;
  // An export that does not parse to exactly one component is sent unchanged.
  if (!c) return text;
  icalcomponent_set_uid(c, uid.c_str());
  if (expanded && record.IsLunarBirthday()) {
    while (icalproperty* rule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY)) {
      icalcomponent_remove_property(c, rule);
      icalproperty_free(rule);
    }
  }
  return IcalText(parsed.calendar.get());
}

std::optional<SyncRecord> RecordFromResource(const std::string& text, std::string* uid) {
  IcsParsed parsed = ParseIcsText(text);
  if (!parsed.calendar) return std::nullopt;
  icalcomponent* c = OnlyComponent(parsed.calendar.get());
  if (!c) return std::nullopt;
  // Planned against no known records, so the result depends on the text alone; anything other than
  // one note or birthday is refused.
  IcsImportPlan plan = PlanIcsImport(parsed.calendar.get(), KnownRecords{});
  if (plan.notes.size() + plan.birthdays.size() != 1) return std::nullopt;
  if (uid) {
    const char* value = icalcomponent_get_uid(c);
    *uid = value ? value : "";
  }
  if (!plan.notes.empty()) return SyncRecord{std::move(plan.notes.front())};
  return SyncRecord{std::move(plan.birthdays.front())};
}

std::time_t ResourceChangeTime(const std::string& text) {
  IcsParsed parsed = ParseIcsText(text);
  icalcomponent* c = parsed.calendar ? OnlyComponent(parsed.calendar.get()) : nullptr;
  if (!c) return 0;
  // LAST-MODIFIED is tried first and DTSTAMP only if it is missing or null; a zoneless time is
  // read as UTC. 0 when neither is present, which makes a pending local change win in TakeRemote.
  for (icalproperty_kind kind : {ICAL_LASTMODIFIED_PROPERTY, ICAL_DTSTAMP_PROPERTY}) {
    if (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
      const icaltimetype t = kind == ICAL_LASTMODIFIED_PROPERTY ? icalproperty_get_lastmodified(p)
                                                                : icalproperty_get_dtstamp(p);
      if (!icaltime_is_null_time(t))
        return icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
    }
  }
  return 0;
}

std::string Fingerprint(const SyncRecord& record) {
  char text[24];
  // Time 0 and lunarYears 0 keep the hash independent of when it runs; the result is 16 hex
  // digits, e.g. hash 1 gives "0000000000000001".
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(Fnv1a(Export(record, 0, 0))));
  return text;
}

}  // namespace vr
