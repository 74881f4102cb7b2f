#pragma once
#include <string>
#include <vector>

#include "records/BirthdayData.h"
#include "records/NoteData.h"

namespace vr {

// Notes and birthdays added, replaced (by identity) and deleted (by identity)
// together, as a sync's pull brings them: the records manager writes them in
// one transaction and tells each view once per kind of change.
struct RecordBatch {
  std::vector<NoteData> addedNotes, changedNotes;
  std::vector<BirthdayData> addedBirthdays, changedBirthdays;
  std::vector<std::string> deletedNotes, deletedBirthdays;

  bool Empty() const {
    return addedNotes.empty() && changedNotes.empty() && addedBirthdays.empty() &&
           changedBirthdays.empty() && deletedNotes.empty() && deletedBirthdays.empty();
  }
};

}  // namespace vr
