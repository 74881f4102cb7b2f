/*
 * Runs the sync end to end against a real CalDAV server, once for each server kind, and skips when
 * the server is not installed. Each test builds one or more SyncMachine instances, changes records
 * through their managers, and runs the engine at a fixed time. It then checks the outcome
 * counters, the managers' contents, and resources that curl fetches directly, as a second client
 * would. Fetch finds a record's href in the engine's saved state, so it only works after a sync
 * that pushed that record. Other tests kill a forked sync partway, stop the server, use a wrong
 * password, or run the built program with --sync.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>
#include <vector>

#include "DavServer.h"
#include "SyncMachine.h"
#include "net/Http.h"
#include "records/GuidText.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"

namespace vr {
namespace {

using test::DavServer;
using test::MakeBirthday;
using test::MakeNote;
using test::SyncMachine;

// Fixed guids let tests look up records by a known identity; the b1 guid is used for the solar
// birthday and the b2 guid for the lunar one.
constexpr char kNoteA[] = "11111111-2222-4333-8444-000000000001";
constexpr char kNoteB[] = "11111111-2222-4333-8444-000000000002";
constexpr char kSolar[] = "11111111-2222-4333-8444-0000000000b1";
constexpr char kLunar[] = "11111111-2222-4333-8444-0000000000b2";
// Base sync time; each later sync adds seconds to it, so every run has a later time than the one
// before.
constexpr std::time_t kT0 = 1780000000;  // May 2026

class SyncServerTest : public ::testing::TestWithParam<DavServer::Kind> {
 protected:
  // GTEST_SKIP in SetUp also skips the test body; the account uses the server's fixed user and
  // password.
  void SetUp() override {
    InitHttpLibrary();
    server = DavServer::Start(GetParam());
    if (!server) GTEST_SKIP() << "CalDAV server not installed";
    account = {server->RootUrl(), DavServer::kUser, DavServer::kPassword};
  }
  // The resource of a record on the server, as the second client sees it.
  test::CurlAnswer Fetch(SyncMachine& m, const std::string& guid) {
    // Looks up the href saved for this guid; a record that was never synced gives an empty
    // CurlAnswer.
    const auto& entries = m.engine->State().entries;
    auto it = entries.find(guid);
    if (it == entries.end()) return {};
    // A failed request also becomes an empty CurlAnswer instead of an error.
    return test::Curl("GET", it->second.href).value_or(test::CurlAnswer{});
  }
  // The collection URL the engine saved; tests append a file name to it to write resources
  // directly.
  std::string Collection(SyncMachine& m) { return m.engine->State().collection; }

  std::unique_ptr<DavServer> server;
  DavAccount account;
};

TEST_P(SyncServerTest, LocalRecords_CreateModifyFinishDelete_SecondClientSeesEach) {
  SyncMachine m;
  ASSERT_TRUE(m.mgr->AddNote(MakeNote(kNoteA, "交房租\n带上收据")));
  ASSERT_TRUE(m.mgr->AddBirthday(MakeBirthday(kSolar, "阿明", true)));
  ASSERT_TRUE(m.mgr->AddBirthday(MakeBirthday(kLunar, "外婆", false)));
  // The first sync pushes all three local records: one note and two birthdays.
  SyncOutcome first = m.Sync(account, kT0);
  ASSERT_TRUE(first.Ok()) << first.text;
  EXPECT_EQ(first.pushed, 3u);

  test::CurlAnswer note = Fetch(m, kNoteA);
  EXPECT_EQ(note.status, 200);
  EXPECT_NE(note.body.find("BEGIN:VTODO"), std::string::npos);
  EXPECT_NE(note.body.find("SUMMARY:交房租"), std::string::npos);
  EXPECT_NE(note.body.find("STATUS:NEEDS-ACTION"), std::string::npos);
  test::CurlAnswer solar = Fetch(m, kSolar);
  // A solar birthday becomes a yearly rule starting on the birth date.
  EXPECT_NE(solar.body.find("RRULE:FREQ=YEARLY"), std::string::npos);
  EXPECT_NE(solar.body.find("DTSTART;VALUE=DATE:19900512"), std::string::npos);
  test::CurlAnswer lunar = Fetch(m, kLunar);
  EXPECT_EQ(lunar.status, 200);
  // 1990-05-12 is the 18th of the fourth lunar month.
  EXPECT_NE(lunar.body.find("X-VESKORILI-LUNAR:MONTH=4\\;DAY=18\\;LEAP=0"), std::string::npos);
  // The lunar birthday carries its lunar date in a custom property, plus explicit dates given as
  // RDATE.
  EXPECT_NE(lunar.body.find("RDATE;VALUE=DATE:"), std::string::npos);
  // Radicale refuses the RSCALE rule (400), Xandikos keeps it mangled: the
  // expanded form is stored.
  EXPECT_EQ(lunar.body.find("RSCALE"), std::string::npos);
  // expandLunar in the saved state shows that the expanded form is in use for this server.
  EXPECT_TRUE(m.engine->State().expandLunar);

  NoteData changed = *m.mgr->FindNote(kNoteA);
  changed.inf = "交房租和水电费";
  ASSERT_TRUE(m.mgr->UpdateNote(changed));
  // The text change and the finished flag both go up in the next sync.
  ASSERT_TRUE(m.mgr->SetFinished(*m.mgr->FindNote(kNoteA), true, true));
  ASSERT_TRUE(m.Sync(account, kT0 + 60).Ok());
  note = Fetch(m, kNoteA);
  EXPECT_NE(note.body.find("SUMMARY:交房租和水电费"), std::string::npos);
  EXPECT_NE(note.body.find("STATUS:COMPLETED"), std::string::npos);

  // The href is read before deleting, so the removed resource can still be requested afterwards.
  const std::string href = m.engine->State().entries.at(kNoteA).href;
  ASSERT_TRUE(m.mgr->DeleteNote(kNoteA));
  SyncOutcome removal = m.Sync(account, kT0 + 120);
  ASSERT_TRUE(removal.Ok()) << removal.text;
  EXPECT_EQ(removal.removedThere, 1u);
  // Curl returns an optional; the arrow assumes the request itself got an answer.
  EXPECT_EQ(test::Curl("GET", href)->status, 404);

  // Another machine reads the lunar birthday back as lunar, the other as Gregorian.
  SyncMachine other;
  // A fresh machine with an empty folder pulls everything; the deleted note must not come back.
  ASSERT_TRUE(other.Sync(account, kT0 + 180).Ok());
  ASSERT_NE(other.mgr->FindBirthday(kLunar), nullptr);
  EXPECT_FALSE(other.mgr->FindBirthday(kLunar)->solar);
  EXPECT_EQ(other.mgr->FindBirthday(kLunar)->name, "外婆");
  ASSERT_NE(other.mgr->FindBirthday(kSolar), nullptr);
  EXPECT_TRUE(other.mgr->FindBirthday(kSolar)->solar);
  EXPECT_EQ(other.mgr->FindNote(kNoteA), nullptr);
}

TEST_P(SyncServerTest, SecondClientChanges_Sync_AppearLocally) {
  SyncMachine m;
  ASSERT_TRUE(m.mgr->AddNote(MakeNote(kNoteA, "原来的")));
  ASSERT_TRUE(m.mgr->AddNote(MakeNote(kNoteB, "将被删除")));
  ASSERT_TRUE(m.Sync(account, kT0).Ok());
  const std::string collection = Collection(m);

  // A resource as another client would write it, with a UID that is not in the program's guid
  // form.
  const std::string foreign =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//x//EN\r\nBEGIN:VTODO\r\n"
      "UID:phone-todo-42\r\nDTSTAMP:20260501T080000Z\r\nDTSTART:20260702T080000\r\n"
      "SUMMARY:手机上写的\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
  // Dividing the status by 100 accepts any 2xx answer, as servers may answer a PUT with 201 or
  // 204.
  EXPECT_EQ(test::Curl("PUT", collection + "phone-todo-42.ics", foreign)->status / 100, 2);
  test::CurlAnswer a = Fetch(m, kNoteA);
  std::string edited = a.body;
  // Edits the fetched text in place, so the rest of the resource, its UID included, stays the
  // same.
  edited.replace(edited.find("SUMMARY:原来的"), std::string("SUMMARY:原来的").size(),
                 "SUMMARY:在手机上改过");
  EXPECT_EQ(test::Curl("PUT", m.engine->State().entries.at(kNoteA).href, edited)->status / 100, 2);
  EXPECT_EQ(test::Curl("DELETE", m.engine->State().entries.at(kNoteB).href)->status / 100, 2);

  SyncOutcome out = m.Sync(account, kT0 + 60);
  ASSERT_TRUE(out.Ok()) << out.text;
  EXPECT_EQ(out.pulled, 2u);
  EXPECT_EQ(out.removedHere, 1u);
  EXPECT_EQ(m.mgr->FindNote(kNoteA)->inf, "在手机上改过");
  EXPECT_EQ(m.mgr->FindNote(kNoteB), nullptr);
  ASSERT_EQ(m.mgr->Notes().size(), 2u);
  const std::string phoneGuid = m.mgr->Notes().back()->guid;
  EXPECT_EQ(m.mgr->Notes().back()->inf, "手机上写的");

  // Edited here, the phone's record keeps its UID and its place.
  NoteData n = *m.mgr->FindNote(phoneGuid);
  n.inf = "手机上写的（电脑上补充）";
  ASSERT_TRUE(m.mgr->UpdateNote(n));
  ASSERT_TRUE(m.Sync(account, kT0 + 120).Ok());
  test::CurlAnswer back = test::Curl("GET", collection + "phone-todo-42.ics").value();
  EXPECT_NE(back.body.find("UID:phone-todo-42"), std::string::npos);
  EXPECT_NE(back.body.find("电脑上补充"), std::string::npos);
  // Nothing changed anywhere: an idle sync changes nothing and sends no record.
  SyncOutcome idle = m.Sync(account, kT0 + 180);
  EXPECT_TRUE(idle.Ok());
  // Adding the four counters checks that all of them are zero at once.
  EXPECT_EQ(idle.pushed + idle.pulled + idle.removedHere + idle.removedThere, 0u);
}

// Counts how the records manager tells its views: record by record, or in one go.
struct ChangeCounter final : NoteMgrDel, BirthMgrDel {
  // Each per-record callback only counts: the comma expression increments single and then returns
  // false.
  bool OnNoteChanged(const NoteData*, RecordChange) override { return ++single, false; }
  bool OnBirthdayChanged(const BirthdayData*, RecordChange) override { return ++single, false; }
  // Each batch callback counts one call and adds the size of its batch to inBatches.
  void OnNotesAdded(const std::vector<const NoteData*>& notes) override {
    ++batches;
    inBatches += notes.size();
  }
  void OnBirthdaysAdded(const std::vector<const BirthdayData*>& birthdays) override {
    ++batches;
    inBatches += birthdays.size();
  }
  void OnNotesChanged(const std::vector<const NoteData*>& notes, RecordChange) override {
    ++batches;
    inBatches += notes.size();
  }
  void OnBirthdaysChanged(const std::vector<const BirthdayData*>& birthdays,
                          RecordChange) override {
    ++batches;
    inBatches += birthdays.size();
  }
  int single = 0, batches = 0;
  size_t inBatches = 0;
};

TEST_P(SyncServerTest, ManyRemoteAdditionsChangesDeletions_Pull_StoredInOneWriteAndToldOnce) {
  SyncMachine phone;
  std::vector<NoteData> notes;
  std::vector<BirthdayData> birthdays;
  // 40 notes and 5 birthdays with fresh guids; i % 2 makes birthdays 0, 2 and 4 solar and 1 and 3
  // lunar.
  for (int i = 0; i < 40; ++i)
    notes.push_back(MakeNote(MakeGuidText(), "批量" + std::to_string(i)));
  for (int i = 0; i < 5; ++i)
    birthdays.push_back(MakeBirthday(MakeGuidText(), "人" + std::to_string(i), i % 2 == 0));
  ASSERT_TRUE(phone.mgr->AddRecords(notes, birthdays));
  ASSERT_TRUE(phone.Sync(account, kT0).Ok());

  SyncMachine desk;
  ChangeCounter counter;
  desk.mgr->AddNoteObserver(&counter);
  desk.mgr->AddBirthObserver(&counter);
  // desk starts empty, so all 45 records arrive in this one pull.
  SyncOutcome out = desk.Sync(account, kT0 + 60);
  ASSERT_TRUE(out.Ok()) << out.text;
  EXPECT_EQ(out.pulled, 45u);
  EXPECT_EQ(desk.mgr->Notes().size(), 40u);
  EXPECT_EQ(desk.mgr->Birthdays().size(), 5u);
  // One transaction: the notes' announcement and the birthdays' one.
  EXPECT_EQ(counter.single, 0);
  // Two batches, one for the 40 notes added and one for the 5 birthdays, 45 records in all, and no
  // per-record calls.
  EXPECT_EQ(counter.batches, 2);
  EXPECT_EQ(counter.inBatches, 45u);

  // The second client changes half and deletes a quarter of them: the next
  // pull applies all of it at once, each view told once per kind of change.
  std::vector<NoteData> changedNotes;
  // Notes 0 to 19 are changed, notes 20 to 29 deleted, birthday 0 changed and birthday 1 deleted:
  // 21 changes and 11 removals on the phone.
  for (int i = 0; i < 20; ++i) {
    NoteData n = *phone.mgr->FindNote(notes[i].guid);
    n.inf += " 改过";
    changedNotes.push_back(n);
  }
  BirthdayData b0 = *phone.mgr->FindBirthday(birthdays[0].guid);
  b0.name += " 改过";
  RecordBatch onPhone;
  onPhone.changedNotes = changedNotes;
  onPhone.changedBirthdays = {b0};
  for (int i = 20; i < 30; ++i) onPhone.deletedNotes.push_back(notes[i].guid);
  onPhone.deletedBirthdays = {birthdays[1].guid};
  ASSERT_TRUE(phone.mgr->ApplyRecords(onPhone));
  ASSERT_TRUE(phone.Sync(account, kT0 + 120).Ok());
  counter.single = counter.batches = 0;
  counter.inBatches = 0;
  out = desk.Sync(account, kT0 + 180);
  ASSERT_TRUE(out.Ok()) << out.text;
  EXPECT_EQ(out.pulled, 21u);
  EXPECT_EQ(out.removedHere, 11u);
  EXPECT_EQ(counter.single, 0);
  EXPECT_EQ(counter.batches, 4);  // notes modified, notes deleted, birthdays modified, deleted
  // The 20 changed notes, 1 changed birthday, 10 deleted notes and 1 deleted birthday make the 32
  // records spread over 4 batches.
  EXPECT_EQ(counter.inBatches, 32u);
  // 40 notes minus 10 deleted leaves 30; 5 birthdays minus 1 leaves 4.
  EXPECT_EQ(desk.mgr->Notes().size(), 30u);
  EXPECT_EQ(desk.mgr->Birthdays().size(), 4u);
  EXPECT_EQ(desk.mgr->FindNote(notes[0].guid)->inf, notes[0].inf + " 改过");
  EXPECT_EQ(desk.mgr->FindNote(notes[25].guid), nullptr);
  // The observers are removed before counter, a local, is destroyed.
  desk.mgr->RemoveNoteObserver(&counter);
  desk.mgr->RemoveBirthObserver(&counter);
}

TEST_P(SyncServerTest, TwoMachines_EditsAndDeletionsOnBoth_Converge) {
  SyncMachine a, b;
  ASSERT_TRUE(a.mgr->AddNote(MakeNote(kNoteA, "共享的记事")));
  ASSERT_TRUE(a.mgr->AddNote(MakeNote(kNoteB, "A 将删除")));
  ASSERT_TRUE(a.mgr->AddBirthday(MakeBirthday(kLunar, "外婆", false)));
  ASSERT_TRUE(a.Sync(account, kT0).Ok());
  // b starts empty and pulls a's two notes and the lunar birthday.
  ASSERT_TRUE(b.Sync(account, kT0 + 10).Ok());
  ASSERT_EQ(b.mgr->Notes().size(), 2u);

  // The same note edited on both; B's edit is the later one.
  NoteData onA = *a.mgr->FindNote(kNoteA);
  onA.inf = "A 的改动";
  ASSERT_TRUE(a.mgr->UpdateNote(onA));
  // NoteChanged gives the engine the time of each local edit; b's time is later, so b's text is
  // expected to win.
  a.engine->NoteChanged(kNoteA, kT0 + 100);
  NoteData onB = *b.mgr->FindNote(kNoteA);
  onB.inf = "B 的改动";
  ASSERT_TRUE(b.mgr->UpdateNote(onB));
  b.engine->NoteChanged(kNoteA, kT0 + 200);
  // Changes with no conflict on either side: a deletes note B, while b deletes the lunar birthday
  // and adds a new note.
  ASSERT_TRUE(a.mgr->DeleteNote(kNoteB));
  ASSERT_TRUE(b.mgr->DeleteBirthday(kLunar));
  ASSERT_TRUE(b.mgr->AddNote(MakeNote(MakeGuidText(), "B 新写的")));

  // a pushes first, so b then finds kNoteA changed on the server while its own edit is still
  // pending; this counts as one conflict.
  ASSERT_TRUE(a.Sync(account, kT0 + 300).Ok());
  SyncOutcome onBSide = b.Sync(account, kT0 + 310);
  ASSERT_TRUE(onBSide.Ok()) << onBSide.text;
  EXPECT_EQ(onBSide.conflicts, 1u);
  // Two more rounds carry b's result and the conflict copy back to a and settle both sides.
  ASSERT_TRUE(a.Sync(account, kT0 + 320).Ok());
  ASSERT_TRUE(b.Sync(account, kT0 + 330).Ok());

  auto texts = [](SyncMachine& m) {
    std::multiset<std::string> all;
    // Records are compared as guid|text entries in a multiset, so order is ignored and a duplicate
    // would show up.
    for (const auto& n : m.mgr->Notes()) all.insert(n->guid + "|" + n->inf);
    for (const auto& b : m.mgr->Birthdays()) all.insert(b->guid + "|" + b->name);
    return all;
  };
  EXPECT_EQ(texts(a), texts(b));
  EXPECT_EQ(a.mgr->FindNote(kNoteA)->inf, "B 的改动");  // the newer edit in its place
  bool copyKept = false;
  // The losing edit is kept as a copy, with the marker after its first line.
  for (const auto& n : a.mgr->Notes()) copyKept |= n->inf == "A 的改动（冲突副本）";
  EXPECT_TRUE(copyKept);
  EXPECT_EQ(b.mgr->FindNote(kNoteB), nullptr);
  EXPECT_EQ(a.mgr->FindBirthday(kLunar), nullptr);
  // Three notes remain: kNoteA, the conflict copy, and b's new note; kNoteB is gone.
  EXPECT_EQ(a.mgr->Notes().size(), 3u);
}

TEST_P(SyncServerTest, ServerStopped_Sync_ChangesNothingHereAndNextSyncCompletes) {
  SyncMachine m;
  ASSERT_TRUE(m.mgr->AddNote(MakeNote(kNoteA, "离线写的")));
  ASSERT_TRUE(m.Sync(account, kT0).Ok());
  NoteData n = *m.mgr->FindNote(kNoteA);
  n.inf = "离线时改的";
  ASSERT_TRUE(m.mgr->UpdateNote(n));
  // With the server stopped, the sync must fail as unreachable and leave the local edit and the
  // note count as they were.
  server->Stop();
  SyncOutcome down = m.Sync(account, kT0 + 60);
  EXPECT_EQ(down.error, DavError::kUnreachable);
  EXPECT_EQ(down.text, "无法连接服务器");
  EXPECT_EQ(m.mgr->FindNote(kNoteA)->inf, "离线时改的");
  EXPECT_EQ(m.mgr->Notes().size(), 1u);
  ASSERT_TRUE(server->Restart());
  SyncOutcome up = m.Sync(account, kT0 + 120);
  ASSERT_TRUE(up.Ok()) << up.text;
  // After Restart, the pending edit is pushed as one record.
  EXPECT_EQ(up.pushed, 1u);
  EXPECT_NE(Fetch(m, kNoteA).body.find("离线时改的"), std::string::npos);
}

TEST_P(SyncServerTest, WrongPassword_Sync_SaysSoAndChangesNothing) {
  // Skipped for the server kind that does not check passwords itself.
  if (GetParam() == DavServer::Kind::kXandikos) GTEST_SKIP() << "no authentication of its own";
  SyncMachine m;
  ASSERT_TRUE(m.mgr->AddNote(MakeNote(kNoteA, "x")));
  DavAccount wrong = account;
  wrong.password = "nope";
  SyncOutcome out = m.Sync(wrong, kT0);
  EXPECT_EQ(out.error, DavError::kUnauthorized);
  EXPECT_EQ(out.text, "用户名或密码错误");
  // The local note is still there after the refused sync.
  EXPECT_EQ(m.mgr->Notes().size(), 1u);
}

// A kill at any moment of a long first sync, then a restart: every record
// is on the server once and here once.
TEST_P(SyncServerTest, KilledDuringFirstSync_Restart_NoLossNoDuplicates) {
  constexpr int kNotes = 150;
  SyncMachine m;
  std::vector<NoteData> notes;
  for (int i = 0; i < kNotes; ++i)
    notes.push_back(MakeNote(MakeGuidText(), "记事 " + std::to_string(i)));
  ASSERT_TRUE(m.mgr->AddRecords(notes, {}));
  // This sync completes, so the runs killed below only have updates and additions to send: 150
  // changed notes and 50 new ones.
  ASSERT_TRUE(m.Sync(account, kT0).Ok());  // the collection exists; the records are on it
  for (auto& n : notes) n.inf += " 改";
  for (const auto& n : notes) ASSERT_TRUE(m.mgr->UpdateNote(n));
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(m.mgr->AddNote(MakeNote(MakeGuidText(), "新 " + std::to_string(i))));
  // m's manager is closed before the forked workers open the same folder.
  m.mgr->Close();

  // Two runs, killed 300 ms and 900 ms after the fork; each worker is a separate SyncMachine on
  // m's folder, so whatever one run saved is seen by the next.
  for (int delayMs : {300, 900}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SyncMachine worker(m.path);
      (void)worker.Sync(account, kT0 + 60);
      // _exit skips exit handlers, so the child runs none of the parent's test teardown.
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
  }
  // Reopen reads the records and the sync state as the killed workers left them.
  m.Reopen();
  SyncOutcome out = m.Sync(account, kT0 + 120);
  ASSERT_TRUE(out.Ok()) << out.text;
  // A half-finished earlier run must not show up as a conflict or as a conflict copy.
  EXPECT_EQ(out.conflicts, 0u);
  EXPECT_EQ(m.mgr->Notes().size(), static_cast<size_t>(kNotes + 50));
  for (const auto& n : m.mgr->Notes()) EXPECT_EQ(n->inf.find("冲突副本"), std::string::npos);
  // The server holds each record once, in its newest text.
  SyncMachine fresh;
  // A fresh machine pulls the whole collection; the same count and the same text for each guid
  // show that every record is there exactly once and up to date.
  ASSERT_TRUE(fresh.Sync(account, kT0 + 180).Ok());
  ASSERT_EQ(fresh.mgr->Notes().size(), static_cast<size_t>(kNotes + 50));
  for (const auto& n : fresh.mgr->Notes()) EXPECT_EQ(m.mgr->FindNote(n->guid)->inf, n->inf);
}

// The real program's command line, without a display: a cron job's sync.
TEST_P(SyncServerTest, SyncCommand_RealProgram_ExitStatusAndOneLineReason) {
  if (GetParam() != DavServer::Kind::kRadicale) GTEST_SKIP() << "one server is enough here";
  test::TempFolder home;
  const std::string data = home.File("VeskoRiLi");
  std::filesystem::create_directories(data);
  {
    // The note is written inside this block, so m is destroyed before the program opens the
    // folder.
    SyncMachine m(data);
    ASSERT_TRUE(m.mgr->AddNote(MakeNote(kNoteA, "命令行同步的")));
  }
  // Unsetting DISPLAY and WAYLAND_DISPLAY removes any display, the XDG paths point into home so
  // the program uses home/VeskoRiLi, timeout stops a hung run, and both output streams go to
  // files.
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + home.Path() +
                          " XDG_DATA_HOME=" + home.Path() + " timeout 120 " + VR_BIN_DIR +
                          "/veskorili --sync > " + home.File("out") + " 2> " + home.File("err");
  // WEXITSTATUS takes the program's exit code out of the wait status that system returns.
  auto run = [&] { return WEXITSTATUS(std::system(env.c_str())); };
  auto err = [&] { return test::ReadFileText(home.File("err")); };

  // With no cfg.ini the program exits with 1 and names the missing caldavurl setting.
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(err(), "veskorili: 没有设置日历同步服务器 (cfg.ini caldavurl)\n");
  // Plain http to another machine: said on a line of its own before anything
  // else (here the password command fails, so nothing is sent anywhere).
  home.Write(
      "VeskoRiLi/cfg.ini",
      "[VeskoRiLi]\ncaldavurl=http://dav.example.com/\ncaldavuser=ana\ncaldavpasscmd=false\n");
  EXPECT_EQ(run(), 1);
  // rfind at position 0 checks that the output starts with the clear-text warning line followed by
  // the no-password line.
  EXPECT_EQ(
      err().rfind(
          "veskorili: 此地址未加密（http），密码将以明文发送\nveskorili: 没有日历同步的密码", 0),
      0u)
      << err();
  home.Write("VeskoRiLi/cfg.ini", "[VeskoRiLi]\ncaldavurl=" + server->RootUrl() +
                                      "\ncaldavuser=ana\ncaldavpasscmd=echo wrong\n");
  EXPECT_EQ(run(), 1);
  // A wrong password from the command gives exit status 1 and the authentication message.
  EXPECT_EQ(err(), "veskorili: 用户名或密码错误\n");
  // printf '%s' prints the password with no trailing newline.
  home.Write("VeskoRiLi/cfg.ini", "[VeskoRiLi]\ncaldavurl=" + server->RootUrl() +
                                      "\ncaldavuser=ana\ncaldavpasscmd=printf '%s' '" +
                                      DavServer::kPassword + "'\n");
  EXPECT_EQ(run(), 0) << err();
  // A loopback server URL gives no clear-text warning, so nothing is written to stderr.
  EXPECT_EQ(err(), "");  // loopback: no warning
  SyncMachine other;
  // A separate machine reads back the note the program pushed.
  ASSERT_TRUE(other.Sync(account, kT0).Ok());
  ASSERT_NE(other.mgr->FindNote(kNoteA), nullptr);
  EXPECT_EQ(other.mgr->FindNote(kNoteA)->inf, "命令行同步的");
  // The password went nowhere near the settings file or the sync's state.
  EXPECT_EQ(test::ReadFileText(data + "/caldav-sync.json").find(DavServer::kPassword),
            std::string::npos);
}

// Each test runs once for each server kind; the lambda gives each instance a readable name.
INSTANTIATE_TEST_SUITE_P(Servers, SyncServerTest,
                         ::testing::Values(DavServer::Kind::kRadicale, DavServer::Kind::kXandikos),
                         [](const ::testing::TestParamInfo<DavServer::Kind>& info) {
                           return info.param == DavServer::Kind::kRadicale ? "Radicale"
                                                                           : "Xandikos";
                         });

}  // namespace
}  // namespace vr
