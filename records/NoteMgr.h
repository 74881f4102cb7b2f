#pragma once
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "records/LunarDateCache.h"
#include "records/NoteMgrDel.h"
#include "records/RecordBatch.h"
#include "records/RecordsStore.h"
#include "records/ReminderList.h"
#include "records/ReminderPresenter.h"
#include "records/VaultKey.h"
#include "records/VaultLock.h"

namespace vr {

class VaultKeyStore;

// The one owner of the user's notes, birthdays, password entries, day flags
// and vault code. Every record lives in memory and each change is written to
// NoteMgr.db at once, then observers hear of it.
//
// When a write fails (disk full, read-only or locked file, a damaged page) the
// change is rolled back: memory stays as it was, no observer is told, and the
// operation answers false. Memory and file therefore never silently diverge,
// and the caller (the page that asked) can tell the user and try again.
//
// The vault's account names and passwords are encrypted in the file under a
// random vault key (records/VaultCipher.h). The key is kept in the desktop's
// Secret Service when one answers with an unlocked collection the first time
// the vault is opened, else wrapped by a key derived from the code with
// Argon2id (records/VaultLock.h). Plain texts exist in memory only between
// OpenVault and CloseVault; meanwhile the process cannot be dumped.
//
// Everything runs on the UI thread. The list lock only guards insertions,
// removals and field copies of notes, birthdays and passwords against a
// reader on another thread, as the record views expect.
class NoteMgr {
 public:
  template <class T>
  using List = std::vector<std::unique_ptr<T>>;

  // `keys` (not owned, may be null: no Secret Service) must outlive the manager.
  explicit NoteMgr(const Clock& clock, VaultKeyStore* keys = nullptr);
  ~NoteMgr();
  NoteMgr(const NoteMgr&) = delete;
  NoteMgr& operator=(const NoteMgr&) = delete;

  // --- Lifecycle
  // Opens NoteMgr.db in the data folder (creating the folder) and loads it.
  OpenResult Load();
  // Opens and loads the given file. While a file is open a further call
  // changes nothing and answers Opened.
  OpenResult LoadFile(const std::string& path);
  bool IsOpen() const { return store_.IsOpen(); }
  // How the last load went, for the UI to tell the user about a damaged file.
  const OpenResult& LastLoad() const { return lastLoad_; }
  void Close();
  const std::string& LastError() const { return store_.LastError(); }

  // --- Observers (appended; removal takes the first equal entry)
  void AddNoteObserver(NoteMgrDel* o) { noteObservers_.push_back(o); }
  void RemoveNoteObserver(NoteMgrDel* o) { RemoveFirst(noteObservers_, o); }
  void AddBirthObserver(BirthMgrDel* o) { birthObservers_.push_back(o); }
  void RemoveBirthObserver(BirthMgrDel* o) { RemoveFirst(birthObservers_, o); }
  void AddPassObserver(PassMgrDel* o) { passObservers_.push_back(o); }
  void RemovePassObserver(PassMgrDel* o) { RemoveFirst(passObservers_, o); }

  // --- The lists, in load order then order of addition
  const List<NoteData>& Notes() const { return notes_; }
  const List<BirthdayData>& Birthdays() const { return birthdays_; }
  const List<PassData>& Passes() const { return passes_; }
  const List<FlagData>& Flags() const { return flags_; }

  // --- Lookups (first exact match of the identity)
  NoteData* FindNote(std::string_view guid) const;
  BirthdayData* FindBirthday(std::string_view guid) const;
  PassData* FindPass(const PassData& entry) const;
  FlagData* FindFlag(int day, int flag) const;

  // --- Changes. Adds copy the argument; false when the file is not open, the
  // identity exists, or the write failed. Updates need an open file and a
  // stored record with the identity. Deletes work without a file (memory
  // only) but not against a failing one.
  [[nodiscard]] bool AddNote(const NoteData& note);
  [[nodiscard]] bool UpdateNote(const NoteData& note);
  [[nodiscard]] bool DeleteNote(std::string_view guid);
  // Writes `nf` on a stored note; with `save`, stores it like UpdateNote
  // (and puts the old value back if that fails).
  [[nodiscard]] bool SetFinished(NoteData& note, bool finished, bool save);
  [[nodiscard]] bool AddBirthday(const BirthdayData& birthday);
  [[nodiscard]] bool UpdateBirthday(const BirthdayData& birthday);
  [[nodiscard]] bool DeleteBirthday(std::string_view guid);
  [[nodiscard]] bool AddPass(const PassData& entry);
  [[nodiscard]] bool UpdatePass(const PassData& entry);
  [[nodiscard]] bool DeletePass(const PassData& entry);
  // Adds the notes and birthdays all together in one transaction, then
  // schedules and announces each; false (nothing added) when the file is not
  // open, an identity exists already or is repeated, or the write failed.
  [[nodiscard]] bool AddRecords(const std::vector<NoteData>& notes,
                                const std::vector<BirthdayData>& birthdays);
  // Adds, replaces and deletes the batch's records all together in one
  // transaction, then tells each observer once per kind of change (added,
  // modified, deleted) with every record already in place or gone. False
  // (nothing changed) when the file is not open, an identity is repeated, an
  // added one exists already, a changed or deleted one does not, or the write
  // failed.
  [[nodiscard]] bool ApplyRecords(const RecordBatch& batch);
  // Takes in the notes and birthdays another process added to the open file
  // (identities this manager does not know yet) and announces them. Records
  // changed or deleted elsewhere are left as they are here. Returns how many
  // were taken in.
  size_t TakeInExternalAdditions();
  // A flag kept in memory only while no file is open.
  [[nodiscard]] bool AddFlag(int day, int flag);
  [[nodiscard]] bool DeleteFlag(int day, int flag);

  // --- Vault code and key
  static constexpr std::string_view kDefaultLockCode = vr::kDefaultLockCode;
  // True when `code` opens the vault (with no code set: "480915" or empty).
  // Costs one slow derivation once the vault is encrypted.
  bool CheckLockCode(std::string_view code) const;
  // Gives the open vault a new code: only the key's lock is rewritten (one
  // row, one transaction), never the entries. False while the vault is closed.
  [[nodiscard]] bool SetLockCode(std::string_view code);
  // True while no code of the user's own is set (the keypad's hint shows).
  bool IsDefaultLockCode() const { return lock_.defaultCode; }

  enum class VaultResult {
    kOpened,
    kWrongCode,
    kKeyUnavailable,  // the Secret Service holding the key is not there or is locked
    kFailed,          // the file refused the encrypted entries; nothing changed
  };
  // Checks the code and decrypts the entries. The first opening of a vault
  // still in the old codec makes its key and rewrites every entry encrypted,
  // in one transaction with the new lock.
  VaultResult OpenVault(std::string_view code);
  // OpenVault in two halves, so that the slow derivation (about 0.6 s) runs
  // on a worker thread and the window stays responsive. PrepareOpenVault
  // reads only the lock as loaded and the key store (the lock cannot change
  // meanwhile: a closed vault takes no new code); FinishOpenVault, on the UI
  // thread, stores what the first opening encrypts and decrypts the entries.
  struct VaultOpening {
    VaultResult result = VaultResult::kWrongCode;
    std::optional<VaultKey> key;
    std::optional<LockRow> newLock;  // the first opening's lock, not stored yet
  };
  VaultOpening PrepareOpenVault(std::string_view code) const;
  VaultResult FinishOpenVault(VaultOpening opening);
  // Wipes the plain texts and the key.
  void CloseVault();
  bool VaultOpen() const { return key_.has_value(); }
  // Where the key is: not yet made, wrapped by the code, in the Secret Service.
  enum class KeyMode { kNone, kCode, kSecretService };
  KeyMode VaultKeyMode() const;
  // The Argon2id cost of new locks (tests and the benchmark lower it).
  void SetKdfCost(KdfCost cost) { kdfCost_ = cost; }

  // --- Today's reminders
  void RebuildToday();
  void RebuildToday(const TimeRecord& today);
  void ScheduleNote(const NoteData& note, bool replace);
  void ScheduleBirthday(const BirthdayData& birthday, bool replace);
  void DropEntries(std::string_view guid) { today_.Drop(guid); }
  // Shows every reminder due at `now`, the later-scheduled first; one whose
  // minute passed unseen (sleep, clock moved on) is shown late, marked with
  // "已错过 HH:MM".
  void CheckDue(const TimeRecord& now);
  void ShowReminder(std::string_view guid, std::optional<TimeRecord> missedAt = std::nullopt);
  // What a reminder for this identity would show; false when no record has it.
  [[nodiscard]] bool ReminderFor(std::string_view guid, ReminderContent& out) const;
  // Not owned; null shows nothing.
  void SetReminderPresenter(ReminderPresenter* presenter) { presenter_ = presenter; }
  const ReminderList& TodayReminders() const { return today_; }

 private:
  template <class T>
  static void RemoveFirst(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }
  // The lunar facts of the clock's today, recomputed when the date moved.
  const RemindDay& CurrentDay();
  // Appends the record's reminder when it falls due on `day`.
  void ScheduleRecord(const RemindData& record, const std::string& guid, const RemindDay& day);
  // Schedules and announces the records appended from these positions on.
  void AnnounceAdded(size_t firstNote, size_t firstBirthday);
  // Whether the batch can be applied as a whole (see ApplyRecords).
  bool BatchFits(const RecordBatch& batch) const;
  void NotifyNote(const NoteData* note, RecordChange change);
  void NotifyFlag(const FlagData* flag, RecordChange change);
  void NotifyBirthday(const BirthdayData* birthday, RecordChange change);
  void NotifyPass(const PassData* entry, RecordChange change);
  // The entry with its account and password sealed under the open key.
  PassData Sealed(const PassData& entry) const;
  // Makes the lock of a vault that has none yet: a fresh key in the Secret
  // Service or wrapped by `code`.
  std::optional<LockRow> NewLock(const VaultKey& key, std::string_view code) const;
  // Seals the entries still in the old codec; writes them with `lock`.
  bool SealLegacyEntries(const VaultKey& key, const LockRow& lock, bool writeLock);
  void DecryptEntries(const VaultKey& key);

  const Clock& clock_;
  RecordsStore store_;
  OpenResult lastLoad_;
  LockRow lock_;
  std::optional<VaultKey> key_;
  VaultKeyStore* keys_ = nullptr;
  KdfCost kdfCost_ = kVaultKdfCost;
  List<BirthdayData> birthdays_;
  List<NoteData> notes_;
  List<PassData> passes_;
  List<FlagData> flags_;
  std::vector<NoteMgrDel*> noteObservers_;
  std::vector<PassMgrDel*> passObservers_;
  std::vector<BirthMgrDel*> birthObservers_;
  mutable std::mutex listLock_;
  ReminderList today_;
  RemindDay remindDay_;
  LunarDateCache lunarCache_;
  bool remindDayValid_ = false;
  ReminderPresenter* presenter_ = nullptr;
};

// The process-wide records manager on the system clock with the session's
// Secret Service, made on first use.
NoteMgr& GlobalNoteMgr();

}  // namespace vr
