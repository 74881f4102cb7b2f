/*
 * Tests NoteMgr against a real SQLite file in a temporary folder. Each test opens a manager
 * through the fixture and drives its add, update, delete, lock-code and batch calls. It then
 * checks that three views agree: the in-memory lists, the observer notifications, and the rows
 * read back through a separate RawDb connection. A restart is checked by calling Open() again
 * after the first manager is gone. FailingWritesTest adds SQLite triggers that abort chosen
 * statements, which shows that a failed write leaves memory, file, reminders and observers exactly
 * as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "RecordsTestSupport.h"
#include "records/GuidText.h"
#include "records/NoteMgr.h"
#include "records/StoredTextCodec.h"

namespace vr {
namespace {

using test::RawDb;
using test::RecordingObserver;

class NoteMgrTest : public ::testing::Test {
 protected:
  // Builds a manager on the shared manual clock, lowers the key-derivation cost and loads the
  // fixture's file. The load result goes to `last` for tests that check the status.
  std::unique_ptr<NoteMgr> Open() {
    auto mgr = std::make_unique<NoteMgr>(clock);
    // Keeps key derivation cheap so that tests which open the vault or set codes stay quick.
    mgr->SetKdfCost(CheapestKdfCost());
    last = mgr->LoadFile(path);
    return mgr;
  }
  // Opened on `code`, as the keypad does before anything is stored in the vault.
  std::unique_ptr<NoteMgr> OpenWithVault(std::string_view code = NoteMgr::kDefaultLockCode) {
    auto mgr = Open();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_EQ(mgr->OpenVault(code), NoteMgr::VaultResult::kOpened);
    return mgr;
  }

  test::TempFolder tmp;
  // Tests that need a second file also take its name from tmp.File, so nothing leaves the
  // temporary folder.
  std::string path = tmp.File("NoteMgr.db");
  // Fixed at 2024-03-15 10:00:00, which is "today" for reminder checks and the day 20240315 used
  // by the flag tests.
  ManualClock clock{MakeTimeRecord(2024, 3, 15, 10, 0, 0)};
  OpenResult last;
};

// ------------------------------------------------------------- lifecycle and lock code

TEST_F(NoteMgrTest, FreshInstallation_Load_CreatesFiveEmptyTablesAndDefaultCodeOpens) {
  auto mgr = Open();
  EXPECT_EQ(last.status, OpenStatus::Opened);
  EXPECT_TRUE(mgr->IsOpen());
  RawDb raw(path);
  // Exactly these five tables are created, listed here sorted by name.
  EXPECT_EQ(
      raw.Rows("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
      (std::vector<std::vector<std::string>>{
          {"BirthDayRecord"}, {"FlagRecord"}, {"LockRecord"}, {"NoteRecord"}, {"PassRecord"}}));
  // The rollback journal mode "delete" is expected, not WAL.
  EXPECT_EQ(raw.One("PRAGMA journal_mode"), "delete");
  EXPECT_TRUE(mgr->Notes().empty());
  EXPECT_TRUE(mgr->CheckLockCode("480915"));
  // On a fresh install the empty code is accepted as well; after a code has been set, the restart
  // checks below reject it.
  EXPECT_TRUE(mgr->CheckLockCode(""));
  EXPECT_FALSE(mgr->CheckLockCode("123456"));
}

TEST_F(NoteMgrTest, NewCode_SetAndRestart_PersistsInExactlyOneAdminRow) {
  {
    auto mgr = OpenWithVault();
    ASSERT_TRUE(mgr->SetLockCode("111111"));
    // Setting a code twice must still leave a single admin row, not one row per call.
    ASSERT_TRUE(mgr->SetLockCode("123456"));
    EXPECT_FALSE(mgr->CheckLockCode("480915"));
    EXPECT_TRUE(mgr->CheckLockCode("123456"));
  }
  RawDb raw(path);
  const auto rows = raw.Rows("SELECT lockpass,lockuser FROM LockRecord");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], "admin");
  // The key wrapped under the code, which is stored nowhere.
  EXPECT_EQ(rows[0][0].rfind("vr1:code:c:", 0), 0u) << rows[0][0];
  // The plain code must not appear anywhere in the stored text.
  EXPECT_EQ(rows[0][0].find("123456"), std::string::npos);
  // A new manager reading the same file shows the code survived the restart.
  auto again = Open();
  EXPECT_TRUE(again->CheckLockCode("123456"));
  EXPECT_FALSE(again->CheckLockCode("480915"));
  EXPECT_FALSE(again->CheckLockCode(""));
}

// The table is made by hand with three rows in insertion order: the later of the two admin rows
// must win, and the guest row is never used.
TEST_F(NoteMgrTest, LockRows_Load_LaterAdminRowWinsOthersIgnored) {
  {
    RawDb raw(path);
    ASSERT_TRUE(raw.Exec("CREATE TABLE LockRecord(lockpass text,lockuser text)"));
    // These rows hold codes in the StoredTextCodec form rather than the wrapped "vr1:code" form,
    // and CheckLockCode still has to accept them.
    ASSERT_TRUE(raw.Exec("INSERT INTO LockRecord VALUES('" + StoredTextCodec::Encode("111111") +
                         "','admin'),('" + StoredTextCodec::Encode("222222") + "','admin'),('" +
                         StoredTextCodec::Encode("333333") + "','guest')"));
  }
  auto mgr = Open();
  EXPECT_TRUE(mgr->CheckLockCode("222222"));
  EXPECT_FALSE(mgr->CheckLockCode("111111"));
  EXPECT_FALSE(mgr->CheckLockCode("333333"));
}

TEST_F(NoteMgrTest, SecondLoad_WhileOpen_ChangesNothing) {
  auto mgr = Open();
  ASSERT_TRUE(mgr->AddFlag(20240315, 1));
  // A second load reports Opened, but the manager keeps its current file and data, so the flag
  // added before it is still the only one.
  EXPECT_EQ(mgr->LoadFile(tmp.File("other.db")).status, OpenStatus::Opened);
  EXPECT_EQ(mgr->Flags().size(), 1u);
}

// ------------------------------------------------------------- notes

TEST_F(NoteMgrTest, Note_AddAndRestart_RoundTripsExactTexts) {
  NoteData note(MakeTimeRecord(2024, 3, 5, 8, 7, 6));
  note.guid = MakeGuidText();
  note.remind = 3;
  // Non-ASCII text with a line break checks that inf is stored and read back byte for byte.
  note.inf = "买菜\n牛奶和鸡蛋";
  // Set in the order nc, np, nf, show, but the expected stored attr below is sorted by key.
  SetAttrInt(note.attr, "nc", 1);
  SetAttrInt(note.attr, "np", 2);
  SetAttrInt(note.attr, "nf", 0);
  SetAttrInt(note.attr, "show", 1);
  {
    auto mgr = Open();
    ASSERT_TRUE(mgr->AddNote(note));
  }
  RawDb raw(path);
  // Defaults show in the row: uid "0", type "un", empty param. The time is written zero-padded as
  // "YYYY/MM/DD HH:MM:SS", so 5 March 08:07:06 becomes "2024/03/05 08:07:06".
  EXPECT_EQ(raw.Rows("SELECT uid,guid,type,tm,inf,param,remind,attr FROM NoteRecord"),
            (std::vector<std::vector<std::string>>{{"0", note.guid, "un", "2024/03/05 08:07:06",
                                                    note.inf, "", "3", "nc=1|nf=0|np=2|show=1"}}));
  auto mgr = Open();
  ASSERT_EQ(mgr->Notes().size(), 1u);
  const NoteData& back = *mgr->Notes()[0];
  EXPECT_EQ(back.guid, note.guid);
  EXPECT_EQ(back.inf, note.inf);
  EXPECT_EQ(back.time, note.time);
  EXPECT_EQ(back.remind, 3);
  EXPECT_EQ(back.attr, note.attr);
  EXPECT_EQ(back.uid, "0");
  EXPECT_EQ(back.type, "un");
}

TEST_F(NoteMgrTest, DuplicateGuid_AddTwice_SecondRefusedOneNotification) {
  auto mgr = Open();
  RecordingObserver seen;
  seen.WatchAll(*mgr);
  const NoteData note = test::MakeNote("G1", clock.Now(), 0);
  EXPECT_TRUE(mgr->AddNote(note));
  // A second add with the same guid fails without a second notification or a second row.
  EXPECT_FALSE(mgr->AddNote(note));
  ASSERT_EQ(seen.notes.size(), 1u);
  EXPECT_EQ(seen.notes[0].change, RecordChange::Added);
  // The notification points at the record the manager stores, not at the caller's copy.
  EXPECT_EQ(seen.notes[0].record, mgr->Notes()[0].get());
  EXPECT_EQ(RawDb(path).One("SELECT count(*) FROM NoteRecord"), "1");
}

TEST_F(NoteMgrTest, StoredNote_Update_CopiesFieldsAndBindsQuoteSafely) {
  auto mgr = Open();
  // A foreign identity with a quote: bound as a parameter it cannot break
  // the statement nor touch other rows.
  ASSERT_TRUE(mgr->AddNote(test::MakeNote("it's", clock.Now(), 0, "one")));
  ASSERT_TRUE(mgr->AddNote(test::MakeNote("other", clock.Now(), 0, "two")));
  // A copy of the stored record is edited and passed back; the stored one changes only through
  // UpdateNote.
  NoteData changed = *mgr->FindNote("it's");
  changed.inf = "edited";
  changed.remind = 5;
  EXPECT_TRUE(mgr->UpdateNote(changed));
  EXPECT_EQ(mgr->FindNote("it's")->inf, "edited");
  // UpdateNote copies the fields into the stored record instead of keeping the caller's object.
  EXPECT_NE(mgr->FindNote("it's"), &changed);
  RawDb raw(path);
  // Only the row with the matching guid changed; the other keeps its text and remind 0.
  EXPECT_EQ(
      raw.Rows("SELECT guid,inf,remind FROM NoteRecord"),
      (std::vector<std::vector<std::string>>{{"it's", "edited", "5"}, {"other", "two", "0"}}));
  EXPECT_TRUE(mgr->DeleteNote("it's"));
  EXPECT_EQ(raw.Rows("SELECT guid FROM NoteRecord"),
            (std::vector<std::vector<std::string>>{{"other"}}));
  NoteData unknown = test::MakeNote("nobody", clock.Now(), 0);
  // Update and delete both fail for a guid the manager does not hold.
  EXPECT_FALSE(mgr->UpdateNote(unknown));
  EXPECT_FALSE(mgr->DeleteNote("nobody"));
}

TEST_F(NoteMgrTest, Note_Delete_ObserverSeesIntactRecordThenItIsGone) {
  auto mgr = Open();
  ASSERT_TRUE(mgr->AddNote(test::MakeNote("G1", clock.Now(), 0, "hello")));
  RecordingObserver first, second;
  mgr->AddNoteObserver(&first);
  mgr->AddNoteObserver(&second);
  std::vector<int> order;
  // Each Tagger pushes its tag into the shared vector, which records the order in which observers
  // are called.
  struct Tagger : NoteMgrDel {
    Tagger(std::vector<int>* o, int t) : order(o), tag(t) {}
    std::vector<int>* order;
    int tag;
    bool OnNoteChanged(const NoteData*, RecordChange) override {
      order->push_back(tag);
      return true;
    }
  } a(&order, 1), b(&order, 2);
  mgr->AddNoteObserver(&a);
  mgr->AddNoteObserver(&b);
  // After this the list is first, second, a, b, a; removing a drops only its earlier entry, so the
  // calls run b then a, giving {2, 1}.
  mgr->AddNoteObserver(&a);
  mgr->RemoveNoteObserver(&a);  // removes the first entry only
  EXPECT_TRUE(mgr->DeleteNote("G1"));
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  ASSERT_EQ(first.notes.size(), 1u);
  EXPECT_EQ(first.notes[0].change, RecordChange::Deleted);
  // The identity "G1|hello" captured during the callback shows the record was still whole when
  // observers were told.
  EXPECT_EQ(first.notes[0].identity, "G1|hello");
  EXPECT_EQ(second.notes.size(), 1u);
  EXPECT_TRUE(mgr->Notes().empty());
  EXPECT_EQ(mgr->FindNote("G1"), nullptr);
}

TEST_F(NoteMgrTest, Note_SetFinishedWithSave_StoresNf) {
  auto mgr = Open();
  ASSERT_TRUE(mgr->AddNote(test::MakeNote("G1", clock.Now(), 0)));
  NoteData* stored = mgr->FindNote("G1");
  // Arguments are record, finished and save; with save true, the stored attr gains nf=1.
  EXPECT_TRUE(mgr->SetFinished(*stored, true, true));
  EXPECT_TRUE(stored->IsFinished());
  EXPECT_EQ(RawDb(path).One("SELECT attr FROM NoteRecord"), "nf=1|show=1");
  // With save false only memory changes, so the file still holds nf=1.
  EXPECT_TRUE(mgr->SetFinished(*stored, false, false));
  EXPECT_FALSE(stored->IsFinished());
  EXPECT_EQ(RawDb(path).One("SELECT attr FROM NoteRecord"), "nf=1|show=1");
}

// ------------------------------------------------------------- birthdays, passwords, flags

TEST_F(NoteMgrTest, Birthday_AddUpdateDelete_MirrorsFileAndNotifies) {
  auto mgr = Open();
  RecordingObserver seen;
  seen.WatchAll(*mgr);
  BirthdayData b;
  b.guid = "B1";
  b.name = "张三";
  b.time = MakeTimeRecord(1990, 5, 12, 8, 0, 0);
  b.remind = 1;
  b.solar = false;
  ASSERT_TRUE(mgr->AddBirthday(b));
  // A duplicate guid is refused, and it is not counted among the three notifications checked
  // below.
  EXPECT_FALSE(mgr->AddBirthday(b));
  RawDb raw(path);
  // Defaults as stored: category 0 in the class column, solar false as 0, and an empty attr.
  EXPECT_EQ(raw.Rows("SELECT guid,name,date,class,remind,solar,attr FROM BirthDayRecord"),
            (std::vector<std::vector<std::string>>{
                {"B1", "张三", "1990/05/12 08:00:00", "0", "1", "0", ""}}));
  b.solar = true;
  b.category = 2;
  EXPECT_TRUE(mgr->UpdateBirthday(b));
  EXPECT_EQ(raw.One("SELECT solar FROM BirthDayRecord"), "1");
  EXPECT_EQ(mgr->FindBirthday("B1")->category, 2);
  EXPECT_TRUE(mgr->DeleteBirthday("B1"));
  EXPECT_EQ(raw.One("SELECT count(*) FROM BirthDayRecord"), "0");
  // The three notifications are add, modify and delete; the refused duplicate add sent nothing.
  ASSERT_EQ(seen.birthdays.size(), 3u);
  EXPECT_EQ(seen.birthdays[2].change, RecordChange::Deleted);
  EXPECT_EQ(seen.birthdays[2].identity, "B1|张三");
}

TEST_F(NoteMgrTest, Pass_AddAndRestart_StoresEncryptedDecryptsOnlyWhenOpened) {
  // A quote and a double quote in the password check that values are bound, not pasted into SQL;
  // the last two members are left empty.
  PassData p{"P1", "邮箱", "alice@example.com", "pa'ss\"word", "https://mail", 1, {}, {}};
  {
    auto mgr = OpenWithVault();
    RecordingObserver seen;
    seen.WatchAll(*mgr);
    ASSERT_TRUE(mgr->AddPass(p));
    EXPECT_FALSE(mgr->AddPass(p));
    p.pass = "new";
    EXPECT_TRUE(mgr->UpdatePass(p));
    // The add and the update are told; the refused duplicate is not.
    ASSERT_EQ(seen.passes.size(), 2u);
    EXPECT_EQ(seen.passes[1].change, RecordChange::Modified);
  }
  RawDb raw(path);
  const auto rows = raw.Rows("SELECT user,pass FROM PassRecord");
  ASSERT_EQ(rows.size(), 1u);
  // Both user and password are stored with the "vr1:" prefix, and the user text differs from the
  // plain StoredTextCodec form.
  EXPECT_EQ(rows[0][0].rfind("vr1:", 0), 0u);
  EXPECT_EQ(rows[0][1].rfind("vr1:", 0), 0u);
  EXPECT_NE(rows[0][0], StoredTextCodec::Encode("alice@example.com"));
  auto mgr = Open();
  ASSERT_EQ(mgr->Passes().size(), 1u);
  EXPECT_EQ(mgr->Passes()[0]->name, "邮箱");
  // Before the vault is opened only the name is readable; the sealed fields are still empty.
  EXPECT_EQ(mgr->Passes()[0]->user, "");  // nothing decrypted before the code
  EXPECT_EQ(mgr->OpenVault("480915"), NoteMgr::VaultResult::kOpened);
  EXPECT_EQ(mgr->Passes()[0]->user, "alice@example.com");
  EXPECT_EQ(mgr->Passes()[0]->pass, "new");
  // DeletePass takes the record itself; a second delete finds nothing and fails.
  EXPECT_TRUE(mgr->DeletePass(p));
  EXPECT_FALSE(mgr->DeletePass(p));
  EXPECT_EQ(raw.One("SELECT count(*) FROM PassRecord"), "0");
}

TEST_F(NoteMgrTest, Flag_AddTwiceThenDeleteOtherKind_OneRowStays) {
  auto mgr = Open();
  RecordingObserver seen;
  // Only a note observer is registered, yet flag changes are recorded through it.
  mgr->AddNoteObserver(&seen);
  EXPECT_TRUE(mgr->AddFlag(20240315, kFlagLeave));
  EXPECT_FALSE(mgr->AddFlag(20240315, kFlagLeave));
  // A flag is matched by day and kind together, so deleting another kind on the same day fails.
  EXPECT_FALSE(mgr->DeleteFlag(20240315, kFlagOvertime));
  RawDb raw(path);
  // kFlagLeave is stored as 1, and the attr column defaults to 0.
  EXPECT_EQ(raw.Rows("SELECT day,flag,attr FROM FlagRecord"),
            (std::vector<std::vector<std::string>>{{"20240315", "1", "0"}}));
  ASSERT_EQ(seen.flags.size(), 1u);
  // A flag's identity reads day/flag.
  EXPECT_EQ(seen.flags[0].identity, "20240315/1");
  EXPECT_TRUE(mgr->DeleteFlag(20240315, kFlagLeave));
  EXPECT_EQ(raw.One("SELECT count(*) FROM FlagRecord"), "0");
  ASSERT_EQ(seen.flags.size(), 2u);
  EXPECT_EQ(seen.flags[1].change, RecordChange::Deleted);
}

// ------------------------------------------------------------- a file that cannot be opened

TEST_F(NoteMgrTest, UnopenableFile_Load_RunsInMemoryAsTheFailureRulesSay) {
  // A folder at the file's path makes the file impossible to open.
  std::filesystem::create_directory(path);  // a folder where the file should be
  auto mgr = Open();
  EXPECT_EQ(last.status, OpenStatus::NotOpened);
  EXPECT_FALSE(mgr->IsOpen());
  // Nothing is kept aside, and the folder is left as it was.
  EXPECT_TRUE(last.keptAside.empty());
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // Notes, birthdays, passwords and lock codes all need the file, so each write is refused.
  EXPECT_FALSE(mgr->AddNote(test::MakeNote("G1", clock.Now(), 1)));
  BirthdayData b;
  b.guid = "B";
  EXPECT_FALSE(mgr->AddBirthday(b));
  EXPECT_FALSE(mgr->AddPass(PassData{"P", "", "", "", "", 0, {}, {}}));
  EXPECT_FALSE(mgr->SetLockCode("123456"));
  // The default code still works while running in memory.
  EXPECT_TRUE(mgr->CheckLockCode("480915"));
  // Flags are the one kind kept in memory only when no file is open.
  EXPECT_TRUE(mgr->AddFlag(20240315, 3));  // memory only
  EXPECT_EQ(mgr->Flags().size(), 1u);
  EXPECT_TRUE(mgr->DeleteFlag(20240315, 3));
  EXPECT_TRUE(mgr->Flags().empty());
}

// ------------------------------------------------------------- failed statements roll back

class FailingWritesTest : public NoteMgrTest {
 protected:
  // Makes every statement of `kind` on `table` fail, as a full disk would.
  void Break(const std::string& table, const std::string& kind) {
    // A separate connection adds a BEFORE trigger that aborts with the text "disk full", which
    // later shows up in LastError.
    RawDb raw(path);
    ASSERT_TRUE(raw.Exec("CREATE TRIGGER fail_" + table + "_" + kind + " BEFORE " + kind + " ON " +
                         table + " BEGIN SELECT RAISE(ABORT,'disk full'); END"));
  }
  // Drops the trigger by the name Break built, so it must be called with the same table and kind.
  void Mend(const std::string& table, const std::string& kind) {
    RawDb raw(path);
    ASSERT_TRUE(raw.Exec("DROP TRIGGER fail_" + table + "_" + kind));
  }
};

TEST_F(FailingWritesTest, FailingInsert_AddNote_ReturnsFalseKeepsMemoryAndFileEqual) {
  auto mgr = Open();
  RecordingObserver seen;
  seen.WatchAll(*mgr);
  Break("NoteRecord", "INSERT");
  const NoteData note = test::MakeNote("G1", MakeTimeRecord(2024, 3, 15, 15, 0, 0), 1);
  EXPECT_FALSE(mgr->AddNote(note));
  EXPECT_TRUE(mgr->Notes().empty());
  EXPECT_TRUE(seen.notes.empty());
  // The note is due today at 15:00 with remind 1, yet no reminder entry was added for the failed
  // add.
  EXPECT_TRUE(mgr->TodayReminders().Entries().empty());
  // The SQLite error text from RAISE reaches LastError.
  EXPECT_NE(mgr->LastError().find("disk full"), std::string::npos);
  Mend("NoteRecord", "INSERT");
  EXPECT_TRUE(mgr->AddNote(note));  // the caller's retry goes through
  EXPECT_EQ(RawDb(path).One("SELECT count(*) FROM NoteRecord"), "1");
}

TEST_F(FailingWritesTest, FailingUpdateAndDelete_Note_LeaveStoredRecordAsItWas) {
  auto mgr = Open();
  ASSERT_TRUE(mgr->AddNote(test::MakeNote("G1", MakeTimeRecord(2024, 3, 15, 15, 0, 0), 1, "old")));
  RecordingObserver seen;
  seen.WatchAll(*mgr);
  Break("NoteRecord", "UPDATE");
  Break("NoteRecord", "DELETE");
  NoteData changed = *mgr->FindNote("G1");
  changed.inf = "new";
  // Dropping remind to 0 would remove the reminder, so the single entry still present shows the
  // failed update changed nothing.
  changed.remind = 0;
  EXPECT_FALSE(mgr->UpdateNote(changed));
  EXPECT_EQ(mgr->FindNote("G1")->inf, "old");
  EXPECT_EQ(mgr->TodayReminders().Entries().size(), 1u);
  // With the update trigger in place, a saving SetFinished fails and memory stays unfinished.
  EXPECT_FALSE(mgr->SetFinished(*mgr->FindNote("G1"), true, true));
  EXPECT_FALSE(mgr->FindNote("G1")->IsFinished());
  EXPECT_FALSE(mgr->DeleteNote("G1"));
  EXPECT_NE(mgr->FindNote("G1"), nullptr);
  EXPECT_TRUE(seen.notes.empty());
  EXPECT_EQ(RawDb(path).One("SELECT inf FROM NoteRecord"), "old");
}

TEST_F(FailingWritesTest, FailingWrites_OtherRecords_ReturnFalseWithoutChange) {
  auto mgr = OpenWithVault();
  BirthdayData b;
  b.guid = "B1";
  b.name = "n";
  ASSERT_TRUE(mgr->AddBirthday(b));
  PassData p{"P1", "n", "u", "p", "", 0, {}, {}};
  ASSERT_TRUE(mgr->AddPass(p));
  ASSERT_TRUE(mgr->AddFlag(20240101, 1));
  for (const char* table : {"BirthDayRecord", "PassRecord", "FlagRecord"})
    for (const char* kind : {"INSERT", "UPDATE", "DELETE"}) Break(table, kind);
  BirthdayData b2 = b;
  b2.name = "changed";
  EXPECT_FALSE(mgr->UpdateBirthday(b2));
  EXPECT_EQ(mgr->FindBirthday("B1")->name, "n");
  EXPECT_FALSE(mgr->DeleteBirthday("B1"));
  b2.guid = "B2";
  EXPECT_FALSE(mgr->AddBirthday(b2));
  EXPECT_EQ(mgr->Birthdays().size(), 1u);
  PassData p2 = p;
  p2.pass = "changed";
  EXPECT_FALSE(mgr->UpdatePass(p2));
  // FindPass looks the password up from a record and still returns the old value.
  EXPECT_EQ(mgr->FindPass(p)->pass, "p");
  EXPECT_FALSE(mgr->DeletePass(p));
  EXPECT_FALSE(mgr->AddFlag(20240102, 1));
  EXPECT_FALSE(mgr->DeleteFlag(20240101, 1));
  EXPECT_EQ(mgr->Flags().size(), 1u);
  EXPECT_EQ(mgr->Passes().size(), 1u);
}

TEST_F(FailingWritesTest, FailingInsert_SetLockCode_KeepsOldCodeInMemoryAndFile) {
  auto mgr = OpenWithVault();
  ASSERT_TRUE(mgr->SetLockCode("111111"));
  Break("LockRecord", "INSERT");
  EXPECT_FALSE(mgr->SetLockCode("222222"));
  EXPECT_TRUE(mgr->CheckLockCode("111111"));
  EXPECT_FALSE(mgr->CheckLockCode("222222"));
  // The delete that ran before the failing insert was rolled back with it.
  RawDb raw(path);
  // Exactly one admin row remains, and it still holds the old code.
  const auto rows = raw.Rows("SELECT lockpass FROM LockRecord WHERE lockuser='admin'");
  ASSERT_EQ(rows.size(), 1u);
  // ParseLockRow and LockCodeMatches check the stored row directly, without going through NoteMgr.
  EXPECT_EQ(ParseLockRow(rows[0][0]).kind, LockRow::Kind::kCode);
  EXPECT_TRUE(LockCodeMatches(ParseLockRow(rows[0][0]), "111111"));
  Mend("LockRecord", "INSERT");
  EXPECT_TRUE(mgr->SetLockCode("222222"));
  EXPECT_TRUE(mgr->CheckLockCode("222222"));
}

// ------------------------------------------------------------- many changes at once

// Notes G1..G4 (G1 and G2 due at 15:00 today) and birthdays B1, B2, stored.
std::unique_ptr<NoteMgr> WithFourNotesTwoBirthdays(std::unique_ptr<NoteMgr> mgr) {
  // guid[1] <= '2' gives remind 1 to G1 and G2 and 0 to G3 and G4, all at 15:00 today, so two
  // reminders are expected.
  for (const char* guid : {"G1", "G2", "G3", "G4"})
    EXPECT_TRUE(mgr->AddNote(test::MakeNote(guid, MakeTimeRecord(2024, 3, 15, 15, 0, 0),
                                            guid[1] <= '2' ? 1 : 0, std::string("old ") + guid)));
  for (const char* guid : {"B1", "B2"}) {
    BirthdayData b;
    b.guid = guid;
    b.name = std::string("old ") + guid;
    b.time = MakeTimeRecord(1990, 1, 1);
    EXPECT_TRUE(mgr->AddBirthday(b));
  }
  return mgr;
}

RecordBatch MixedBatch(const NoteMgr& mgr) {
  RecordBatch batch;
  NoteData g1 = *mgr.FindNote("G1");
  g1.inf = "new G1";
  g1.remind = 0;  // its reminder goes
  batch.changedNotes = {g1};
  batch.deletedNotes = {"G2", "G3"};
  // G5 is due at 16:00 today with remind 1, so after the batch it is the only reminder: G1 lost
  // its remind and G2 is deleted.
  batch.addedNotes = {test::MakeNote("G5", MakeTimeRecord(2024, 3, 15, 16, 0, 0), 1, "new G5")};
  BirthdayData b1 = *mgr.FindBirthday("B1");
  b1.name = "new B1";
  batch.changedBirthdays = {b1};
  batch.deletedBirthdays = {"B2"};
  return batch;
}

// Tells how the manager announced: record by record, or once per kind.
struct BatchListener final : NoteMgrDel, BirthMgrDel {
  // The comma operator counts the call and still returns true.
  bool OnNoteChanged(const NoteData*, RecordChange) override { return ++single, true; }
  bool OnBirthdayChanged(const BirthdayData*, RecordChange) override { return ++single, true; }
  void OnNotesAdded(const std::vector<const NoteData*>& n) override { Heard(n, "notes+"); }
  void OnNotesChanged(const std::vector<const NoteData*>& n, RecordChange c) override {
    Heard(n, c == RecordChange::Deleted ? "notes-" : "notes~");
  }
  void OnBirthdaysAdded(const std::vector<const BirthdayData*>& b) override { Heard(b, "birth+"); }
  void OnBirthdaysChanged(const std::vector<const BirthdayData*>& b, RecordChange c) override {
    Heard(b, c == RecordChange::Deleted ? "birth-" : "birth~");
  }
  template <class T>
  void Heard(const std::vector<const T*>& records, const std::string& kind) {
    std::string line = kind;
    for (const T* r : records) line += " " + r->guid;  // deleted ones are still intact
    calls.push_back(line);
  }
  int single = 0;
  std::vector<std::string> calls;
};

TEST_F(NoteMgrTest, MixedBatch_ApplyRecords_OneTransactionToldOncePerKind) {
  auto mgr = WithFourNotesTwoBirthdays(Open());
  ASSERT_EQ(mgr->TodayReminders().Entries().size(), 2u);
  BatchListener heard;
  mgr->AddNoteObserver(&heard);
  mgr->AddBirthObserver(&heard);
  ASSERT_TRUE(mgr->ApplyRecords(MixedBatch(*mgr)));
  // A batch uses only the batch callbacks, never the per-record ones.
  EXPECT_EQ(heard.single, 0);
  // Expected order: notes added, changed and deleted, then birthdays changed and deleted, with
  // deleted guids in batch order.
  EXPECT_EQ(heard.calls, (std::vector<std::string>{"notes+ G5", "notes~ G1", "notes- G2 G3",
                                                   "birth~ B1", "birth- B2"}));
  // Memory, the file after a restart and today's reminders agree.
  auto inMemory = [](const NoteMgr& m) {
    std::vector<std::string> all;
    for (const auto& n : m.Notes()) all.push_back(n->guid + "|" + n->inf);
    for (const auto& b : m.Birthdays()) all.push_back(b->guid + "|" + b->name);
    return all;
  };
  // Notes in insertion order with the added G5 last, then the remaining birthday.
  const std::vector<std::string> expected = {"G1|new G1", "G4|old G4", "G5|new G5", "B1|new B1"};
  EXPECT_EQ(inMemory(*mgr), expected);
  ASSERT_EQ(mgr->TodayReminders().Entries().size(), 1u);
  EXPECT_EQ(mgr->TodayReminders().Entries()[0].guid, "G5");
  mgr->RemoveNoteObserver(&heard);
  mgr->RemoveBirthObserver(&heard);
  mgr.reset();
  // A fresh manager on the same file sees the same lists, so the batch was committed.
  EXPECT_EQ(inMemory(*Open()), expected);
}

// A batch that cannot be applied as a whole changes nothing: not the file,
// not memory, and nobody is told.
TEST_F(FailingWritesTest, UnfitOrFailingBatch_ApplyRecords_NothingChangedNothingAnnounced) {
  struct Case {
    const char* name;
    std::function<void(RecordBatch&)> spoil;
    // The statement kind is broken on BirthDayRecord, whose statements run last in the batch.
    const char* breakKind;  // a statement kind made to fail, or null
  };
  const std::vector<Case> cases = {
      {"changed one missing", [](RecordBatch& b) { b.changedNotes[0].guid = "nobody"; }, nullptr},
      {"deleted one missing", [](RecordBatch& b) { b.deletedBirthdays = {"nobody"}; }, nullptr},
      {"added one exists", [](RecordBatch& b) { b.addedNotes[0].guid = "G4"; }, nullptr},
      {"repeated identity", [](RecordBatch& b) { b.deletedNotes.push_back("G1"); }, nullptr},
      {"last delete fails", [](RecordBatch&) {}, "DELETE"},
      {"an update fails", [](RecordBatch&) {}, "UPDATE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the file also drops any trigger left by the previous case, and the helper rebuilds
    // the same four notes and two birthdays.
    std::filesystem::remove(path);
    auto mgr = WithFourNotesTwoBirthdays(Open());
    RecordingObserver seen;
    seen.WatchAll(*mgr);
    RecordBatch batch = MixedBatch(*mgr);
    c.spoil(batch);
    if (c.breakKind) Break("BirthDayRecord", c.breakKind);
    EXPECT_FALSE(mgr->ApplyRecords(batch));
    EXPECT_TRUE(seen.notes.empty());
    EXPECT_TRUE(seen.birthdays.empty());
    EXPECT_EQ(mgr->Notes().size(), 4u);
    EXPECT_EQ(mgr->FindNote("G1")->inf, "old G1");
    EXPECT_EQ(mgr->Birthdays().size(), 2u);
    EXPECT_EQ(mgr->TodayReminders().Entries().size(), 2u);
    RawDb raw(path);
    EXPECT_EQ(raw.One("SELECT count(*) FROM NoteRecord"), "4");
    EXPECT_EQ(raw.One("SELECT inf FROM NoteRecord WHERE guid='G1'"), "old G1");
    EXPECT_EQ(raw.One("SELECT count(*) FROM BirthDayRecord"), "2");
    // `seen` is destroyed before `mgr` at the end of each pass, so it is unregistered first.
    mgr->RemoveNoteObserver(&seen);
    mgr->RemoveBirthObserver(&seen);
    mgr->RemovePassObserver(&seen);
  }
}

}  // namespace
}  // namespace vr
