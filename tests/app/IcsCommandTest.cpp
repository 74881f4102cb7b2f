// veskorili --export-ics / --import-ics: without a display, exit codes and
// one-line reasons, nothing written without --yes, and a running widget told.
#include "app/IcsCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "interop/IcsImport.h"
#include "records/NoteMgr.h"
#include "tests/support/EnvGuard.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace vr {
namespace {

// Fixture files live in the ics subfolder of the VR_TEST_FIXTURES folder.
std::string Fixture(const std::string& name) {
  return std::string(VR_TEST_FIXTURES) + "/ics/" + name;
}

class IcsCommandTest : public ::testing::Test {
 protected:
  IcsCommandTest() {
    // tzset re-reads TZ so that tz_, set to Asia/Shanghai before this body runs, takes effect for
    // local-time conversion.
    tzset();
    context_.dataFolder = data_.File("VeskoRiLi");
    context_.clock = &clock_;
    // Counts each time the command notifies a running widget, so tests can check it happened once
    // or not at all.
    context_.notifyRunning = [this] { ++told_; };
    context_.out = out_;
    context_.err = err_;
  }
  ~IcsCommandTest() override {
    std::fclose(out_);
    std::fclose(err_);
    // tz_ is dropped before tzset, so tzset reads TZ as it stands once the guard is gone, and
    // later tests see that zone.
    tz_.reset();
    tzset();
  }

  // Both capture files are truncated, not just rewound, so Text shows only this run's output and
  // no longer leftover from an earlier run.
  std::optional<int> Run(std::vector<std::string> args) {
    std::rewind(out_);
    std::rewind(err_);
    (void)ftruncate(fileno(out_), 0);
    (void)ftruncate(fileno(err_), 0);
    // An empty optional means the arguments are not an ICS command; otherwise it holds the exit
    // code.
    return RunIcsCommand(args, context_);
  }
  static std::string Text(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    return text;
  }
  size_t StoredNotes() {
    NoteMgr records(clock_);
    // A fresh NoteMgr reads the database each time, so the count reflects what reached the file,
    // notes and birthdays together.
    EXPECT_EQ(records.LoadFile(context_.dataFolder + "/NoteMgr.db").status, OpenStatus::Opened);
    return records.Notes().size() + records.Birthdays().size();
  }

  // The records keep the local wall clock; the fixtures' UTC times are read in it.
  std::unique_ptr<test::EnvGuard> tz_ = std::make_unique<test::EnvGuard>("TZ", "Asia/Shanghai");
  test::TempFolder data_;
  ManualClock clock_{MakeTimeRecord(2026, 6, 1, 12)};
  IcsCommandContext context_;
  // Anonymous temporary files capture the command's stdout and stderr; the destructor closes them.
  std::FILE* out_ = std::tmpfile();
  std::FILE* err_ = std::tmpfile();
  int told_ = 0;
};

TEST_F(IcsCommandTest, OtherArguments_Run_NotThisCommand) {
  EXPECT_FALSE(Run({}));
  EXPECT_FALSE(Run({"--sunday"}));
}

TEST_F(IcsCommandTest, MalformedLines_Run_ExitTwoWithOneLine) {
  // Each argument list is malformed: a missing path, an extra argument, --yes given to export, and
  // --yes with no path.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--import-ics"},
                                               {"--export-ics", "a.ics", "b"},
                                               {"--export-ics", "a.ics", "--yes"},
                                               {"--import-ics", "--yes"}}) {
    EXPECT_EQ(Run(args), 2);
    const std::string err = Text(err_);
    // A single newline at position size-1 means stderr holds exactly one line, ending in a
    // newline.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
}

TEST_F(IcsCommandTest, Import_WithoutYes_PrintsPlanWritesNothing) {
  EXPECT_EQ(Run({"--import-ics", Fixture("google.ics")}), 0);
  const std::string out = Text(out_);
  EXPECT_NE(out.find("+ 记事 2026-01-15 10:00 项目评审"), std::string::npos) << out;
  EXPECT_NE(out.find("! 记事"), std::string::npos);
  EXPECT_NE(out.find("add --yes"), std::string::npos);
  EXPECT_EQ(StoredNotes(), 0u);
  EXPECT_EQ(told_, 0);
}

TEST_F(IcsCommandTest, Import_WithYes_WritesOnceAndTellsRunningWidget) {
  EXPECT_EQ(Run({"--import-ics", Fixture("google.ics"), "--yes"}), 0);
  EXPECT_EQ(StoredNotes(), 5u);  // 3 notes of dates, 1 event, 1 birthday
  EXPECT_EQ(told_, 1);
  // Again: everything is there already.
  EXPECT_EQ(Run({"--import-ics", Fixture("google.ics"), "--yes"}), 0);
  // The second run finds every record already present, so the plan adds 0, nothing is written and
  // told_ stays at 1.
  EXPECT_NE(Text(out_).find("将添加 0 条"), std::string::npos);
  EXPECT_EQ(StoredNotes(), 5u);
  EXPECT_EQ(told_, 1);
}

TEST_F(IcsCommandTest, DamagedFile_Import_ExitOneWithReasonNothingWritten) {
  const std::string good = test::ReadFileText(Fixture("thunderbird.ics"));
  // Cutting the last 40 characters removes the closing END:VCALENDAR, which the reader reports as
  // an incomplete file with exit 1.
  const std::string path = data_.Write("cut.ics", good.substr(0, good.size() - 40));
  EXPECT_EQ(Run({"--import-ics", path, "--yes"}), 1);
  EXPECT_EQ(Text(err_), "veskorili: " + path + ": 文件不完整（缺少 END:VCALENDAR）\n");
  EXPECT_EQ(StoredNotes(), 0u);
  EXPECT_EQ(told_, 0);
}

TEST_F(IcsCommandTest, Export_ThenImportElsewhere_SameRecords) {
  ASSERT_EQ(Run({"--import-ics", Fixture("thunderbird.ics"), "--yes"}), 0);
  const std::string file = data_.File("backup.ics");
  EXPECT_EQ(Run({"--export-ics", file}), 0);
  EXPECT_NE(Text(out_).find("2 notes and 1 birthdays"), std::string::npos);
  // Pointing dataFolder at a new folder makes the re-import land in an empty store, so 3 records
  // means the export kept both notes and the birthday.
  context_.dataFolder = data_.File("Other");
  EXPECT_EQ(Run({"--import-ics", file, "--yes"}), 0);
  EXPECT_EQ(StoredNotes(), 3u);
  // A path under folders that do not exist cannot be written, which gives exit 1 and a "cannot
  // write" reason.
  EXPECT_EQ(Run({"--export-ics", data_.File("no/such/folder/x.ics")}), 1);
  EXPECT_NE(Text(err_).find("cannot write"), std::string::npos);
}

// The real program: no display needed, the data folder from XDG_DATA_HOME.
TEST_F(IcsCommandTest, RealProgram_WithoutDisplay_ExportsAndImports) {
  // env -u removes DISPLAY and WAYLAND_DISPLAY so the program must run without a display, and the
  // XDG variables point its runtime and data folders into the temp folder.
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + data_.Path() +
                          " XDG_DATA_HOME=" + data_.Path() + " " + VR_BIN_DIR + "/veskorili ";
  // Both streams go to log.txt, which is printed when a run fails and compared exactly at the end.
  const std::string log = " > " + data_.File("log.txt") + " 2>&1";
  EXPECT_EQ(
      std::system((env + "--import-ics " + Fixture("evolution.ics") + " --yes" + log).c_str()), 0)
      << test::ReadFileText(data_.File("log.txt"));
  EXPECT_EQ(std::system((env + "--export-ics " + data_.File("out.ics") + log).c_str()), 0);
  EXPECT_NE(test::ReadFileText(data_.File("out.ics")).find("SUMMARY:看牙医"), std::string::npos);
  // A file name relative to the folder the command was given in.
  EXPECT_EQ(
      std::system(("cd " + data_.Path() + " && " + env + "--export-ics rel.ics" + log).c_str()), 0)
      << test::ReadFileText(data_.File("log.txt"));
  EXPECT_NE(test::ReadFileText(data_.File("rel.ics")).find("SUMMARY:看牙医"), std::string::npos);
  // A missing input file gives a nonzero exit and one line naming the path.
  EXPECT_NE(std::system((env + "--import-ics " + data_.File("missing.ics") + log).c_str()), 0);
  EXPECT_EQ(test::ReadFileText(data_.File("log.txt")),
            "veskorili: " + data_.File("missing.ics") + ": 无法打开文件\n");
}

}  // namespace
}  // namespace vr
