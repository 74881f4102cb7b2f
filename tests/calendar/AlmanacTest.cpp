/*
 * Checks Almanac, which reads a SQLite file read-only and, for a date, fills yi and ji from table
 * YiJi keyed by an integer yyyymmdd, returning yi. A missing row, a null column, duplicate rows, a
 * broken or missing file, or a path that is not a regular file all give empty texts. Outputs
 * prefilled with "stale" show they are always overwritten. A failed open is retried on the next
 * Lookup. The process-wide LookupAlmanac reads yj.db from the folder given to SetAlmanacFolder.
 */
#include "calendar/Almanac.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <ostream>

#include <filesystem>
#include <string>

#include "tests/calendar/CalendarFixtures.h"
#include "tests/support/HostileFiles.h"

namespace vr {
namespace {

using test::Fixture;
using test::TempFolder;

// Runs SQL on a new database file (a real SQLite file, closed afterwards).
void MakeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // The error text is copied before sqlite3_free, and the connection is closed before the status
  // is asserted, so the file is closed even when the SQL fails.
  const int status = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(status, SQLITE_OK) << message;
}

// Dates are integers such as 20250129. 20250130 has a null yi, and 20250131 has two rows so the
// duplicate rule can be tested.
constexpr const char* kSmallAlmanac =
    "CREATE TABLE YiJi(date INTEGER, yi TEXT, ji TEXT);"
    "INSERT INTO YiJi VALUES(20230101,'安床 祭祀 祈福','安门 栽种');"
    "INSERT INTO YiJi VALUES(20250129,'祭祀 斋醮','嫁娶 开市');"
    "INSERT INTO YiJi VALUES(20250130,NULL,'诸事不宜');"
    "INSERT INTO YiJi VALUES(20250131,'twice','a');"
    "INSERT INTO YiJi VALUES(20250131,'twice','b');";

TEST(Almanac, OneRowForDate_Lookup_ReturnsYiAndJi) {
  TempFolder folder;
  MakeDatabase(folder.File("yj.db"), kSmallAlmanac);
  Almanac almanac(folder.File("yj.db"));
  std::string yi, ji;
  // Lookup returns the yi text as well as storing it.
  EXPECT_EQ(almanac.Lookup(2025, 1, 29, yi, ji), "祭祀 斋醮");
  EXPECT_EQ(yi, "祭祀 斋醮");
  EXPECT_EQ(ji, "嫁娶 开市");
  EXPECT_TRUE(almanac.IsOpen());
}

TEST(Almanac, NullColumn_Lookup_GivesEmptyText) {
  TempFolder folder;
  MakeDatabase(folder.File("yj.db"), kSmallAlmanac);
  Almanac almanac(folder.File("yj.db"));
  std::string yi = "stale", ji;
  EXPECT_EQ(almanac.Lookup(2025, 1, 30, yi, ji), "");
  EXPECT_EQ(yi, "");
  EXPECT_EQ(ji, "诸事不宜");
}

// With two rows for one date neither row is chosen, so both texts come back empty.
TEST(Almanac, TwoRowsForOneDate_Lookup_GivesEmptyTexts) {
  TempFolder folder;
  MakeDatabase(folder.File("yj.db"), kSmallAlmanac);
  Almanac almanac(folder.File("yj.db"));
  std::string yi = "stale", ji = "stale";
  EXPECT_EQ(almanac.Lookup(2025, 1, 31, yi, ji), "");
  EXPECT_EQ(yi, "");
  EXPECT_EQ(ji, "");
}

TEST(Almanac, DateWithoutRow_Lookup_GivesEmptyTexts) {
  TempFolder folder;
  MakeDatabase(folder.File("yj.db"), kSmallAlmanac);
  Almanac almanac(folder.File("yj.db"));
  std::string yi = "stale", ji = "stale";
  almanac.Lookup(2025, 2, 1, yi, ji);
  EXPECT_EQ(yi, "");
  EXPECT_EQ(ji, "");
  // A later lookup on the same connection still works.
  EXPECT_EQ(almanac.Lookup(2023, 1, 1, yi, ji), "安床 祭祀 祈福");
}

// The id and note columns come before and after yi and ji, so the columns must be read by name,
// not by position.
TEST(Almanac, TableWithExtraColumns_Lookup_ReadsYiAndJi) {
  TempFolder folder;
  MakeDatabase(
      folder.File("yj.db"),
      "CREATE TABLE YiJi(id INTEGER PRIMARY KEY, date INTEGER, yi TEXT, ji TEXT, note TEXT);"
      "INSERT INTO YiJi(date,yi,ji,note) VALUES(20250129,'祭祀','嫁娶','x');");
  Almanac almanac(folder.File("yj.db"));
  std::string yi, ji;
  EXPECT_EQ(almanac.Lookup(2025, 1, 29, yi, ji), "祭祀");
  EXPECT_EQ(ji, "嫁娶");
}

// ---- Broken or missing databases: empty texts, never a crash ----------------

struct BrokenCase {
  // Used for the case's test name and its printed form.
  const char* name;
  // Copied in as yj.db; null when the database is built from sql.
  const char* fixture;  // copied in as yj.db; null for a database made below
  const char* sql;      // run on a new yj.db when fixture is null
};
// Short names in test listings instead of the raw bytes of the case.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenAlmanac : public testing::TestWithParam<BrokenCase> {};

// Each broken file is looked up twice, so a failure on the first lookup must leave the second one
// just as empty.
TEST_P(BrokenAlmanac, BrokenDatabase_Lookup_GivesEmptyTexts) {
  TempFolder folder;
  if (GetParam().fixture)
    folder.CopyIn(Fixture(GetParam().fixture), "yj.db");
  else
    MakeDatabase(folder.File("yj.db"), GetParam().sql);
  Almanac almanac(folder.File("yj.db"));
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string yi = "stale", ji = "stale";
    EXPECT_EQ(almanac.Lookup(2025, 1, 29, yi, ji), "");
    EXPECT_EQ(yi, "");
    EXPECT_EQ(ji, "");
  }
}

// The name lambda turns each case's name field into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAlmanac,
    testing::Values(BrokenCase{"empty_file", "yj_empty.db", nullptr},
                    BrokenCase{"not_a_database", "yj_not_a_database.db", nullptr},
                    BrokenCase{"no_table", nullptr,
                               "CREATE TABLE Other(date INTEGER, yi TEXT, ji TEXT);"},
                    BrokenCase{"missing_column", nullptr,
                               "CREATE TABLE YiJi(date INTEGER, yi TEXT);"
                               "INSERT INTO YiJi VALUES(20250129,'祭祀');"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST(Almanac, MissingFile_Lookup_GivesEmptyTextsAndCreatesNothing) {
  TempFolder folder;
  Almanac almanac(folder.File("yj.db"));
  std::string yi = "stale", ji = "stale";
  EXPECT_EQ(almanac.Lookup(2025, 1, 29, yi, ji), "");
  EXPECT_EQ(yi, "");
  EXPECT_EQ(ji, "");
  EXPECT_FALSE(almanac.IsOpen());
  // Opening never creates the file, so the missing path stays missing.
  EXPECT_FALSE(std::filesystem::exists(folder.File("yj.db")));
}

// A FIFO or device in the almanac's place is never opened (SQLite would wait
// on the FIFO for a writer, at start-up).
TEST(Almanac, NotARegularFile_Lookup_GivesEmptyTextsAtOnce) {
  for (test::HostileKind kind : {test::HostileKind::kFifo, test::HostileKind::kCharDevice}) {
    TempFolder folder;
    // FinishesWithin bounds the lookup at five seconds, and StillHostile checks that the FIFO or
    // device was left as it was.
    if (!test::MakeHostile(folder.File("yj.db"), kind)) continue;  // devices need root
    Almanac almanac(folder.File("yj.db"));
    std::string yi, ji;
    EXPECT_TRUE(test::FinishesWithin([&] { almanac.Lookup(2025, 1, 29, yi, ji); },
                                     std::chrono::seconds(5), folder.File("yj.db")));
    EXPECT_EQ(yi, "");
    EXPECT_FALSE(almanac.IsOpen());
    EXPECT_TRUE(test::StillHostile(folder.File("yj.db"), kind));
  }
}

// The first lookup fails to open, the database is then created, and the next lookup opens it.
TEST(Almanac, FileAppearsAfterFailedOpen_Lookup_OpensOnRetry) {
  TempFolder folder;
  Almanac almanac(folder.File("yj.db"));
  std::string yi, ji;
  almanac.Lookup(2025, 1, 29, yi, ji);
  ASSERT_FALSE(almanac.IsOpen());
  MakeDatabase(folder.File("yj.db"), kSmallAlmanac);
  EXPECT_EQ(almanac.Lookup(2025, 1, 29, yi, ji), "祭祀 斋醮");
  EXPECT_TRUE(almanac.IsOpen());
}

TEST(Almanac, ShippedFixtureFile_Lookup_LeavesItUnchanged) {
  TempFolder folder;
  const std::string path = folder.CopyIn(Fixture("yj_empty.db"), "yj.db");
  Almanac almanac(path);
  std::string yi, ji;
  almanac.Lookup(2025, 1, 29, yi, ji);
  // The file stays at 0 bytes after the lookup.
  EXPECT_EQ(std::filesystem::file_size(path), 0u);  // opened read-only: nothing written
}

TEST(ProcessAlmanac, BeforeSetFolder_Lookup_GivesEmptyTexts) {
  std::string yi = "stale", ji = "stale";
  // Without a folder set, the process-wide lookup gives empty texts.
  EXPECT_EQ(LookupAlmanac(2025, 1, 29, yi, ji), "");
  EXPECT_EQ(yi, "");
  EXPECT_EQ(ji, "");
}

TEST(ProcessAlmanac, ProgramFolderWithDatabase_Lookup_UsesItsYjDb) {
  TempFolder folder;
  MakeDatabase(folder.File("yj.db"), kSmallAlmanac);
  // Points the process-wide almanac at this folder's yj.db, which opens on the first lookup.
  SetAlmanacFolder(folder.Path());
  std::string yi, ji;
  EXPECT_EQ(LookupAlmanac(2023, 1, 1, yi, ji), "安床 祭祀 祈福");
  EXPECT_EQ(ji, "安门 栽种");
  EXPECT_TRUE(AlmanacIsOpen());
  SetAlmanacFolder(folder.File("elsewhere"));  // closes the file before the folder goes
  EXPECT_FALSE(AlmanacIsOpen());
}

}  // namespace
}  // namespace vr
