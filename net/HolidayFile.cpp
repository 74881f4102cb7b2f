/*
 * Reads, checks, merges and writes holiday.xml: a Holiday root with Fests, Duty and Free sections,
 * held as one flat list of HolidayFileEntry. The updater parses with ParseHolidayFile or
 * ReadHolidayFile, swaps in one published year with MergePublishedYear, checks the result with
 * CheckHolidayFile and writes it with FormatHolidayFile. YearToFetch uses Years() to decide which
 * year to download next. Unknown sections and child elements are skipped on reading, so they are
 * not written back.
 */
#include "net/HolidayFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "base/CivilDate.h"
#include "platform/ReadFile.h"

namespace vr {
namespace {

constexpr size_t kMaxHolidayFileBytes = 4u << 20;

int32_t LeadingInt(const char* text) {
  // Characters after the leading number are ignored, so "20250101x" gives 20250101. Zero,
  // negative, unparsable and nine-digit-or-longer values give 0.
  const long v = std::strtol(text, nullptr, 10);
  return v > 0 && v < 100000000 ? static_cast<int32_t>(v) : 0;
}

// Escapes the four characters that would break a double-quoted attribute value.
void EscapeInto(std::ostringstream& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out << "&amp;";
        break;
      case '<':
        out << "&lt;";
        break;
      case '>':
        out << "&gt;";
        break;
      case '"':
        out << "&quot;";
        break;
      default:
        out << c;
    }
  }
}

}  // namespace

std::set<int> HolidayFileData::Years() const {
  std::set<int> years;
  for (const HolidayFileEntry& e : entries)
    if (e.day > 0) years.insert(e.day / 10000);
  return years;
}

std::optional<HolidayFileData> ParseHolidayFile(const std::string& xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
  pugi::xml_node root = doc.child("Holiday");
  if (!root) return std::nullopt;
  HolidayFileData data;
  // Sections are read in document order, and entries are appended in that order.
  for (pugi::xml_node section : root.children()) {
    const std::string name = section.name();
    if (name == "Fests") {
      for (pugi::xml_node f : section.children("Fest"))
        data.entries.push_back({HolidayFileEntry::kFest, LeadingInt(f.attribute("Day").value()),
                                f.attribute("Desc").value()});
    } else if (name == "Duty" || name == "Free") {
      const auto kind = name == "Duty" ? HolidayFileEntry::kDuty : HolidayFileEntry::kFree;
      for (pugi::xml_node d : section.children("Day"))
        data.entries.push_back({kind, LeadingInt(d.text().get()), {}});
    }
  }
  return data;
}

std::optional<HolidayFileData> ReadHolidayFile(const std::string& path) {
  std::optional<std::string> text = ReadWholeFile(path, kMaxHolidayFileBytes);
  if (!text) return std::nullopt;
  return ParseHolidayFile(*text);
}

std::string FormatHolidayFile(const HolidayFileData& data) {
  std::vector<HolidayFileEntry> sorted = data.entries;
  // The stable sort keeps the input order of entries on the same day.
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const HolidayFileEntry& a, const HolidayFileEntry& b) { return a.day < b.day; });
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Holiday>\n  <Fests>\n";
  int id = 0;
  for (const HolidayFileEntry& e : sorted) {
    if (e.kind != HolidayFileEntry::kFest) continue;
    // IDs restart at 1 in each section and follow the sorted order.
    out << "    <Fest ID=\"" << ++id << "\" Day=\"" << e.day << "\" Desc=\"";
    EscapeInto(out, e.desc);
    out << "\"/>\n";
  }
  for (const auto& [kind, tag] :
       {std::pair{HolidayFileEntry::kDuty, "Duty"}, std::pair{HolidayFileEntry::kFree, "Free"}}) {
    // Each pass first closes the previous section: Duty closes Fests and Free closes Duty, and the
    // Free section is closed after the loop. All three sections are written even when empty.
    out << "  </" << (kind == HolidayFileEntry::kDuty ? "Fests" : "Duty") << ">\n  <" << tag
        << ">\n";
    id = 0;
    for (const HolidayFileEntry& e : sorted)
      if (e.kind == kind) out << "    <Day ID=\"" << ++id << "\">" << e.day << "</Day>\n";
  }
  out << "  </Free>\n</Holiday>\n";
  return out.str();
}

HolidayFileData MergePublishedYear(const HolidayFileData& base, const PublishedYear& year,
                                   const FestivalDayFn& festivalDay) {
  HolidayFileData merged;
  // Every entry of the published year, Fest entries included, is dropped from base, so that year
  // is wholly replaced.
  for (const HolidayFileEntry& e : base.entries)
    if (e.day / 10000 != year.year) merged.entries.push_back(e);
  std::vector<std::string> names;
  for (const PublishedDay& d : year.days) {
    merged.entries.push_back(
        {d.off ? HolidayFileEntry::kFree : HolidayFileEntry::kDuty, d.date, {}});
    // A combined name is split, and each holiday is collected once, in first-seen order.
    for (const std::string& name : SplitHolidayName(d.name))
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  for (const std::string& name : names) {
    const int32_t day = festivalDay ? festivalDay(name, year.year) : 0;
    // Unknown dates (0) and dates in another year are dropped: 0 / 10000 is 0, which never equals
    // the year.
    if (day / 10000 == year.year) merged.entries.push_back({HolidayFileEntry::kFest, day, name});
  }
  return merged;
}

bool CheckHolidayFile(const HolidayFileData& data, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (data.entries.empty()) return refuse("no entries");
  struct YearCounts {
    size_t rest = 0, work = 0, fests = 0;
  };
  std::map<int, YearCounts> years;
  std::map<int32_t, HolidayFileEntry::Kind> scheduled;
  for (const HolidayFileEntry& e : data.entries) {
    const CivilDate d = DateFromKey(e.day);
    if (d.year < 1900 || d.year > 2200 || !IsValidDate(d.year, d.month, d.day))
      return refuse("not a real date");
    YearCounts& counts = years[d.year];
    if (e.kind == HolidayFileEntry::kFest) {
      // Fest names must pass IsKnownHolidayName; the one literal here is also accepted.
      if (!IsKnownHolidayName(e.desc) && e.desc != "抗战胜利纪念日")
        return refuse("an unknown holiday name");
      ++counts.fests;
      continue;
    }
    // A repeat of the same date and kind is counted once. The same date as both Duty and Free is
    // refused. Fest entries take no part in this check.
    auto [it, added] = scheduled.emplace(e.day, e.kind);
    if (!added && it->second != e.kind) return refuse("a day both off and on");
    if (added) ++(e.kind == HolidayFileEntry::kFree ? counts.rest : counts.work);
  }
  // Each year is judged on its own. For example, 17 Fest entries in one year exceed
  // kMaxHolidaysPerYear (16).
  for (const auto& [year, counts] : years)
    if (counts.rest > kMaxPublishedRestDays || counts.work > kMaxPublishedWorkDays ||
        counts.fests > kMaxHolidaysPerYear)
      return refuse("implausible counts");
  return true;
}

bool IsValidHolidayFile(const std::string& path, std::string* why) {
  // The read limit here is kMaxDownloadedHolidayBytes, smaller than ReadHolidayFile's 4 MB.
  std::optional<std::string> text = ReadWholeFile(path, kMaxDownloadedHolidayBytes);
  if (!text) {
    if (why) *why = "unreadable or too large";
    return false;
  }
  std::optional<HolidayFileData> data = ParseHolidayFile(*text);
  if (!data) {
    if (why) *why = "not a holiday document";
    return false;
  }
  return CheckHolidayFile(*data, why);
}

int YearToFetch(int32_t today, const std::set<int>& coveredYears) {
  const CivilDate d = DateFromKey(today);
  // With covered years {2025}, 20251015 gives 2026 and 20250915 gives 0. With only {2024} covered,
  // any day of 2025 gives 2025.
  if (!coveredYears.count(d.year)) return d.year;
  if (d.month >= 10 && !coveredYears.count(d.year + 1)) return d.year + 1;
  return 0;
}

}  // namespace vr
