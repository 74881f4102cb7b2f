#pragma once
#include <vector>

#include "records/BirthdayData.h"
#include "records/FlagData.h"
#include "records/NoteData.h"
#include "records/PassData.h"

namespace vr {

enum class RecordChange { Added = 0, Modified = 1, Deleted = 2 };

// Observers of the records manager. Called on the UI thread, synchronously, in
// registration order, after the change is in memory and in the file. During a
// Deleted call the record is still intact; it is destroyed right after the
// last observer returns. Results are ignored.
class NoteMgrDel {
 public:
  virtual ~NoteMgrDel() = default;
  virtual bool OnNoteChanged(const NoteData* note, RecordChange change) = 0;
  virtual bool OnFlagChanged(const FlagData*, RecordChange) { return false; }
  // Many notes added at once (an import). Each is announced as Added unless
  // the view, which would otherwise redo its work per note, refreshes once.
  virtual void OnNotesAdded(const std::vector<const NoteData*>& notes) {
    for (const NoteData* n : notes) OnNoteChanged(n, RecordChange::Added);
  }
  // Many notes modified, or many deleted, at once (a sync's pull), as
  // OnNotesAdded. Deleted ones are intact until every observer has returned.
  virtual void OnNotesChanged(const std::vector<const NoteData*>& notes, RecordChange change) {
    for (const NoteData* n : notes) OnNoteChanged(n, change);
  }
};

class BirthMgrDel {
 public:
  virtual ~BirthMgrDel() = default;
  virtual bool OnBirthdayChanged(const BirthdayData* birthday, RecordChange change) = 0;
  // Many birthdays added at once, as NoteMgrDel::OnNotesAdded.
  virtual void OnBirthdaysAdded(const std::vector<const BirthdayData*>& birthdays) {
    for (const BirthdayData* b : birthdays) OnBirthdayChanged(b, RecordChange::Added);
  }
  // Many birthdays modified, or many deleted, at once, as NoteMgrDel::OnNotesChanged.
  virtual void OnBirthdaysChanged(const std::vector<const BirthdayData*>& birthdays,
                                  RecordChange change) {
    for (const BirthdayData* b : birthdays) OnBirthdayChanged(b, change);
  }
};

class PassMgrDel {
 public:
  virtual ~PassMgrDel() = default;
  virtual bool OnPassChanged(const PassData* entry, RecordChange change) = 0;
};

}  // namespace vr
