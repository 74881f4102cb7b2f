/*
 * Tests the calendar command-line front end in two ways. One way runs RunCalCommand in process,
 * with temporary files as its output and error streams and today fixed at 2024-02-15. The other
 * way runs the built program through popen and system. Small helpers split output into
 * newline-terminated lines, trim spaces and check that a CSV row starts with known columns, so
 * extra trailing columns do not break the checks. Usage errors must exit with 2, write nothing to
 * output and exactly one line to the error stream. The man page in the source tree must name the
 * same usage words and exit codes as --help.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/cli/CalCommand.h"

namespace vr::cal {
namespace {

// Deleter that lets unique_ptr close tmpfile handles with fclose when RunCal returns.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Pipes opened by popen must be closed with pclose, which also waits for the child process.
struct PipeCloser {
  void operator()(std::FILE* f) const { pclose(f); }
};

std::string ReadAll(std::FILE* f) {
  // Rewinds first because the writer leaves the position at the end of its output, where fread
  // would find nothing.
  std::rewind(f);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return text;
}

struct Result {
  int code;
  std::string out, err;
};

// Today is fixed at 2024-02-15, so a run with no arguments shows February 2024 on any machine;
// both streams are read back only after the command returns.
Result RunCal(const std::vector<std::string>& args) {
  FilePtr out(std::tmpfile()), err(std::tmpfile());
  int code = RunCalCommand(args, CalDate{2024, 2, 15}, out.get(), err.get());
  return {code, ReadAll(out.get()), ReadAll(err.get())};
}

TEST(CalCommand, DateTexts_ParseDate_AcceptsOnlyRealDates) {
  CalDate d;
  EXPECT_TRUE(ParseDate("2024-02-29", d));
  // Packing the fields as YYYYMMDD checks all three in one comparison: 2024*10000 + 2*100 + 29 =
  // 20240229.
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20240229);
  // The rejected texts are a non-leap February 29, months 13 and 00, a one-digit month, year 0000,
  // trailing text, no dashes, the empty string, letters and April 31.
  for (const char* bad : {"2023-02-29", "2023-13-01", "2023-00-10", "2023-1-22", "0000-01-01",
                          "2023-01-22x", "20230122", "", "abcd-ef-gh", "2023-04-31"}) {
    EXPECT_FALSE(ParseDate(bad, d)) << bad;
  }
  EXPECT_TRUE(ParseMonth("2024-02", d));
  // Months also need two digits.
  EXPECT_FALSE(ParseMonth("2024-2", d));
}

TEST(CalCommand, BadArguments_Run_GiveOneLineAndCode2) {
  // Each case has a missing, extra, impossible or misordered argument, or an option the command
  // rejects in that place; args[0] labels any failure.
  const std::vector<std::vector<std::string>> cases = {{"day"},
                                                       {"day", "2023-02-30"},
                                                       {"days", "2023-01-01"},
                                                       {"days", "2023-02-01", "2023-01-01"},
                                                       {"2024-13"},
                                                       {"--bogus"},
                                                       {"2024-01", "2024-02"},
                                                       {"--csv"},
                                                       {"day", "x", "y"},
                                                       {"ics"},
                                                       {"ics", "1800"},
                                                       {"ics", "2027", "2026"},
                                                       {"ics", "2026", "2027", "2028"},
                                                       {"2024-01", "--lunar"}};
  for (const auto& args : cases) {
    Result r = RunCal(args);
    EXPECT_EQ(r.code, 2) << args[0];
    EXPECT_TRUE(r.out.empty()) << args[0];
    ASSERT_FALSE(r.err.empty()) << args[0];
    // The first newline must also be the last character, so the message is exactly one
    // newline-terminated line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// The engine's columns come first; later columns may follow them.
constexpr const char* kEngineHeader =
    "ymd,weekday,lunar_year,lunar_month,leap,lunar_day,zodiac,year_stem,year_branch,"
    "month_stem,month_branch,day_stem,day_branch,solar_term";

// Keeps only newline-terminated lines: text after the last newline is dropped, and an empty string
// gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// `line` is `prefix` alone or followed by further comma-separated columns.
bool StartsWithColumns(const std::string& line, const std::string& prefix) {
  // The comma check stops a prefix that ends in "-1" from matching a row whose column reads "-12".
  return line.compare(0, prefix.size(), prefix) == 0 &&
         (line.size() == prefix.size() || line[prefix.size()] == ',');
}

std::string Trim(const std::string& s) {
  // Strips spaces only, not tabs; an empty or all-space string makes b npos and gives an empty
  // result.
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

TEST(CalCommand, DaysCsv_Run_PrintsHeaderAndOneRowPerDay) {
  Result r = RunCal({"days", "2023-01-21", "2023-01-22", "--csv"});
  EXPECT_EQ(r.code, 0);
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_TRUE(StartsWithColumns(lines[0], kEngineHeader)) << lines[0];
  // Columns follow kEngineHeader: Saturday 2023-01-21 is weekday 6 and lunar 2022-12-30, the eve
  // of the lunar new year, and -1 means no solar term.
  EXPECT_TRUE(StartsWithColumns(lines[1], "20230121,6,2022,12,0,30,2,8,2,9,1,5,3,-1")) << lines[1];
  // The next day is Sunday, weekday 0, and lunar 2023-01-01, so the lunar year, zodiac and day
  // columns all change.
  EXPECT_TRUE(StartsWithColumns(lines[2], "20230122,0,2023,1,0,1,3,8,2,9,1,6,4,-1")) << lines[2];
}

TEST(CalCommand, Day_Run_PrintsTheFullRecord) {
  Result r = RunCal({"day", "2020-05-23"});
  EXPECT_EQ(r.code, 0);
  // Only the text before the solar-term line is compared, so any fields printed after it do not
  // matter here.
  EXPECT_EQ(r.out.substr(0, r.out.find("节气  无\n")),
            "公历  2020-05-23 星期六\n"
            "农历  2020年 闰四月初一 (闰月)\n"
            "生肖  鼠\n"
            "干支  庚子年 辛巳月 丙寅日\n");
  EXPECT_NE(RunCal({"day", "2024-02-04"}).out.find("节气  立春\n"), std::string::npos);
}

TEST(CalCommand, MonthGrid_Run_StartsWeeksOnMondayOrSunday) {
  // February 2024 starts on a Thursday; 立春 falls on the 4th.
  Result monday = RunCal({"2024-02"});
  EXPECT_EQ(monday.code, 0);
  std::vector<std::string> m = Lines(monday.out);
  // The 2024-02 grid has 12 lines with Monday-start weeks: a title, a weekday header, and two
  // lines for each of the five weeks 1-4, 5-11, 12-18, 19-25 and 26-29.
  ASSERT_GE(m.size(), 12u) << monday.out;
  EXPECT_EQ(Trim(m[0]), "2024年2月");
  EXPECT_EQ(m[1].find("一"), m[1].find_first_not_of(' '));
  // A CJK character takes three bytes in UTF-8, so the last three bytes of the trimmed header are
  // the last weekday name.
  EXPECT_EQ(Trim(m[1]).substr(Trim(m[1]).size() - 3), "日");
  // The first week ends on Sunday, which is 2024-02-04.
  EXPECT_EQ(Trim(m[2]).substr(Trim(m[2]).size() - 1), "4");
  EXPECT_NE(monday.out.find("立春"), std::string::npos);
  EXPECT_EQ(Trim(m[m.size() - 2]).substr(0, 2), "26");  // two lines per week; last 26..29

  Result sunday = RunCal({"--sunday", "2024-02"});
  std::vector<std::string> s = Lines(sunday.out);
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s[1].find("日"), s[1].find_first_not_of(' '));
  // With Sunday-start weeks the first week ends on Saturday the 3rd.
  EXPECT_EQ(Trim(s[2]).substr(Trim(s[2]).size() - 1), "3");
  EXPECT_EQ(RunCal({}).out, monday.out);  // the month of `today`
}

TEST(CalCommand, Binary_Run_WritesCsvAndFailsWithCode2) {
  const std::string bin = std::string(VR_BIN_DIR) + "/veskorili-cal";
  std::unique_ptr<std::FILE, PipeCloser> pipe(
      popen((bin + " days 2000-01-01 2000-01-02 --csv").c_str(), "r"));
  ASSERT_TRUE(pipe);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe.get())) out += buf;
  // The pointer is released so that pclose runs here and its wait status can be read; the deleter
  // would throw that status away.
  EXPECT_EQ(WEXITSTATUS(pclose(pipe.release())), 0);
  std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 3u) << out;
  EXPECT_TRUE(StartsWithColumns(lines[0], kEngineHeader)) << lines[0];
  // 2000-01-01 is lunar 1999-11-25.
  EXPECT_TRUE(StartsWithColumns(lines[1], "20000101,6,1999,11,0,25,3,5,3,2,0,4,6,-1")) << lines[1];
  // system returns a wait status, so WEXITSTATUS is needed to get the exit code 2 for the
  // impossible date.
  int status = std::system((bin + " day 2023-02-30 >/dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The feed through the real program, read back by an independent reader
// (python3-icalendar): one year of 休/班 days and solar terms.
TEST(CalCommand, IcsFeed_Binary_ValidForAnIndependentReader) {
  // mkdtemp rewrites the XXXXXX in place, which is why the template is a writable array.
  char dir[] = "/tmp/vr-cal-ics-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string feed = std::string(dir) + "/feed.ics", out = std::string(dir) + "/out.txt";
  const std::string bin = std::string(VR_BIN_DIR) + "/veskorili-cal";
  ASSERT_EQ(std::system((bin + " ics 2026 --holidays --terms > " + feed).c_str()), 0);
  // The validator's output goes to a file so that it can be shown in the failure message.
  const int status = std::system(("/usr/bin/python3 " + std::string(VR_SOURCE_DIR) +
                                  "/tests/interop/validate_ics.py " + feed + " > " + out + " 2>&1")
                                     .c_str());
  std::ifstream result(out);
  std::stringstream text;
  text << result.rdbuf();
  EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
  EXPECT_NE(text.str().find("VEVENT="), std::string::npos) << text.str();
  // The folder is removed only when the earlier ASSERTs passed.
  std::system(("rm -rf " + std::string(dir)).c_str());
}

// The words of a usage text: sub-commands, options and argument forms.
std::set<std::string> UsageWords(const std::string& text) {
  // The \b anchors stop words such as "today" from counting as "day"; a set is used, so only which
  // words appear matters, not how often.
  static const std::regex word(R"(--[a-z]+|\bdays?\b|YYYY-MM(-DD)?|\bFROM\b|\bTO\b)");
  std::set<std::string> words;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it) {
    words.insert(it->str());
  }
  return words;
}

// The text between a man page's ".SH name" and the next section, "\-" read as "-".
std::string ManSection(const std::string& page, const std::string& name) {
  // The trailing newline in the search stops a longer heading that shares the name from matching;
  // a missing section gives "".
  const size_t start = page.find(".SH " + name + "\n");
  if (start == std::string::npos) return "";
  // When no section follows, end is npos and substr takes the rest of the page.
  const size_t end = page.find("\n.SH ", start + 1);
  return std::regex_replace(page.substr(start, end - start), std::regex(R"(\\-)"), "-");
}

TEST(CalCommand, ManPage_ComparedWithHelp_NamesTheSameUsageAndExitCodes) {
  std::ifstream file(std::string(VR_SOURCE_DIR) + "/packaging/veskorili-cal.1");
  ASSERT_TRUE(file) << "packaging/veskorili-cal.1";
  std::stringstream page;
  page << file.rdbuf();

  const Result help = RunCal({"--help"});
  ASSERT_EQ(help.code, kExitOk);
  std::set<std::string> manWords = UsageWords(ManSection(page.str(), "SYNOPSIS"));
  EXPECT_EQ(manWords.erase("--help"), 1u);  // the page lists it, the usage text does not
  EXPECT_EQ(UsageWords(help.out), manWords);

  // Each exit code must appear on its own ".B" line in the EXIT STATUS section.
  const std::string exits = ManSection(page.str(), "EXIT STATUS");
  for (int code : {kExitOk, 1, kExitUsage}) {
    EXPECT_NE(exits.find(".B " + std::to_string(code) + "\n"), std::string::npos) << code;
  }
}

}  // namespace
}  // namespace vr::cal
