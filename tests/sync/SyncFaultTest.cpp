/*
 * Checks how a sync reacts when the server fails partway. A local TestServer answers the first
 * PROPFIND as a calendar collection, then answers every later request with one of five faults.
 * Each case expects a particular DavError, an unchanged local note, no entries recorded as synced
 * and the note still marked as changed.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "SyncMachine.h"
#include "net/Http.h"
#include "tests/net/TestServer.h"
#include "tests/support/CaseName.h"

namespace vr {
namespace {

using testing::TestRequest;
using testing::TestResponse;

// The collection answers as a calendar; what the sync asks next (the change
// report, the listing) meets the fault.
enum class Fault { kServerError, kGarbage, kTruncatedXml, kSlow, kDropped };

// `name` becomes the suffix of the test's name through the last argument of
// INSTANTIATE_TEST_SUITE_P.
struct FaultCase {
  const char* name;
  Fault fault;
  DavError expected;
};

// A 207 multistatus for /cal/ whose resourcetype holds both collection and calendar, with an empty
// getctag, so the sync treats the address as a calendar.
TestResponse CalendarItself() {
  TestResponse r;
  r.status = 207;
  r.body =
      "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" "
      "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><response><href>/cal/</href><propstat><prop>"
      "<resourcetype><collection/><C:calendar/></resourcetype><getctag/></prop>"
      "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>";
  return r;
}

// kSlow sets sendBytes to 10 of a 4096-byte body and sets holdOpen; its case expects kTimeout.
// kDropped sets dropConnection and no status; its case expects kUnreachable.
TestResponse Faulty(Fault fault) {
  TestResponse r;
  switch (fault) {
    case Fault::kServerError:
      r.status = 500;
      r.body = "Internal Server Error";
      break;
    case Fault::kGarbage:
      r.status = 207;
      r.body = "\x89PNG\r\n\x1a\n garbage <<<< not xml";
      break;
    case Fault::kTruncatedXml:
      r.status = 207;
      r.body = "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\"><response><href>/cal/x.ics";
      break;
    case Fault::kSlow:
      r.status = 207;
      r.body = std::string(4096, ' ');
      r.sendBytes = 10;
      r.holdOpen = true;
      break;
    case Fault::kDropped:
      r.dropConnection = true;
      break;
  }
  return r;
}

class SyncFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SyncFaultTest, FaultyServer_Sync_ReportsAndChangesNothingHere) {
  InitHttpLibrary();
  const FaultCase& c = GetParam();
  std::atomic<int> propfinds{0};
  testing::TestServer server([&](const TestRequest& request) {
    // The first look at the address succeeds; every later request meets the fault.
    if (request.method == "PROPFIND" && propfinds++ == 0) return CalendarItself();
    return Faulty(c.fault);
  });
  test::SyncMachine m;
  ASSERT_TRUE(m.mgr->AddNote(test::MakeNote("11111111-2222-4333-8444-000000000001", "本地")));
  DavAccount account{server.Url("/cal/"), "ana", "pw", 2};
  SyncOutcome out = m.Sync(account, 1780000000);
  EXPECT_EQ(out.error, c.expected) << out.text;
  EXPECT_FALSE(out.Ok());
  ASSERT_EQ(m.mgr->Notes().size(), 1u);
  EXPECT_EQ(m.mgr->Notes().front()->inf, "本地");
  // Nothing counts as synced: the next sync pushes the note again.
  EXPECT_TRUE(m.engine->State().entries.empty());
  // The note's id is still in `changed`, so it is pushed again on the next sync.
  EXPECT_EQ(m.engine->State().changed.count("11111111-2222-4333-8444-000000000001"), 1u);
  EXPECT_FALSE(m.engine->State().lastOk);
  // The state keeps the same text that the outcome reported.
  EXPECT_EQ(m.engine->State().lastResult, out.text);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SyncFaultTest,
    ::testing::Values(FaultCase{"ServerError", Fault::kServerError, DavError::kServer},
                      FaultCase{"Garbage", Fault::kGarbage, DavError::kMalformed},
                      FaultCase{"TruncatedXml", Fault::kTruncatedXml, DavError::kMalformed},
                      FaultCase{"Slow", Fault::kSlow, DavError::kTimeout},
                      FaultCase{"Dropped", Fault::kDropped, DavError::kUnreachable}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vr
