/*
 * Tests the sync's building blocks one by one: parsing a WebDAV multistatus body whatever
 * namespace prefixes a server uses, turning records into calendar resource text and back, marking
 * conflict copies, and the rule for warning that a password would cross the network in clear. One
 * test forks a child that applies a large pull to a copy of a records file and kills it after
 * several delays. The parent then reopens the file to check that the pull was written all at once
 * or not at all.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "SyncMachine.h"
#include "sync/ClearTextPassword.h"
#include "sync/DavMultistatus.h"
#include "sync/SyncRecord.h"
#include "tests/support/CaseName.h"

namespace vr {
namespace {

// The same answer as servers spell it: default namespace, their own
// prefixes, a prefix declared on an inner element.
struct SpellingCase {
  // name only feeds the generated test name; body is passed whole to ParseMultistatus.
  const char* name;
  const char* body;
};

class MultistatusSpelling : public ::testing::TestWithParam<SpellingCase> {};

// Every spelling must give the same result: the sync token, then two responses in document order.
// The first keeps its etag's quotes and takes 200 from its propstat; the second takes 404 from a
// status placed directly under the response.
TEST_P(MultistatusSpelling, AnyPrefixes_Parse_SameResponses) {
  std::optional<DavMultistatus> ms = ParseMultistatus(GetParam().body);
  ASSERT_TRUE(ms);
  EXPECT_EQ(ms->syncToken, "tok-2");
  ASSERT_EQ(ms->responses.size(), 2u);
  EXPECT_EQ(ms->responses[0].href, "/cal/a.ics");
  EXPECT_EQ(ms->responses[0].etag, "\"e1\"");
  EXPECT_EQ(ms->responses[0].status, 200);
  EXPECT_EQ(ms->responses[1].href, "/cal/gone.ics");
  EXPECT_EQ(ms->responses[1].status, 404);
}

// PrefixD also pads an href with spaces that must be trimmed. InnerDeclaration binds DAV: to a
// second prefix inside a response, adds a getetag in another namespace that must be ignored, and
// adds a 404 propstat for another property that must not replace the 200.
INSTANTIATE_TEST_SUITE_P(
    Servers, MultistatusSpelling,
    ::testing::Values(
        SpellingCase{"DefaultNamespace",
                     "<multistatus xmlns=\"DAV:\"><response><href>/cal/a.ics</href><propstat>"
                     "<prop><getetag>\"e1\"</getetag></prop><status>HTTP/1.1 200 OK</status>"
                     "</propstat></response><response><href>/cal/gone.ics</href><status>"
                     "HTTP/1.1 404 Not Found</status></response><sync-token>tok-2</sync-token>"
                     "</multistatus>"},
        SpellingCase{"PrefixD",
                     "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"><D:response>"
                     "<D:href> /cal/a.ics </D:href><D:propstat><D:prop><D:getetag>\"e1\""
                     "</D:getetag></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
                     "</D:response><D:response><D:href>/cal/gone.ics</D:href><D:status>HTTP/1.1 "
                     "404 Not Found</D:status></D:response><D:sync-token>tok-2</D:sync-token>"
                     "</D:multistatus>"},
        SpellingCase{"InnerDeclaration",
                     "<ns0:multistatus xmlns:ns0=\"DAV:\"><x:response xmlns:x=\"DAV:\"><x:href>"
                     "/cal/a.ics</x:href><x:propstat><x:prop><x:getetag>\"e1\"</x:getetag>"
                     "<y:getetag xmlns:y=\"urn:other\">\"wrong\"</y:getetag></x:prop><x:status>"
                     "HTTP/1.1 200 OK</x:status></x:propstat><x:propstat><x:prop><x:displayname>"
                     "no</x:displayname></x:prop><x:status>HTTP/1.1 404 Not Found</x:status>"
                     "</x:propstat></x:response><ns0:response><ns0:href>/cal/gone.ics</ns0:href>"
                     "<ns0:status>HTTP/1.1 404 Not Found</ns0:status></ns0:response>"
                     "<ns0:sync-token>tok-2</ns0:sync-token></ns0:multistatus>"}),
    [](const ::testing::TestParamInfo<SpellingCase>& info) {
      return std::string(info.param.name);
    });

TEST(MultistatusTest, NotAMultistatus_Parse_Nothing) {
  // Empty text, malformed XML, an HTML page, a multistatus element outside the DAV: namespace, and
  // an unclosed document each yield nullopt.
  for (const char* body :
       {"", "garbage <<", "<html><body>Login</body></html>", "<multistatus xmlns=\"urn:not-dav\"/>",
        "<multistatus xmlns=\"DAV:\"><response>"})
    EXPECT_FALSE(ParseMultistatus(body)) << body;
}

// A server that refuses the lunar rule stores the expanded form; this
// program reads it back as the same lunar birthday, under the UID it had.
TEST(SyncRecordTest, LunarBirthdayExpanded_ReadBack_SameLunarBirthday) {
  // solar set to false makes this a lunar birthday.
  const SyncRecord lunar{test::MakeBirthday("11111111-2222-4333-8444-0000000000b2", "外婆", false)};
  // The last argument asks for the expanded form with no RSCALE rule. The UID passed here, not the
  // record's guid, goes into the text, and 1780000000 becomes the change time.
  const std::string text = ResourceText(lunar, "phone-uid-7", 1780000000, true);
  EXPECT_EQ(text.find("RSCALE"), std::string::npos);
  EXPECT_NE(text.find("UID:phone-uid-7"), std::string::npos);
  std::string uid;
  // RecordFromResource hands back the UID it read through the out parameter, so the record can
  // keep its identity on the server.
  std::optional<SyncRecord> back = RecordFromResource(text, &uid);
  ASSERT_TRUE(back);
  EXPECT_EQ(uid, "phone-uid-7");
  EXPECT_TRUE(back->IsLunarBirthday());
  EXPECT_EQ(std::get<BirthdayData>(back->value).name, "外婆");
  // ResourceChangeTime reads back the same time that ResourceText wrote.
  EXPECT_EQ(ResourceChangeTime(text), 1780000000);
}

TEST(SyncRecordTest, ConflictCopy_NoteAndBirthday_MarkedAfterTitleAndNewIdentity) {
  const SyncRecord note{test::MakeNote("11111111-2222-4333-8444-000000000001", "标题\n正文")};
  // The marker goes after the first line only, so the body line stays as it was, and the given
  // guid replaces the old one. The fingerprint differs, so the copy and the original are told
  // apart.
  const SyncRecord copy = note.ConflictCopy("11111111-2222-4333-8444-0000000000c1");
  EXPECT_EQ(std::get<NoteData>(copy.value).inf, "标题（冲突副本）\n正文");
  EXPECT_EQ(copy.Guid(), "11111111-2222-4333-8444-0000000000c1");
  EXPECT_NE(Fingerprint(copy), Fingerprint(note));
  const SyncRecord b{test::MakeBirthday("11111111-2222-4333-8444-0000000000b1", "阿明", true)};
  // For a birthday the marker goes after the name; this line checks the name only, not the guid.
  EXPECT_EQ(std::get<BirthdayData>(b.ConflictCopy("x").value).name, "阿明（冲突副本）");
}

// A kill while a pull's changes are written, at any moment, leaves all of
// them in the records file or none: never some notes changed and others not.
TEST(SyncApplyTest, KilledWhileApplyingPull_Reopen_AllOrNone) {
  // Of 3000 notes, the first 2000 get a new text and the other 1000 are removed, all in one
  // ApplyAll call.
  constexpr int kNotes = 3000, kChanged = 2000;
  test::TempFolder folder;
  const std::string before = folder.File("before.db");
  std::vector<SyncRecord> changed;
  std::vector<SyncRemoval> removals;
  {
    ManualClock clock(MakeTimeRecord(2026, 5, 1, 9, 0, 0));
    NoteMgr mgr(clock);
    // In a fresh temp folder there is no file yet, and LoadFile must still report Opened.
    ASSERT_EQ(mgr.LoadFile(before).status, OpenStatus::Opened);
    std::vector<NoteData> notes;
    for (int i = 0; i < kNotes; ++i)
      notes.push_back(test::MakeNote("note-" + std::to_string(i), "旧 " + std::to_string(i)));
    ASSERT_TRUE(mgr.AddRecords(notes, {}));
    // Only the vectors changed and removals leave this block; before.db, filled by AddRecords, is
    // the starting file copied for every run.
    for (int i = 0; i < kNotes; ++i) {
      if (i < kChanged) {
        notes[i].inf = "新 " + std::to_string(i);
        changed.push_back({notes[i]});
      } else {
        removals.push_back({notes[i].guid, true});
      }
    }
  }
  // Each delay gets a fresh copy of before.db, so what one killed run left behind cannot affect
  // the next.
  for (int delayMs : {5, 40, 150, 600}) {
    SCOPED_TRACE(delayMs);
    const std::string path = folder.File("run.db");
    std::filesystem::copy_file(before, path, std::filesystem::copy_options::overwrite_existing);
    // The pipe makes the parent start its delay only after the child has loaded the file and is
    // about to apply, so the delay counts from the start of ApplyAll, not from loading.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child ends with _exit, which skips exit handlers, so it runs none of the parent's test
    // teardown.
    if (child == 0) {
      ManualClock clock(MakeTimeRecord(2026, 5, 1, 9, 0, 0));
      NoteMgr mgr(clock);
      (void)mgr.LoadFile(path);
      NoteMgrRecords records(mgr);
      (void)!write(ready[1], "g", 1);
      (void)records.ApplyAll(changed, removals);
      _exit(0);
    }
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    // SIGKILL gives the child no chance to finish. If it had already finished, the check below
    // still passes with every change in.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    ManualClock clock(MakeTimeRecord(2026, 5, 1, 9, 0, 0));
    NoteMgr after(clock);
    ASSERT_EQ(after.LoadFile(path).status, OpenStatus::Opened);
    size_t fresh = 0;
    // rfind at position 0 is a starts-with test, so this counts the notes carrying the new text.
    for (const auto& n : after.Notes()) fresh += n->inf.rfind("新 ", 0) == 0;
    // A full apply leaves exactly 2000 notes, all new; no apply leaves 3000, none new. Any other
    // mix fails: for example, 2000 new texts among 3000 notes would mean the removals were lost.
    const bool all = fresh == kChanged && after.Notes().size() == kChanged;
    const bool none = fresh == 0 && after.Notes().size() == kNotes;
    EXPECT_TRUE(all || none) << fresh << " changed, " << after.Notes().size() << " notes";
  }
}

// Which addresses send the password readable on the way: plain http to
// another machine, with a user (Basic authentication).
struct ClearTextCase {
  // warns is the value SendsPasswordInClear must return for url and user.
  const char* name;
  const char* url;
  const char* user;
  bool warns;
};

class ClearTextPassword : public ::testing::TestWithParam<ClearTextCase> {};

TEST_P(ClearTextPassword, Address_SendsPasswordInClear_AsTheRuleSays) {
  EXPECT_EQ(SendsPasswordInClear(GetParam().url, GetParam().user), GetParam().warns);
}

// A warning is expected for plain http even with an upper-case scheme, surrounding spaces, or no
// scheme at all, for a LAN address, for names that only begin like a loopback name, and for a
// loopback-looking user part before @. No warning is expected for https, any 127.x address, [::1],
// localhost in any case, an empty user, or an empty url.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ClearTextPassword,
    ::testing::Values(
        ClearTextCase{"HttpOtherHost", "http://dav.example.com/", "ana", true},
        ClearTextCase{"HttpUpperCaseWithPort", "  HTTP://Dav.Example.com:8080/cal/ ", "ana", true},
        ClearTextCase{"NoSchemeTakenAsHttp", "dav.example.com/caldav", "ana", true},
        ClearTextCase{"HttpLanAddress", "http://192.168.1.20:5232/", "ana", true},
        ClearTextCase{"LoopbackLookalikeName", "http://127.0.0.1.example.com/", "ana", true},
        ClearTextCase{"LocalhostLookalikeName", "http://localhost.example.com/", "ana", true},
        ClearTextCase{"UserInfoHidesHost", "http://127.0.0.1@dav.example.com/", "ana", true},
        ClearTextCase{"HttpsOtherHost", "https://dav.example.com/", "ana", false},
        ClearTextCase{"HttpsUpperCase", "HTTPS://dav.example.com/", "ana", false},
        ClearTextCase{"Loopback4", "http://127.0.0.1:5232/", "ana", false},
        ClearTextCase{"LoopbackNet", "http://127.8.9.10/", "ana", false},
        ClearTextCase{"Loopback6", "http://[::1]:5232/", "ana", false},
        ClearTextCase{"Localhost", "http://LocalHost:5232/dav/", "ana", false},
        ClearTextCase{"NoUserNoPassword", "http://dav.example.com/", "", false},
        ClearTextCase{"NoAddress", "", "ana", false}),
    [](const auto& info) { return test::NamePart(info.param.name); });

}  // namespace
}  // namespace vr
