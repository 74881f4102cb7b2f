#include <gtest/gtest.h>

#include "SyncMachine.h"
#include "sync/DavMultistatus.h"
#include "sync/SyncRecord.h"
#include "tests/support/CaseName.h"

namespace vr {
namespace {

// The same answer as servers spell it: default namespace, their own
// prefixes, a prefix declared on an inner element.
struct SpellingCase {
  const char* name;
  const char* body;
};

class MultistatusSpelling : public ::testing::TestWithParam<SpellingCase> {};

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
  for (const char* body :
       {"", "garbage <<", "<html><body>Login</body></html>", "<multistatus xmlns=\"urn:not-dav\"/>",
        "<multistatus xmlns=\"DAV:\"><response>"})
    EXPECT_FALSE(ParseMultistatus(body)) << body;
}

// A server that refuses the lunar rule stores the expanded form; this
// program reads it back as the same lunar birthday, under the UID it had.
TEST(SyncRecordTest, LunarBirthdayExpanded_ReadBack_SameLunarBirthday) {
  const SyncRecord lunar{test::MakeBirthday("11111111-2222-4333-8444-0000000000b2", "外婆", false)};
  const std::string text = ResourceText(lunar, "phone-uid-7", 1780000000, true);
  EXPECT_EQ(text.find("RSCALE"), std::string::npos);
  EXPECT_NE(text.find("UID:phone-uid-7"), std::string::npos);
  std::string uid;
  std::optional<SyncRecord> back = RecordFromResource(text, &uid);
  ASSERT_TRUE(back);
  EXPECT_EQ(uid, "phone-uid-7");
  EXPECT_TRUE(back->IsLunarBirthday());
  EXPECT_EQ(std::get<BirthdayData>(back->value).name, "外婆");
  EXPECT_EQ(ResourceChangeTime(text), 1780000000);
}

TEST(SyncRecordTest, ConflictCopy_NoteAndBirthday_MarkedAfterTitleAndNewIdentity) {
  const SyncRecord note{test::MakeNote("11111111-2222-4333-8444-000000000001", "标题\n正文")};
  const SyncRecord copy = note.ConflictCopy("11111111-2222-4333-8444-0000000000c1");
  EXPECT_EQ(std::get<NoteData>(copy.value).inf, "标题（冲突副本）\n正文");
  EXPECT_EQ(copy.Guid(), "11111111-2222-4333-8444-0000000000c1");
  EXPECT_NE(Fingerprint(copy), Fingerprint(note));
  const SyncRecord b{test::MakeBirthday("11111111-2222-4333-8444-0000000000b1", "阿明", true)};
  EXPECT_EQ(std::get<BirthdayData>(b.ConflictCopy("x").value).name, "阿明（冲突副本）");
}

}  // namespace
}  // namespace vr
