/*
 * Keeps the in-memory lists of notes, birthdays, password entries and day flags in step with the
 * on-disk store, and tells observers after each change. Each add, update or delete writes the
 * store first and touches the lists only once that succeeds, taking listLock_ around the list
 * edits, then reschedules today's reminders and notifies. Password rows stay sealed in the store;
 * opening the vault gets a key from the lock row, reseals legacy rows, and decrypts user and pass
 * into memory until CloseVault wipes them. RebuildToday fills today_ from every record, and
 * CheckDue hands due entries to the presenter.
 */
#include "records/NoteMgr.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include <sodium.h>

#include "platform/CoreDumps.h"
#include "platform/Paths.h"
#include "records/StoredTextCodec.h"
#include "records/TimeMath.h"
#include "records/VaultCipher.h"
#include "records/VaultKeyStore.h"

namespace vr {
namespace {

constexpr char kFileName[] = "NoteMgr.db";

// Iterates over a copy, so an observer may unregister itself while called
// (`observers` is the live list, which that changes).
template <class Observer, class Call>
void NotifyAll(const std::vector<Observer*>& observers, Call call) {
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
  const std::vector<Observer*> snapshot = observers;
  for (Observer* o : snapshot) call(o);
}

// Linear search that returns the list's end when nothing matches; the Find methods below turn that
// into null.
template <class T, class Pred>
typename std::vector<std::unique_ptr<T>>::const_iterator FindIn(
    const std::vector<std::unique_ptr<T>>& list, Pred pred) {
  return std::find_if(list.begin(), list.end(),
                      [&](const std::unique_ptr<T>& r) { return pred(*r); });
}

// Takes the record out of its list, keeping the order of the rest.
template <class T>
std::unique_ptr<T> TakeOut(std::vector<std::unique_ptr<T>>& list, const T* record) {
  // Precondition: `record` is in `list`. Each caller passes a pointer it has just found there.
  auto it = std::find_if(list.begin(), list.end(),
                         [record](const std::unique_ptr<T>& r) { return r.get() == record; });
  std::unique_ptr<T> owned = std::move(*it);
  list.erase(it);
  return owned;
}

// Takes the records with these identities out of their list in one pass,
// keeping the order of the rest.
template <class T>
std::vector<std::unique_ptr<T>> TakeOutAll(std::vector<std::unique_ptr<T>>& list,
                                           const std::vector<std::string>& guids) {
  std::vector<std::unique_ptr<T>> taken;
  if (guids.empty()) return taken;
  // The set holds views of the caller's strings, which stay alive for the whole call.
  const std::unordered_set<std::string_view> wanted(guids.begin(), guids.end());
  // Moving a match out leaves a null slot, and the erase below removes every null slot in one
  // sweep. Example: list [a,b,c] with guids {b} gives taken [b] and list [a,c].
  for (std::unique_ptr<T>& r : list)
    if (wanted.count(r->guid)) taken.push_back(std::move(r));
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  return taken;
}

// The stored records with these identities, in the order given (each found).
template <class T, class Changed>
std::vector<T*> StoredOf(const std::vector<std::unique_ptr<T>>& list,
                         const std::vector<Changed>& changed) {
  // Indexing by identity once makes each changed record a hash lookup. at throws when a guid is
  // missing, so callers check presence first (ApplyRecords runs BatchFits).
  std::unordered_map<std::string_view, T*> byGuid;
  for (const auto& r : list) byGuid.emplace(r->guid, r.get());
  std::vector<T*> stored;
  for (const Changed& c : changed) stored.push_back(byGuid.at(c.guid));
  return stored;
}

// Non-owning views in the same order, for observers, while the owners stay alive in the caller.
template <class T>
std::vector<const T*> Views(const std::vector<std::unique_ptr<T>>& owned) {
  std::vector<const T*> out;
  for (const auto& r : owned) out.push_back(r.get());
  return out;
}

}  // namespace

// `keys` may be null; NewLock then wraps the vault key with the code instead.
NoteMgr::NoteMgr(const Clock& clock, VaultKeyStore* keys) : clock_(clock), keys_(keys) {}

// Closing the vault here wipes the decrypted texts before the records are freed.
NoteMgr::~NoteMgr() { CloseVault(); }

// ---------------------------------------------------------------- lifecycle

OpenResult NoteMgr::Load() {
  const std::string folder = DataFolder();
  // A folder that cannot be made shows as a database that cannot be opened.
  (void)MakePrivateFolder(folder);
  return LoadFile(JoinPath(folder, kFileName));
}

OpenResult NoteMgr::LoadFile(const std::string& path) {
  // A second load on an open store changes nothing and reports Opened, keeping the lists as they
  // are.
  if (store_.IsOpen()) return OpenResult{OpenStatus::Opened, {}, {}};
  LoadedRecords loaded;
  // Open fills `loaded`; even on NotOpened or Recovered the lists below take what it holds, and
  // the manager works in memory.
  OpenResult result = store_.Open(path, clock_.Now(), loaded);
  if (result.status == OpenStatus::NotOpened) {
    std::fprintf(stderr, "records: %s could not be opened (%s); records stay in memory only\n",
                 path.c_str(), result.error.c_str());
  } else if (result.status == OpenStatus::Recovered) {
    std::fprintf(stderr, "records: %s was damaged; kept as %s, starting empty\n", path.c_str(),
                 result.keptAside.c_str());
  }
  std::lock_guard<std::mutex> guard(listLock_);
  notes_ = std::move(loaded.notes);
  // The stored lock row becomes lock_, which decides how the vault opens.
  lock_ = ParseLockRow(loaded.lockRow);
  flags_ = std::move(loaded.flags);
  passes_ = std::move(loaded.passes);
  birthdays_ = std::move(loaded.birthdays);
  // Kept so later callers can see how the last load went.
  lastLoad_ = result;
  return result;
}

void NoteMgr::Close() { store_.Close(); }

// ---------------------------------------------------------------- lookups

NoteData* NoteMgr::FindNote(std::string_view guid) const {
  auto it = FindIn(notes_, [guid](const NoteData& n) { return n.guid == guid; });
  return it == notes_.end() ? nullptr : it->get();
}

BirthdayData* NoteMgr::FindBirthday(std::string_view guid) const {
  auto it = FindIn(birthdays_, [guid](const BirthdayData& b) { return b.guid == guid; });
  return it == birthdays_.end() ? nullptr : it->get();
}

// Only the guid of `entry` is compared; its other fields are ignored.
PassData* NoteMgr::FindPass(const PassData& entry) const {
  auto it = FindIn(passes_, [&entry](const PassData& p) { return p.guid == entry.guid; });
  return it == passes_.end() ? nullptr : it->get();
}

FlagData* NoteMgr::FindFlag(int day, int flag) const {
  // A flag is identified by its (day, flag) pair; AddFlag refuses a second one.
  auto it = FindIn(flags_, [=](const FlagData& f) { return f.day == day && f.flag == flag; });
  return it == flags_.end() ? nullptr : it->get();
}

// ---------------------------------------------------------------- notes

bool NoteMgr::AddNote(const NoteData& note) {
  // A closed store or a known guid refuses the add. The store is written first, so a failed insert
  // leaves the list untouched.
  if (!store_.IsOpen() || FindNote(note.guid)) return false;
  auto record = std::make_unique<NoteData>(note);
  if (!store_.InsertNote(*record)) return false;
  // Taken before the move: the list's unique_ptr owns the same object, so `stored` stays valid.
  NoteData* stored = record.get();
  {
    std::lock_guard<std::mutex> guard(listLock_);
    notes_.push_back(std::move(record));
  }
  // replace is false because a new guid has no reminder entries yet.
  ScheduleNote(*stored, false);
  NotifyNote(stored, RecordChange::Added);
  return true;
}

bool NoteMgr::UpdateNote(const NoteData& note) {
  NoteData* stored = FindNote(note.guid);
  if (!store_.IsOpen() || !stored) return false;
  if (!store_.UpdateNote(note)) return false;
  // `note` may be the stored record itself (SetFinished edits it in place); then there is nothing
  // to copy.
  if (stored != &note) {
    std::lock_guard<std::mutex> guard(listLock_);
    *stored = note;
  }
  // replace drops this guid's old entries before the new reminder time is added.
  ScheduleNote(*stored, true);
  NotifyNote(stored, RecordChange::Modified);
  return true;
}

// Sets `nf` on the given record. With save, a failed update puts the old attributes back so memory
// matches the store; without save only memory changes and the result is true.
bool NoteMgr::SetFinished(NoteData& note, bool finished, bool save) {
  const AttrMap before = note.attr;
  note.SetFinished(finished);
  if (!save || UpdateNote(note)) return true;
  note.attr = before;
  return false;
}

bool NoteMgr::DeleteNote(std::string_view guid) {
  NoteData* stored = FindNote(guid);
  if (!stored) return false;
  const std::string id = stored->guid;  // `guid` may view the record itself
  // With the store closed the note is still dropped from memory; an open store that fails keeps
  // it.
  if (store_.IsOpen() && !store_.DeleteNote(id)) return false;
  // Its pending reminders go first, so none fires for a removed note.
  DropEntries(id);
  std::unique_ptr<NoteData> owned;
  {
    std::lock_guard<std::mutex> guard(listLock_);
    owned = TakeOut(notes_, stored);
  }
  // `owned` keeps the record alive through the notification, so observers get a valid pointer; it
  // is freed on return.
  NotifyNote(owned.get(), RecordChange::Deleted);
  return true;
}

// ---------------------------------------------------------------- birthdays

bool NoteMgr::AddBirthday(const BirthdayData& birthday) {
  if (!store_.IsOpen() || FindBirthday(birthday.guid)) return false;
  auto record = std::make_unique<BirthdayData>(birthday);
  if (!store_.InsertBirthday(*record)) return false;
  BirthdayData* stored = record.get();
  {
    std::lock_guard<std::mutex> guard(listLock_);
    birthdays_.push_back(std::move(record));
  }
  ScheduleBirthday(*stored, false);
  NotifyBirthday(stored, RecordChange::Added);
  return true;
}

bool NoteMgr::UpdateBirthday(const BirthdayData& birthday) {
  BirthdayData* stored = FindBirthday(birthday.guid);
  if (!store_.IsOpen() || !stored) return false;
  if (!store_.UpdateBirthday(birthday)) return false;
  if (stored != &birthday) {
    std::lock_guard<std::mutex> guard(listLock_);
    *stored = birthday;
  }
  ScheduleBirthday(*stored, true);
  NotifyBirthday(stored, RecordChange::Modified);
  return true;
}

bool NoteMgr::DeleteBirthday(std::string_view guid) {
  BirthdayData* stored = FindBirthday(guid);
  if (!stored) return false;
  const std::string id = stored->guid;
  if (store_.IsOpen() && !store_.DeleteBirthday(id)) return false;
  std::unique_ptr<BirthdayData> owned;
  {
    std::lock_guard<std::mutex> guard(listLock_);
    owned = TakeOut(birthdays_, stored);
  }
  // Entries are dropped after the record leaves the list here; either order leaves neither behind.
  DropEntries(id);
  NotifyBirthday(owned.get(), RecordChange::Deleted);
  return true;
}

// ---------------------------------------------------------------- several at once

bool NoteMgr::AddRecords(const std::vector<NoteData>& notes,
                         const std::vector<BirthdayData>& birthdays) {
  // Adds only, under the same checks as any batch, so one known guid rejects the whole call.
  RecordBatch batch;
  batch.addedNotes = notes;
  batch.addedBirthdays = birthdays;
  return ApplyRecords(batch);
}

bool NoteMgr::BatchFits(const RecordBatch& batch) const {
  // Sets of identities, built once: a pull of thousands must not search the
  // lists once per record.
  std::unordered_set<std::string_view> notesHere, birthdaysHere;
  for (const auto& n : notes_) notesHere.insert(n->guid);
  for (const auto& b : birthdays_) birthdaysHere.insert(b->guid);
  std::unordered_set<std::string_view> seen;
  // A guid fits when it appears once for its kind in the batch and is present exactly when
  // expected: absent for adds, present for changes and deletes. Example: a note guid both changed
  // and deleted fails at its second sighting.
  auto fits = [&seen](const auto& here, std::string_view guid, bool present) {
    return seen.insert(guid).second && (here.count(guid) != 0) == present;
  };
  for (const NoteData& n : batch.addedNotes)
    if (!fits(notesHere, n.guid, false)) return false;
  for (const NoteData& n : batch.changedNotes)
    if (!fits(notesHere, n.guid, true)) return false;
  for (const std::string& guid : batch.deletedNotes)
    if (!fits(notesHere, guid, true)) return false;
  // Notes and birthdays are separate identity spaces, so the seen set starts again.
  seen.clear();
  for (const BirthdayData& b : batch.addedBirthdays)
    if (!fits(birthdaysHere, b.guid, false)) return false;
  for (const BirthdayData& b : batch.changedBirthdays)
    if (!fits(birthdaysHere, b.guid, true)) return false;
  for (const std::string& guid : batch.deletedBirthdays)
    if (!fits(birthdaysHere, guid, true)) return false;
  return true;
}

bool NoteMgr::ApplyRecords(const RecordBatch& batch) {
  // The whole batch is checked before anything is written, so a bad one changes neither store nor
  // lists.
  if (!store_.IsOpen() || !BatchFits(batch)) return false;
  // An empty batch succeeds without touching the store.
  if (batch.Empty()) return true;
  if (!store_.WriteBatch(batch)) return false;
  // Deletions leave the list before additions are appended, so the first added note lands at this
  // index. BatchFits makes every deleted guid present and unique, so the subtraction never goes
  // below zero. Example: 10 notes, 2 deleted, 3 added: the new ones sit at 8, 9 and 10.
  const size_t firstNote = notes_.size() - batch.deletedNotes.size();
  const size_t firstBirthday = birthdays_.size() - batch.deletedBirthdays.size();
  // Gathered before any removal; changed and deleted guids never overlap (BatchFits), so none of
  // these points at a record taken out below.
  std::vector<NoteData*> changedNotes = StoredOf(notes_, batch.changedNotes);
  std::vector<BirthdayData*> changedBirthdays = StoredOf(birthdays_, batch.changedBirthdays);
  std::vector<std::unique_ptr<NoteData>> goneNotes;
  std::vector<std::unique_ptr<BirthdayData>> goneBirthdays;
  {
    std::lock_guard<std::mutex> guard(listLock_);
    // The i-th pointer matches the i-th changed record, since StoredOf keeps the batch order.
    for (size_t i = 0; i < changedNotes.size(); ++i) *changedNotes[i] = batch.changedNotes[i];
    for (size_t i = 0; i < changedBirthdays.size(); ++i)
      *changedBirthdays[i] = batch.changedBirthdays[i];
    goneNotes = TakeOutAll(notes_, batch.deletedNotes);
    goneBirthdays = TakeOutAll(birthdays_, batch.deletedBirthdays);
    for (const NoteData& n : batch.addedNotes) notes_.push_back(std::make_unique<NoteData>(n));
    for (const BirthdayData& b : batch.addedBirthdays)
      birthdays_.push_back(std::make_unique<BirthdayData>(b));
  }
  // Every record is in place (or gone) before the first observer hears of any.
  for (const NoteData* n : changedNotes) ScheduleNote(*n, true);
  for (const BirthdayData* b : changedBirthdays) ScheduleBirthday(*b, true);
  // The deleted records are still owned here, so their guids are readable while their entries are
  // dropped.
  for (const auto& n : goneNotes) DropEntries(n->guid);
  for (const auto& b : goneBirthdays) DropEntries(b->guid);
  // Schedules and announces the appended records from the indexes worked out above.
  AnnounceAdded(firstNote, firstBirthday);
  const std::vector<const NoteData*> modifiedNotes(changedNotes.begin(), changedNotes.end());
  const std::vector<const NoteData*> deletedNotes = Views(goneNotes);
  const std::vector<const BirthdayData*> modifiedBirthdays(changedBirthdays.begin(),
                                                           changedBirthdays.end());
  const std::vector<const BirthdayData*> deletedBirthdays = Views(goneBirthdays);
  // Changes go out as one list per kind: modified notes, deleted notes, then the same for
  // birthdays.
  if (!modifiedNotes.empty())
    NotifyAll(noteObservers_,
              [&](NoteMgrDel* o) { o->OnNotesChanged(modifiedNotes, RecordChange::Modified); });
  if (!deletedNotes.empty())
    NotifyAll(noteObservers_,
              [&](NoteMgrDel* o) { o->OnNotesChanged(deletedNotes, RecordChange::Deleted); });
  if (!modifiedBirthdays.empty())
    NotifyAll(birthObservers_, [&](BirthMgrDel* o) {
      o->OnBirthdaysChanged(modifiedBirthdays, RecordChange::Modified);
    });
  if (!deletedBirthdays.empty())
    NotifyAll(birthObservers_, [&](BirthMgrDel* o) {
      o->OnBirthdaysChanged(deletedBirthdays, RecordChange::Deleted);
    });
  return true;
}

// Takes in only records whose guid is not in memory yet; rows changed or removed elsewhere are not
// applied.
size_t NoteMgr::TakeInExternalAdditions() {
  LoadedRecords loaded;
  // A failed reread adds nothing and reports 0.
  if (!store_.Reread(clock_.Now(), loaded)) return 0;
  const size_t firstNote = notes_.size();
  const size_t firstBirthday = birthdays_.size();
  {
    std::lock_guard<std::mutex> guard(listLock_);
    // FindNote also sees records pushed earlier in this loop, so a guid repeated in the reread is
    // added once.
    for (auto& n : loaded.notes)
      if (!FindNote(n->guid)) notes_.push_back(std::move(n));
    for (auto& b : loaded.birthdays)
      if (!FindBirthday(b->guid)) birthdays_.push_back(std::move(b));
  }
  AnnounceAdded(firstNote, firstBirthday);
  // Records appended, e.g. 2 new notes and 1 new birthday give 3.
  return notes_.size() - firstNote + birthdays_.size() - firstBirthday;
}

// The indexes are the list sizes before the appends; everything from there to the end is new.
void NoteMgr::AnnounceAdded(size_t firstNote, size_t firstBirthday) {
  // Observers may look at the lists while being told, so every record is in
  // place before the first of them hears of any.
  for (size_t i = firstNote; i < notes_.size(); ++i) ScheduleNote(*notes_[i], false);
  for (size_t i = firstBirthday; i < birthdays_.size(); ++i)
    ScheduleBirthday(*birthdays_[i], false);
  std::vector<const NoteData*> notes;
  for (size_t i = firstNote; i < notes_.size(); ++i) notes.push_back(notes_[i].get());
  std::vector<const BirthdayData*> birthdays;
  for (size_t i = firstBirthday; i < birthdays_.size(); ++i)
    birthdays.push_back(birthdays_[i].get());
  if (!notes.empty()) NotifyAll(noteObservers_, [&](NoteMgrDel* o) { o->OnNotesAdded(notes); });
  if (!birthdays.empty())
    NotifyAll(birthObservers_, [&](BirthMgrDel* o) { o->OnBirthdaysAdded(birthdays); });
}

// ---------------------------------------------------------------- passwords

PassData NoteMgr::Sealed(const PassData& entry) const {
  // Each field is sealed under a context built from its name and the entry's guid. Needs key_, so
  // callers check VaultOpen first.
  PassData sealed = entry;
  sealed.sealedUser =
      vault_cipher::Seal(*key_, vault_cipher::FieldContext("user", entry.guid), entry.user);
  sealed.sealedPass =
      vault_cipher::Seal(*key_, vault_cipher::FieldContext("pass", entry.guid), entry.pass);
  return sealed;
}

bool NoteMgr::AddPass(const PassData& entry) {
  // Needs an open vault as well as an open store, since the row is sealed with the vault key.
  if (!store_.IsOpen() || !VaultOpen() || FindPass(entry)) return false;
  auto record = std::make_unique<PassData>(Sealed(entry));
  if (!store_.InsertPass(*record)) return false;
  PassData* stored = record.get();
  {
    std::lock_guard<std::mutex> guard(listLock_);
    passes_.push_back(std::move(record));
  }
  NotifyPass(stored, RecordChange::Added);
  return true;
}

bool NoteMgr::UpdatePass(const PassData& entry) {
  PassData* stored = FindPass(entry);
  if (!store_.IsOpen() || !VaultOpen() || !stored) return false;
  PassData sealed = Sealed(entry);
  if (!store_.UpdatePass(sealed)) return false;
  {
    std::lock_guard<std::mutex> guard(listLock_);
    // The old plain texts are wiped before the record is overwritten.
    WipeSecret(stored->user);
    WipeSecret(stored->pass);
    *stored = std::move(sealed);
  }
  NotifyPass(stored, RecordChange::Modified);
  return true;
}

bool NoteMgr::DeletePass(const PassData& entry) {
  PassData* stored = FindPass(entry);
  if (!stored) return false;
  const std::string id = stored->guid;
  if (store_.IsOpen() && !store_.DeletePass(id)) return false;
  std::unique_ptr<PassData> owned;
  {
    std::lock_guard<std::mutex> guard(listLock_);
    owned = TakeOut(passes_, stored);
  }
  NotifyPass(owned.get(), RecordChange::Deleted);
  return true;
}

// ---------------------------------------------------------------- day flags

bool NoteMgr::AddFlag(int day, int flag) {
  // With the store closed the flag is kept in memory only.
  if (FindFlag(day, flag)) return false;
  if (store_.IsOpen() && !store_.InsertFlag(day, flag)) return false;
  flags_.push_back(std::make_unique<FlagData>(FlagData{day, flag, 0}));
  NotifyFlag(flags_.back().get(), RecordChange::Added);
  return true;
}

bool NoteMgr::DeleteFlag(int day, int flag) {
  FlagData* stored = FindFlag(day, flag);
  if (!stored) return false;
  if (store_.IsOpen() && !store_.DeleteFlag(day, flag)) return false;
  std::unique_ptr<FlagData> owned = TakeOut(flags_, stored);
  NotifyFlag(owned.get(), RecordChange::Deleted);
  return true;
}

// ---------------------------------------------------------------- vault code

bool NoteMgr::CheckLockCode(std::string_view code) const { return LockCodeMatches(lock_, code); }

bool NoteMgr::SetLockCode(std::string_view code) {
  if (!store_.IsOpen() || !VaultOpen()) return false;
  // Only the lock row changes: a secret-service lock gets a hash of the new code under the same
  // vault id, a code lock wraps the current key again, so the sealed entries need no rewrite.
  std::optional<LockRow> lock = lock_.kind == LockRow::Kind::kSecretService
                                    ? HashCodeForSecretService(lock_.vaultId, code, kdfCost_)
                                    : WrapKeyWithCode(*key_, code, kdfCost_);
  // lock_ changes only after the store holds the new row.
  if (!lock || !store_.ReplaceLockRow(FormatLockRow(*lock))) return false;
  lock_ = std::move(*lock);
  return true;
}

// Any other kind, kLegacy included, reports kNone.
NoteMgr::KeyMode NoteMgr::VaultKeyMode() const {
  switch (lock_.kind) {
    case LockRow::Kind::kCode:
      return KeyMode::kCode;
    case LockRow::Kind::kSecretService:
      return KeyMode::kSecretService;
    default:
      return KeyMode::kNone;
  }
}

// Prefers the key store: 16 random bytes, hex-encoded to 32 characters, name the stored key, and
// the lock keeps a hash of the code. With no store, or one that refuses, the key is wrapped with
// the code instead. A failed hash forgets the just-stored key and returns null without falling
// back.
std::optional<LockRow> NoteMgr::NewLock(const VaultKey& key, std::string_view code) const {
  if (keys_) {
    unsigned char id[16];
    randombytes_buf(id, sizeof id);
    char hex[2 * sizeof id + 1];
    sodium_bin2hex(hex, sizeof hex, id, sizeof id);
    if (keys_->Store(hex, key)) {
      std::optional<LockRow> lock = HashCodeForSecretService(hex, code, kdfCost_);
      if (!lock) keys_->Forget(hex);
      return lock;
    }
  }
  return WrapKeyWithCode(key, code, kdfCost_);
}

// Reseals each entry whose user or pass is not yet sealed: sealed fields are opened with `key` (an
// unreadable one becomes empty), others are decoded from their stored text. The rewritten rows and
// the lock row go to the store in one call; the lists change only once that succeeds.
bool NoteMgr::SealLegacyEntries(const VaultKey& key, const LockRow& lock, bool writeLock) {
  std::vector<PassData> rewritten;
  for (const auto& entry : passes_) {
    if (vault_cipher::IsSealed(entry->sealedUser) && vault_cipher::IsSealed(entry->sealedPass))
      continue;
    PassData plain = *entry;
    plain.user = vault_cipher::IsSealed(entry->sealedUser)
                     ? vault_cipher::Open(key, vault_cipher::FieldContext("user", entry->guid),
                                          entry->sealedUser)
                           .value_or(std::string())
                     : StoredTextCodec::Decode(entry->sealedUser);
    plain.pass = vault_cipher::IsSealed(entry->sealedPass)
                     ? vault_cipher::Open(key, vault_cipher::FieldContext("pass", entry->guid),
                                          entry->sealedPass)
                           .value_or(std::string())
                     : StoredTextCodec::Decode(entry->sealedPass);
    rewritten.push_back(plain);
    PassData& last = rewritten.back();
    last.sealedUser =
        vault_cipher::Seal(key, vault_cipher::FieldContext("user", last.guid), last.user);
    last.sealedPass =
        vault_cipher::Seal(key, vault_cipher::FieldContext("pass", last.guid), last.pass);
    // Both copies' plain texts are wiped, so `rewritten` keeps only sealed forms.
    WipeSecret(plain.user);
    WipeSecret(plain.pass);
    WipeSecret(last.user);
    WipeSecret(last.pass);
  }
  // Nothing to reseal and no new lock: the store is left alone.
  if (rewritten.empty() && !writeLock) return true;
  if (store_.IsOpen()) {
    std::vector<const PassData*> rows;
    for (const PassData& p : rewritten) rows.push_back(&p);
    if (!store_.RewriteVault(rows, FormatLockRow(lock))) return false;
  }
  std::lock_guard<std::mutex> guard(listLock_);
  for (const PassData& p : rewritten) {
    // FindPass compares guids only, so a probe with just the guid finds the stored entry.
    PassData probe;
    probe.guid = p.guid;
    if (PassData* stored = FindPass(probe)) {
      stored->sealedUser = p.sealedUser;
      stored->sealedPass = p.sealedPass;
    }
  }
  return true;
}

void NoteMgr::DecryptEntries(const VaultKey& key) {
  int unreadable = 0;
  std::lock_guard<std::mutex> guard(listLock_);
  for (const auto& entry : passes_) {
    std::optional<std::string> user =
        vault_cipher::Open(key, vault_cipher::FieldContext("user", entry->guid), entry->sealedUser);
    std::optional<std::string> pass =
        vault_cipher::Open(key, vault_cipher::FieldContext("pass", entry->guid), entry->sealedPass);
    // An entry counts once however many of its fields failed; a failed field becomes empty text.
    unreadable += !user || !pass;
    entry->user = user ? std::move(*user) : std::string();
    entry->pass = pass ? std::move(*pass) : std::string();
  }
  // Only the count: the texts stay out of every log.
  if (unreadable > 0)
    std::fprintf(stderr, "vault: %d entries could not be decrypted (damaged or from another key)\n",
                 unreadable);
}

NoteMgr::VaultResult NoteMgr::OpenVault(std::string_view code) {
  // An open vault is not reopened; the code is only checked against the current lock.
  if (VaultOpen()) return CheckLockCode(code) ? VaultResult::kOpened : VaultResult::kWrongCode;
  return FinishOpenVault(PrepareOpenVault(code));
}

// Works out the key without changing any member, leaving every write to FinishOpenVault. A failed
// code check returns `out` with its defaults.
NoteMgr::VaultOpening NoteMgr::PrepareOpenVault(std::string_view code) const {
  VaultOpening out;
  switch (lock_.kind) {
    // No key exists yet: after the code check a random key is made and a new lock built for it.
    case LockRow::Kind::kNone:
    case LockRow::Kind::kLegacy: {
      if (!CheckLockCode(code)) return out;
      // An empty code passes while none is set; the lock then takes the default.
      const std::string_view lockCode = code.empty() ? kDefaultLockCode : code;
      out.key = VaultKey::Random();
      if (out.key) out.newLock = NewLock(*out.key, lockCode);
      out.result = out.newLock ? VaultResult::kOpened : VaultResult::kFailed;
      return out;
    }
    case LockRow::Kind::kCode:
      // No separate check: a wrong code unwraps no key and reports kWrongCode.
      out.key = UnwrapKey(lock_, EffectiveCode(lock_, code));
      out.result = out.key ? VaultResult::kOpened : VaultResult::kWrongCode;
      return out;
    case LockRow::Kind::kSecretService:
      if (!CheckLockCode(code)) return out;
      // No key store, or no key under this vault id, gives kKeyUnavailable.
      out.key = keys_ ? keys_->Lookup(lock_.vaultId) : std::nullopt;
      out.result = out.key ? VaultResult::kOpened : VaultResult::kKeyUnavailable;
      return out;
  }
  return out;
}

NoteMgr::VaultResult NoteMgr::FinishOpenVault(VaultOpening opening) {
  // A key that NewLock stored for a lock that will not be used is removed from the key store
  // again.
  const auto forgetNewKey = [&] {
    if (opening.newLock && opening.newLock->kind == LockRow::Kind::kSecretService && keys_)
      keys_->Forget(opening.newLock->vaultId);
  };
  if (opening.result != VaultResult::kOpened || !opening.key) {
    forgetNewKey();
    // kOpened without a key reports kFailed; other results pass through.
    return opening.result == VaultResult::kOpened ? VaultResult::kFailed : opening.result;
  }
  if (VaultOpen()) {  // opened meanwhile by another way: that key stays
    forgetNewKey();
    return VaultResult::kOpened;
  }
  // Not dumpable from before the first plain text exists.
  (void)SetDumpable(false);
  const bool newLock = opening.newLock.has_value();
  // A new lock is written together with the resealed rows; an existing one is only passed along.
  // On failure dumping is allowed again, as no key is kept.
  if (!SealLegacyEntries(*opening.key, newLock ? *opening.newLock : lock_, newLock)) {
    forgetNewKey();
    (void)SetDumpable(true);
    return VaultResult::kFailed;
  }
  // lock_ and key_ change only after the store accepted the rewrite.
  if (newLock) lock_ = std::move(*opening.newLock);
  DecryptEntries(*opening.key);
  key_ = std::move(opening.key);
  return VaultResult::kOpened;
}

// Plain texts are wiped even when no key is held; dumping is allowed again only when a key was
// dropped.
void NoteMgr::CloseVault() {
  {
    std::lock_guard<std::mutex> guard(listLock_);
    for (const auto& entry : passes_) {
      WipeSecret(entry->user);
      WipeSecret(entry->pass);
    }
  }
  if (!key_) return;
  key_.reset();
  (void)SetDumpable(true);
}

// ---------------------------------------------------------------- reminders

const RemindDay& NoteMgr::CurrentDay() {
  // Rebuilt on first use and whenever the clock's date moves on; `known` points at lunarCache_ so
  // lunar lookups find dates worked out earlier.
  const TimeRecord now = clock_.Now();
  if (!remindDayValid_ || !remindDay_.today.SameDate(now)) {
    remindDay_ = MakeRemindDay(now);
    remindDay_.known = &lunarCache_;
    remindDayValid_ = true;
  }
  return remindDay_;
}

void NoteMgr::RebuildToday() { RebuildToday(clock_.Now()); }

void NoteMgr::RebuildToday(const TimeRecord& today) {
  // Work out the lunar birth dates new since the last rebuild in one sorted
  // pass; afterwards a rebuild needs only today's and tomorrow's.
  std::vector<int32_t> births;
  // Only lunar birthdays with a reminder and a valid birth date not cached yet are collected.
  for (const auto& b : birthdays_)
    if (!b->solar && b->remind > 0 && IsValidDate(b->time.year, b->time.month, b->time.day) &&
        !lunarCache_.Find(b->time.year, b->time.month, b->time.day))
      births.push_back(DateKey(b->time.year, b->time.month, b->time.day));
  if (!births.empty()) lunarCache_.Add(std::move(births));
  // Built from the given day rather than the clock, and the cached day is replaced by it.
  remindDay_ = MakeRemindDay(today);
  remindDay_.known = &lunarCache_;
  remindDayValid_ = true;
  // today_ is emptied then refilled from every note and birthday, so a rebuild replaces every
  // entry.
  today_.Clear();
  for (const auto& note : notes_) ScheduleRecord(*note, note->guid, remindDay_);
  for (const auto& birthday : birthdays_) ScheduleRecord(*birthday, birthday->guid, remindDay_);
}

void NoteMgr::ScheduleRecord(const RemindData& record, const std::string& guid,
                             const RemindDay& day) {
  TimeRecord at;
  // Only a reminder code of 1 or more whose computed time falls on the day's date adds an entry;
  // one due tomorrow waits for the next rebuild.
  if (record.remind < 1 || !record.GetRemindTime(at, day) || !at.SameDate(day.today)) return;
  today_.Append(guid, at);
}

void NoteMgr::ScheduleNote(const NoteData& note, bool replace) {
  if (replace) DropEntries(note.guid);
  ScheduleRecord(note, note.guid, CurrentDay());
}

void NoteMgr::ScheduleBirthday(const BirthdayData& birthday, bool replace) {
  if (replace) DropEntries(birthday.guid);
  ScheduleRecord(birthday, birthday.guid, CurrentDay());
}

void NoteMgr::CheckDue(const TimeRecord& now) {
  // TakeDue removes what it returns, so each entry fires once; a late one carries its due time
  // into the reminder.
  for (const ReminderList::Due& due : today_.TakeDue(now))
    ShowReminder(due.guid, due.late ? std::optional<TimeRecord>(due.time) : std::nullopt);
}

// Notes are searched before birthdays, and a note body is cut to kNoteReminderChars code points. A
// guid in neither list returns false and leaves `out` unchanged.
bool NoteMgr::ReminderFor(std::string_view guid, ReminderContent& out) const {
  if (const NoteData* note = FindNote(guid)) {
    out = ReminderContent{ReminderContent::kNote, "记事提醒",
                          NotePreview(note->inf, kNoteReminderChars), ""};
    return true;
  }
  if (const BirthdayData* b = FindBirthday(guid)) {
    char date[32];
    // Birth date zero-padded, e.g. 1990/03/07, followed by the name in the body.
    std::snprintf(date, sizeof date, "%d/%02d/%02d", b->time.year, b->time.month, b->time.day);
    out = ReminderContent{ReminderContent::kBirthday, "生日提醒",
                          std::string(date) + " 是 " + b->name + " 的生日", ""};
    return true;
  }
  return false;
}

void NoteMgr::ShowReminder(std::string_view guid, std::optional<TimeRecord> missedAt) {
  ReminderContent content;
  // Nothing shows when the record is gone or no presenter is set.
  if (!ReminderFor(guid, content) || !presenter_) return;
  if (missedAt) {
    // Shown late (after a sleep or a clock change): say when it was due.
    char mark[32];
    // Due time as hh:mm, e.g. 07:05; it is kept in `missed` and added to the title in full-width
    // brackets.
    std::snprintf(mark, sizeof mark, "已错过 %02d:%02d", missedAt->hour, missedAt->minute);
    content.missed = mark;
    content.title += std::string("（") + mark + "）";
  }
  presenter_->ShowReminder(content);
}

// ---------------------------------------------------------------- notifications

void NoteMgr::NotifyNote(const NoteData* note, RecordChange change) {
  NotifyAll(noteObservers_, [&](NoteMgrDel* o) { o->OnNoteChanged(note, change); });
}

void NoteMgr::NotifyFlag(const FlagData* flag, RecordChange change) {
  NotifyAll(noteObservers_, [&](NoteMgrDel* o) { o->OnFlagChanged(flag, change); });
}

void NoteMgr::NotifyBirthday(const BirthdayData* birthday, RecordChange change) {
  NotifyAll(birthObservers_, [&](BirthMgrDel* o) { o->OnBirthdayChanged(birthday, change); });
}

void NoteMgr::NotifyPass(const PassData* entry, RecordChange change) {
  NotifyAll(passObservers_, [&](PassMgrDel* o) { o->OnPassChanged(entry, change); });
}

// Built on first call; the clock and key store are declared before the manager, so they outlive it
// at exit. The key store may be null, which NewLock handles.
NoteMgr& GlobalNoteMgr() {
  static SystemClock clock;
  static const std::unique_ptr<VaultKeyStore> keys = OpenSecretServiceKeyStore();
  static NoteMgr manager(clock, keys.get());
  return manager;
}

}  // namespace vr
