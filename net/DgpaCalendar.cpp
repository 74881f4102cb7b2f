/*
 * Turns Taiwan's office calendar, given as CSV lines or as a JSON array, into the days that differ
 * from an ordinary week. CsvRows or JsonRows, chosen by whether the text opens with '[', reduce
 * both forms to the same four-string Row. ReadDgpaCalendar then checks each row's date, flag and
 * weekday and keeps only weekday rest days, named weekend rest days and weekend working days.
 * LooksLikeDgpaCalendar only sniffs the column names near the start, so a caller can choose this
 * reader before parsing anything.
 */
#include "net/DgpaCalendar.h"

#include <json/json.h>

#include <algorithm>
#include <set>

#include "base/CivilDate.h"
#include "net/JsonRead.h"

namespace vr {
namespace {

constexpr const char* kDateColumn = "西元日期";
constexpr const char* kWeekColumn = "星期";
constexpr const char* kOffColumn = "是否放假";
constexpr const char* kRemarkColumn = "備註";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
// A day off with no remark (a weekday closed for another reason).
constexpr const char* kUnnamedRestDay = "放假";
constexpr const char* kMakeUpWorkDay = "補行上班";
// 星期 as the file writes it, Sunday first (DayOfWeek's order).
constexpr const char* kWeekDayNames[] = {"日", "一", "二", "三", "四", "五", "六"};

// An all-blank string gives "" because find_first_not_of returns npos. Otherwise the substring
// runs from the first to the last non-blank character.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// One CSV line's fields; quotes around a field are dropped ("" is a quote).
std::vector<std::string> Fields(const std::string& line) {
  // Starts with one empty field, so an empty line yields one empty field and "a,,b" yields three.
  // A comma inside quotes stays part of the text.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes, a doubled quote is a literal quote and its second half is skipped. A single
      // quote ends the quoted part of the field.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  // Trimming happens after unquoting, so spaces inside quotes at a field's ends are dropped as
  // well.
  for (std::string& f : out) f = Trim(f);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // The byte order mark is skipped. Lines are trimmed and blank ones dropped, so "\r\n" endings
  // and trailing blank lines leave no empty rows.
  size_t start = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(start, end - start));
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// "20250127" → 20250127; 0 when not exactly such a real date.
int32_t DateOf(const std::string& text) {
  if (text.size() != 8) return 0;
  int32_t key = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    // Eight digits cannot overflow int32_t (at most 99999999). The key is then checked as a real
    // date: "20250230" splits to 2025-02-30, which is invalid and gives 0.
    key = key * 10 + (c - '0');
  }
  const CivilDate d = DateFromKey(key);
  return IsValidDate(d.year, d.month, d.day) ? key : 0;
}

// The remark's name: what precedes an explanation in brackets.
std::string NameOf(const std::string& remark) {
  size_t cut = remark.size();
  // The cut falls at the earlier of an ASCII or a full-width opening bracket. When neither is
  // found, find returns npos, min keeps the whole length and the whole trimmed remark is the name.
  for (const char* open : {"(", "（"}) cut = std::min(cut, remark.find(open));
  return Trim(remark.substr(0, cut));
}

// One day's row, as the file writes it.
struct Row {
  std::string date, week, flag, remark;
};

std::optional<std::vector<Row>> CsvRows(const std::string& csv) {
  const std::vector<std::string> lines = Lines(csv);
  if (lines.empty()) return std::nullopt;
  const std::vector<std::string> header = Fields(lines[0]);
  // Columns are found by name, so their order in the header may vary. Without the date or off-day
  // column the whole text is refused; the week and remark columns may be absent.
  int dateAt = -1, weekAt = -1, offAt = -1, remarkAt = -1;
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == kDateColumn) dateAt = static_cast<int>(i);
    if (header[i] == kWeekColumn) weekAt = static_cast<int>(i);
    if (header[i] == kOffColumn) offAt = static_cast<int>(i);
    if (header[i] == kRemarkColumn) remarkAt = static_cast<int>(i);
  }
  if (dateAt < 0 || offAt < 0) return std::nullopt;
  std::vector<Row> rows;
  for (size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> f = Fields(lines[l]);
    auto field = [&f](int at) {
      // An absent column (-1) or a line with too few fields yields "". Such rows are judged later
      // by ReadDgpaCalendar rather than here.
      return at >= 0 && at < static_cast<int>(f.size()) ? f[at] : std::string();
    };
    rows.push_back({field(dateAt), weekAt < 0 ? "" : field(weekAt), field(offAt), field(remarkAt)});
  }
  return rows;
}

// The same rows as data.gov.tw also serves them: a JSON array of objects
// keyed by the column names.
std::optional<std::vector<Row>> JsonRows(const std::string& json) {
  Json::Value root;
  if (!ReadJson(json, &root, 8) || !root.isArray()) return std::nullopt;
  std::vector<Row> rows;
  for (const Json::Value& r : root) {
    if (!r.isObject()) return std::nullopt;
    auto text = [&r](const char* key) -> std::optional<std::string> {
      const Json::Value& v = r[key];
      // A missing key reads as "". An integer, such as a flag of 2 or a date of 20250127, reads as
      // its decimal text. Any other type rejects the whole array.
      if (v.isNull()) return std::string();
      if (v.isString()) return v.asString();
      if (v.isInt()) return std::to_string(v.asInt());
      return std::nullopt;
    };
    const auto date = text(kDateColumn), week = text(kWeekColumn), flag = text(kOffColumn),
               remark = text(kRemarkColumn);
    if (!date || !week || !flag || !remark) return std::nullopt;
    rows.push_back({*date, *week, *flag, *remark});
  }
  return rows;
}

bool StartsJsonArray(const std::string& text) {
  // Uses the same byte-order-mark skip as Lines. The first non-blank character then decides
  // between JSON and CSV.
  const size_t start = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  const size_t at = text.find_first_not_of(" \t\r\n", start);
  return at != std::string::npos && text[at] == '[';
}

}  // namespace

bool LooksLikeDgpaCalendar(const std::string& text) {
  // Only the first 512 bytes are searched, which is enough for a header on the first line.
  const std::string head = text.substr(0, std::min<size_t>(text.size(), 512));
  return head.find(kDateColumn) != std::string::npos && head.find(kOffColumn) != std::string::npos;
}

std::optional<std::vector<PublishedDay>> ReadDgpaCalendar(const std::string& text) {
  const std::optional<std::vector<Row>> rows =
      StartsJsonArray(text) ? JsonRows(text) : CsvRows(text);
  if (!rows) return std::nullopt;
  std::vector<PublishedDay> days;
  std::set<int32_t> seen;
  for (const Row& row : *rows) {
    const int32_t date = DateOf(row.date);
    // The whole calendar is rejected on an invalid date, a flag other than "0" or "2", or a
    // repeated date; insert's second member is false on a repeat.
    if (date == 0 || (row.flag != "0" && row.flag != "2") || !seen.insert(date).second)
      return std::nullopt;
    const CivilDate d = DateFromKey(date);
    const int week = DayOfWeek(d.year, d.month, d.day);
    // An empty weekday is accepted. Otherwise it must equal kWeekDayNames at DayOfWeek's index,
    // where 0 is Sunday.
    if (!row.week.empty() && row.week != kWeekDayNames[week]) return std::nullopt;
    const bool weekend = week == 0 || week == 6;
    const std::string name = NameOf(row.remark);
    // 20250127 (Monday, flag 2, remark 調整放假) becomes a rest day named 調整放假. A Saturday with flag 2
    // and no remark is dropped as an ordinary weekend. 20250208 (Saturday, flag 0) becomes a
    // make-up working day. A weekday rest day with no remark takes kUnnamedRestDay.
    if (row.flag == "2" && (!weekend || !name.empty()))
      days.push_back({name.empty() ? kUnnamedRestDay : name, date, true});
    else if (row.flag == "0" && weekend)
      days.push_back({kMakeUpWorkDay, date, false});
  }
  // The days come out in the file's row order and are not sorted.
  return days;
}

}  // namespace vr
