#pragma once
#include <ctime>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "interop/IcalHandle.h"
#include "records/BirthdayData.h"
#include "records/NoteData.h"

namespace vr {

// What the records already hold, in the form an import compares against: a
// record is already there when its identity is, or when one of the same kind
// has the same date and the same text (a note's content, a birthday's name).
// A plain copy, so the comparison can run on a worker thread.
struct KnownRecords {
  std::unordered_set<std::string> guids;
  std::unordered_set<std::string> noteKeys;      // DuplicateKey of each note
  std::unordered_set<std::string> birthdayKeys;  // DuplicateKey of each birthday

  static KnownRecords From(const std::vector<std::unique_ptr<NoteData>>& notes,
                           const std::vector<std::unique_ptr<BirthdayData>>& birthdays);
  void Add(const NoteData& note);
  void Add(const BirthdayData& birthday);
  bool Has(const NoteData& note) const;
  bool Has(const BirthdayData& birthday) const;
};

// One line of the preview: what, when, and (for what cannot be taken) why.
struct IcsImportItem {
  std::string kind;  // "记事", "生日", "农历生日"
  std::string when;  // "2026-03-05 14:30" or "1990-05-12"
  std::string title;
  std::string reason;  // empty unless refused or already there
};

// The outcome of reading a calendar against the records: what would be
// added, what is already there, what cannot be taken and why. Nothing is
// written: the caller hands `notes` and `birthdays` to the records manager
// (all in one transaction) once the user agrees.
struct IcsImportPlan {
  std::vector<NoteData> notes;
  std::vector<BirthdayData> birthdays;
  std::vector<IcsImportItem> added, existing, refused;
  // Events that carried only expanded dates (RDATEs) and no lunar rule:
  // imported as notes on their Gregorian dates.
  size_t expandedEvents = 0;
  std::string error;  // the whole file was refused (set by the caller's parse step)

  bool Empty() const { return notes.empty() && birthdays.empty(); }
};

// Maps the VEVENTs and VTODOs of a VCALENDAR: a single event or to-do
// becomes a note, a yearly one a birthday (lunar under RSCALE=CHINESE or with
// X-VESKORILI-LUNAR), an event with only expanded dates one note per date;
// other recurrences, cancelled events and single changed instances are
// refused with their reason. Times with a zone are converted to the local
// wall clock of this process.
IcsImportPlan PlanIcsImport(icalcomponent* calendar, const KnownRecords& known);

// Reads, checks and maps a file in one go; a file that cannot be read or
// parsed comes back with `error` set and nothing to add.
IcsImportPlan PlanIcsFile(const std::string& path, const KnownRecords& known);

// The record identity for a foreign UID: our own GUID texts stay as they
// are; any other UID maps to a name-based GUID (SHA-1, RFC 4122 version 5),
// so importing the same file twice finds the first copy.
std::string GuidForUid(const std::string& uid);

// The plan's summary in one line ("将添加 3 条，已有 1 条，无法导入 2 条").
std::string PlanSummary(const IcsImportPlan& plan);

}  // namespace vr
