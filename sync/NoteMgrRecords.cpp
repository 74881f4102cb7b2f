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

bool NoteMgrRecords::Remove(const std::string& guid, bool note) {
  if (note) return !manager_.FindNote(guid) || manager_.DeleteNote(guid);
  return !manager_.FindBirthday(guid) || manager_.DeleteBirthday(guid);
}

}  // namespace vr
