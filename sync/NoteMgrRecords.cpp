#include "sync/NoteMgrRecords.h"

namespace vr {

std::vector<SyncRecord> NoteMgrRecords::Snapshot() {
  std::vector<SyncRecord> all;
  all.reserve(manager_.Notes().size() + manager_.Birthdays().size());
  for (const auto& note : manager_.Notes()) all.push_back({*note});
  for (const auto& birthday : manager_.Birthdays()) all.push_back({*birthday});
  return all;
}

bool NoteMgrRecords::Store(const SyncRecord& record) {
  if (const auto* note = std::get_if<NoteData>(&record.value))
    return manager_.FindNote(note->guid) ? manager_.UpdateNote(*note) : manager_.AddNote(*note);
  const auto& birthday = std::get<BirthdayData>(record.value);
  return manager_.FindBirthday(birthday.guid) ? manager_.UpdateBirthday(birthday)
                                              : manager_.AddBirthday(birthday);
}

bool NoteMgrRecords::StoreAll(const std::vector<SyncRecord>& records) {
  std::vector<NoteData> newNotes;
  std::vector<BirthdayData> newBirthdays;
  std::vector<const SyncRecord*> changed;
  for (const SyncRecord& record : records) {
    if (const auto* note = std::get_if<NoteData>(&record.value)) {
      if (manager_.FindNote(note->guid))
        changed.push_back(&record);
      else
        newNotes.push_back(*note);
    } else {
      const auto& birthday = std::get<BirthdayData>(record.value);
      if (manager_.FindBirthday(birthday.guid))
        changed.push_back(&record);
      else
        newBirthdays.push_back(birthday);
    }
  }
  if ((!newNotes.empty() || !newBirthdays.empty()) && !manager_.AddRecords(newNotes, newBirthdays))
    return false;
  bool ok = true;
  for (const SyncRecord* record : changed) ok = Store(*record) && ok;
  return ok;
}

bool NoteMgrRecords::Remove(const std::string& guid, bool note) {
  if (note) return !manager_.FindNote(guid) || manager_.DeleteNote(guid);
  return !manager_.FindBirthday(guid) || manager_.DeleteBirthday(guid);
}

}  // namespace vr
