#include "net/DgpaCalendar.h"

#include <set>

#include "base/CivilDate.h"

namespace vr {
namespace {

constexpr const char* kDateColumn = "西元日期";
constexpr const char* kOffColumn = "是否放假";
constexpr const char* kRemarkColumn = "備註";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
// A day off with no remark (a weekday closed for another reason).
constexpr const char* kUnnamedRestDay = "放假";
constexpr const char* kMakeUpWorkDay = "補行上班";
// 星期 as the file writes it, Sunday first (DayOfWeek's order).
constexpr const char* kWeekDayNames[] = {"日", "一", "二", "三", "四", "五", "六"};

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// One CSV line's fields; quotes around a field are dropped ("" is a quote).
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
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
  for (std::string& f : out) f = Trim(f);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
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
    key = key * 10 + (c - '0');
  }
  const CivilDate d = DateFromKey(key);
  return IsValidDate(d.year, d.month, d.day) ? key : 0;
}

// The remark's name: what precedes an explanation in brackets.
std::string NameOf(const std::string& remark) {
  size_t cut = remark.size();
  for (const char* open : {"(", "（"}) cut = std::min(cut, remark.find(open));
  return Trim(remark.substr(0, cut));
}

}  // namespace

bool LooksLikeDgpaCalendar(const std::string& text) {
  const size_t lineEnd = text.find('\n');
  const std::string header = text.substr(0, lineEnd);
  return header.find(kDateColumn) != std::string::npos &&
         header.find(kOffColumn) != std::string::npos;
}

std::optional<std::vector<PublishedDay>> ReadDgpaCalendar(const std::string& csv) {
  const std::vector<std::string> lines = Lines(csv);
  if (lines.empty()) return std::nullopt;
  const std::vector<std::string> header = Fields(lines[0]);
  int dateAt = -1, weekAt = -1, offAt = -1, remarkAt = -1;
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == kDateColumn) dateAt = static_cast<int>(i);
    if (header[i] == "星期") weekAt = static_cast<int>(i);
    if (header[i] == kOffColumn) offAt = static_cast<int>(i);
    if (header[i] == kRemarkColumn) remarkAt = static_cast<int>(i);
  }
  if (dateAt < 0 || offAt < 0) return std::nullopt;
  std::vector<PublishedDay> days;
  std::set<int32_t> seen;
  for (size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> row = Fields(lines[l]);
    auto field = [&row](int at) {
      return at >= 0 && at < static_cast<int>(row.size()) ? row[at] : "";
    };
    const int32_t date = DateOf(field(dateAt));
    const std::string flag = field(offAt);
    if (date == 0 || (flag != "0" && flag != "2") || !seen.insert(date).second) return std::nullopt;
    const CivilDate d = DateFromKey(date);
    const int week = DayOfWeek(d.year, d.month, d.day);
    if (weekAt >= 0 && field(weekAt) != kWeekDayNames[week]) return std::nullopt;
    const bool weekend = week == 0 || week == 6;
    const std::string name = NameOf(field(remarkAt));
    if (flag == "2" && (!weekend || !name.empty()))
      days.push_back({name.empty() ? kUnnamedRestDay : name, date, true});
    else if (flag == "0" && weekend)
      days.push_back({kMakeUpWorkDay, date, false});
  }
  return days;
}

}  // namespace vr
