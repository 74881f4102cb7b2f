/*
 * Turns the veskorili-cal arguments into one action. A first pass sorts every argument into option
 * flags and positional words; --help is answered at once wherever it stands, and any other unknown
 * --option is rejected. The first word then picks day, near-midnight, ics or days. With none of
 * these, a remaining word, if any, names the month to draw as a grid. Each branch checks its own
 * words and prints through the DayText or feed builders. It returns kExitOk, or kExitUsage through
 * Fail with one line on err.
 */
#include "calendar/cli/CalCommand.h"

#include <ctime>
#include <tuple>

#include "calendar/LunarCalendar.h"
#include "calendar/NearMidnightNewMoon.h"
#include "calendar/cli/DayText.h"
#include "interop/CalendarFeed.h"

namespace vr::cal {
namespace {

// Bounds for dates typed as YYYY-MM or YYYY-MM-DD. Four digits cannot exceed 9999, and year 0000
// is refused.
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// Reads exactly `width` decimal digits at `pos`.
bool ReadDigits(const std::string& text, size_t pos, size_t width, int& value) {
  // The bounds check comes first, so a short text fails without reading past its end. On failure
  // `value` may hold a partial number. At most four digits are read, so the int cannot overflow.
  if (pos + width > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool ParseYearMonth(const std::string& text, CalDate& date) {
  // Only the prefix is checked here; ParseMonth and ParseDate enforce the exact length. Example:
  // "2024-02" gives year 2024 and month 2, while "2024-13" fails the month range.
  if (text.size() < 7 || text[4] != '-') return false;
  if (!ReadDigits(text, 0, 4, date.year) || !ReadDigits(text, 5, 2, date.month)) return false;
  return date.year >= kMinYear && date.year <= kMaxYear && date.month >= 1 && date.month <= 12;
}

bool Before(const CalDate& a, const CalDate& b) {
  // Lexicographic on (year, month, day), so dates compare correctly across month and year
  // boundaries.
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

int Fail(std::FILE* err, const std::string& message) {
  std::fprintf(err, "veskorili-cal: %s (try --help)\n", message.c_str());
  return kExitUsage;
}

void PrintUsage(std::FILE* out) {
  std::fputs(
      "usage: veskorili-cal [--sunday] [YYYY-MM]\n"
      "       (any command: --region cn|hk|tw|sg|my for that region's public holidays)\n"
      "       veskorili-cal day YYYY-MM-DD\n"
      "       veskorili-cal days FROM TO [--csv]\n"
      "       veskorili-cal near-midnight [FROM-YEAR TO-YEAR]\n"
      "       veskorili-cal ics YEAR [YEAR] [--holidays] [--terms] [--festivals] [--lunar]\n",
      out);
}

int RunDay(const CalDate& date, std::FILE* out) {
  DayInfo info{};
  BuildDayInfo(date.year, date.month, date.day, info);
  std::fputs(DayReport(info).c_str(), out);
  return kExitOk;
}

// The new moons near a Beijing midnight, one a line: the instant, then the day
// this program opens the month with, then the day other almanacs may use.
int RunNearMidnight(int firstYear, int lastYear, std::FILE* out) {
  for (const NearMidnightNewMoon& moon : FindNearMidnightNewMoons(firstYear, lastYear)) {
    DayInfo after{};
    BuildDayInfo(moon.after.year, moon.after.month, moon.after.day, after);
    // BuildDayInfo gives this program's own answer. If the later date is lunar day 1, the engine
    // opens the month there and `before` is the alternative; otherwise the two are swapped.
    const CivilTime& ours = after.lunarDay == 1 ? moon.after : moon.before;
    const CivilTime& other = after.lunarDay == 1 ? moon.before : moon.after;
    std::fprintf(out, "%s  初一 %04d-%02d-%02d  (或 %04d-%02d-%02d)\n",
                 InstantText(moon.instant).c_str(), ours.year, ours.month, ours.day, other.year,
                 other.month, other.day);
  }
  return kExitOk;
}

int RunDays(const CalDate& from, const CalDate& to, bool csv, std::FILE* out) {
  if (csv) std::fprintf(out, "%s\n", CsvHeader());
  DayInfo info{};
  int y = from.year, m = from.month, d = from.day;
  // The loop test runs on `at`, which is rebuilt from y, m and d after NextDay advances them.
  // Because it stops only once `at` passes `to`, both end dates are printed. The same DayInfo is
  // refilled for each day.
  for (CalDate at = from; !Before(to, at); at = {y, m, d}) {
    BuildDayInfo(y, m, d, info);
    if (csv) {
      std::fprintf(out, "%s\n", CsvRow(info).c_str());
    } else {
      std::fprintf(out, "%04d-%02d-%02d %s%s %s\n", y, m, d, LunarMonthText(info).c_str(),
                   LunarDayName(info.lunarDay).c_str(),
                   info.solarTerm >= 0 ? SolarTermName(info.solarTerm).c_str() : "");
    }
    NextDay(y, m, d);
  }
  return kExitOk;
}

// The feed's span: one year, or FROM..TO; at most a century at a time.
bool ParseYears(const std::vector<std::string>& words, CalendarFeedOptions& o) {
  auto year = [](const std::string& text, int& y) {
    return text.size() == 4 && ReadDigits(text, 0, 4, y) && y >= 1900 && y <= 2100;
  };
  // words[0] is "ics", followed by one or two four-digit years between 1900 and 2100. The range
  // must not run backwards.
  if (words.size() < 2 || words.size() > 3 || !year(words[1], o.firstYear)) return false;
  o.lastYear = o.firstYear;
  if (words.size() == 3 && !year(words[2], o.lastYear)) return false;
  return o.firstYear <= o.lastYear;
}

}  // namespace

bool ParseMonth(const std::string& text, CalDate& date) {
  CalDate parsed;
  // The exact length of 7 rejects "2024-021". `date` is written only on success, with day set to
  // 1.
  if (text.size() != 7 || !ParseYearMonth(text, parsed)) return false;
  parsed.day = 1;
  date = parsed;
  return true;
}

bool ParseDate(const std::string& text, CalDate& date) {
  CalDate parsed;
  if (text.size() != 10 || !ParseYearMonth(text, parsed) || text[7] != '-') return false;
  if (!ReadDigits(text, 8, 2, parsed.day)) return false;
  // Rejects dates that do not exist. Example: 2023-02-29 fails because DaysInMonth(2023, 2) is 28.
  if (parsed.day < 1 || parsed.day > DaysInMonth(parsed.year, parsed.month)) return false;
  date = parsed;
  return true;
}

int RunCalCommand(const std::vector<std::string>& args, const CalDate& today, std::FILE* out,
                  std::FILE* err) {
  bool sunday = false, csv = false;
  CalendarFeedOptions feed;
  std::vector<std::string> words;
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      PrintUsage(out);
      return kExitOk;
    }
    if (a == "--sunday") {
      sunday = true;
    } else if (a == "--csv") {
      csv = true;
    } else if (a == "--holidays") {
      feed.holidays = true;
    } else if (a == "--terms") {
      feed.terms = true;
    } else if (a == "--festivals") {
      feed.festivals = true;
    } else if (a == "--lunar") {
      feed.lunar = true;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return Fail(err, "unknown option " + a);
    } else {
      words.push_back(a);
    }
  }

  if (!words.empty() && words[0] == "day") {
    CalDate date;
    if (words.size() != 2) return Fail(err, "day needs one date YYYY-MM-DD");
    if (!ParseDate(words[1], date)) return Fail(err, "not a date: " + words[1]);
    return RunDay(date, out);
  }
  if (!words.empty() && words[0] == "near-midnight") {
    // Without year words, the search covers 1900 to 2100.
    int first = 1900, last = 2100;
    if (words.size() == 3) {
      // ReadDigits reads only the first four characters, so the size tests are what reject longer
      // words such as "19000".
      if (!ReadDigits(words[1], 0, 4, first) || words[1].size() != 4 ||
          !ReadDigits(words[2], 0, 4, last) || words[2].size() != 4 || last < first)
        return Fail(err, "near-midnight needs FROM-YEAR TO-YEAR");
    } else if (words.size() != 1) {
      return Fail(err, "near-midnight needs FROM-YEAR TO-YEAR");
    }
    return RunNearMidnight(first, last, out);
  }
  // The day and near-midnight branches have already returned, so feed flags given with them are
  // ignored. From here on, those flags require ics.
  const bool feedChosen = feed.holidays || feed.terms || feed.festivals || feed.lunar;
  if (!words.empty() && words[0] == "ics") {
    if (!ParseYears(words, feed)) return Fail(err, "ics needs YEAR [YEAR] between 1900 and 2100");
    // With no flag chosen, the feed carries holidays, terms and festivals, but not lunar dates.
    if (!feedChosen) feed.holidays = feed.terms = feed.festivals = true;
    feed.now = std::time(nullptr);
    std::fputs(BuildCalendarFeed(feed).c_str(), out);
    return kExitOk;
  }
  if (feedChosen) return Fail(err, "--holidays, --terms, --festivals and --lunar go with ics");
  if (!words.empty() && words[0] == "days") {
    CalDate from, to;
    if (words.size() != 3) return Fail(err, "days needs two dates FROM TO");
    if (!ParseDate(words[1], from)) return Fail(err, "not a date: " + words[1]);
    if (!ParseDate(words[2], to)) return Fail(err, "not a date: " + words[2]);
    if (Before(to, from)) return Fail(err, "FROM is after TO");
    return RunDays(from, to, csv, out);
  }
  if (csv) return Fail(err, "--csv only goes with days");
  if (words.size() > 1) return Fail(err, "too many arguments");
  // Shows today's month unless a YYYY-MM word replaces it. Only the year and month reach
  // MonthGrid, and --sunday takes effect only here.
  CalDate month = today;
  if (words.size() == 1 && !ParseMonth(words[0], month)) {
    return Fail(err, "not a month YYYY-MM: " + words[0]);
  }
  std::fputs(MonthGrid(month.year, month.month, sunday).c_str(), out);
  return kExitOk;
}

}  // namespace vr::cal
