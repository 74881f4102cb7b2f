#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <variant>

#include "records/BirthdayData.h"
#include "records/NoteData.h"

namespace vr {

// A note or a birthday, the two kinds of record a calendar server keeps
// for us (never the vault, never day flags).
struct SyncRecord {
  std::variant<NoteData, BirthdayData> value;

  bool IsNote() const { return std::holds_alternative<NoteData>(value); }
  const std::string& Guid() const;
  // Whether `expanded` would drop anything: a lunar birthday's rule.
  bool IsLunarBirthday() const;
  // The same record under a new identity, marked in its text as the copy a
  // conflict kept ("（冲突副本）" after the title or name).
  SyncRecord ConflictCopy(const std::string& newGuid) const;
};

// The record as one calendar resource (a VCALENDAR with one component) in
// the program's iCalendar mapping, its UID set to `uid` (the server's name
// for it, which for a record made elsewhere is not our identity). DTSTAMP is
// `changedAt`: the time of the change, which decides conflicts. `expanded`
// leaves out a lunar birthday's RSCALE rule (for servers that refuse it):
// the yearly dates and the lunar property stay, and our import still reads
// it as lunar.
std::string ResourceText(const SyncRecord& record, const std::string& uid, std::time_t changedAt,
                         bool expanded);

// What a resource holds, when it maps to exactly one note or birthday; its
// UID in `uid`. Anything else (a refused or unreadable component, several
// records) is nullopt: the sync leaves such a resource alone.
std::optional<SyncRecord> RecordFromResource(const std::string& text, std::string* uid = nullptr);

// When the resource's content last changed: LAST-MODIFIED, else DTSTAMP;
// 0 when it says neither.
std::time_t ResourceChangeTime(const std::string& text);

// A short text that is equal for two records exactly when the mapping
// writes them alike (the time of writing aside).
std::string Fingerprint(const SyncRecord& record);

}  // namespace vr
