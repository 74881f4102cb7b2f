/*
 * Adapts the records manager to the sync engine's local side. Snapshot copies every note and
 * birthday into sync records, Store and Remove act on one record, and ApplyAll sorts a whole pull
 * into a single batch for the manager. Each path picks add or update by whether the manager
 * already holds the identity, so storing the same record twice replaces it rather than duplicating
 * it.
 */
#include "sync/NoteMgrRecords.h"

#include <string_view>
#include <unordered_set>

namespace vr {

std::vector<SyncRecord> NoteMgrRecords::Snapshot() {
  std::vector<SyncRecord> all;
  // Sized for both lists, so the pushes below do not reallocate.
  all.reserve(manager_.Notes().size() + manager_.Birthdays().size());
  for (const auto& note : manager_.Notes()) all.push_back({*note});
  for (const auto& birthday : manager_.Birthdays()) all.push_back({*birthday});
  return all;
}

// A record that is not a note must hold a BirthdayData, since std::get below is unchecked
// otherwise.
bool NoteMgrRecords::Store(const SyncRecord& record) {
  if (const auto* note = std::get_if<NoteData>(&record.value))
    return manager_.FindNote(note->guid) ? manager_.UpdateNote(*note) : manager_.AddNote(*note);
  const auto& birthday = std::get<BirthdayData>(record.value);
  return manager_.FindBirthday(birthday.guid) ? manager_.UpdateBirthday(birthday)
                                              : manager_.AddBirthday(birthday);
}

bool NoteMgrRecords::ApplyAll(const std::vector<SyncRecord>& records,
                              const std::vector<SyncRemoval>& removals) {
  // Looked up once: a first pull brings thousands of records.
  std::unordered_set<std::string_view> notesHere, birthdaysHere;
  // The views point into the manager's own guid strings, so they stay valid only until
  // ApplyRecords changes the records.
  for (const auto& note : manager_.Notes()) notesHere.insert(note->guid);
  for (const auto& birthday : manager_.Birthdays()) birthdaysHere.insert(birthday->guid);
  RecordBatch batch;
  for (const SyncRecord& record : records) {
    if (const auto* note = std::get_if<NoteData>(&record.value)) {
      (notesHere.count(note->guid) ? batch.changedNotes : batch.addedNotes).push_back(*note);
    } else {
      const auto& birthday = std::get<BirthdayData>(record.value);
      (birthdaysHere.count(birthday.guid) ? batch.changedBirthdays : batch.addedBirthdays)
          .push_back(birthday);
    }
  }
  // Absent ones count as removed.
  for (const SyncRemoval& removal : removals) {
    // The note flag picks which set is checked, so a note and a birthday that share a guid are
    // kept apart.
    if (removal.note && notesHere.count(removal.guid))
      batch.deletedNotes.push_back(removal.guid);
    else if (!removal.note && birthdaysHere.count(removal.guid))
      batch.deletedBirthdays.push_back(removal.guid);
  }
  return manager_.ApplyRecords(batch);
}

bool NoteMgrRecords::Remove(const std::string& guid, bool note) {
  // An absent record counts as removed, so removing twice still returns true; otherwise the
  // manager's delete decides.
  if (note) return !manager_.FindNote(guid) || manager_.DeleteNote(guid);
  return !manager_.FindBirthday(guid) || manager_.DeleteBirthday(guid);
}

}  // namespace vr
