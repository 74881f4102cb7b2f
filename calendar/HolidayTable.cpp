#include "calendar/HolidayTable.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <pugixml.hpp>

#include "base/CivilDate.h"
#include "calendar/HolidayRegion.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"

namespace vr {
namespace {

const HolidayEntry* FirstOn(const std::deque<HolidayEntry>& list, int32_t key) {
  for (const HolidayEntry& entry : list)
    if (entry.day == key) return &entry;
  return nullptr;
}

// Appends one ScheduleDay per <Day> child of a Duty or Free section.
void ReadDays(pugi::xml_node section, std::deque<ScheduleDay>& out) {
  for (pugi::xml_node day : section.children("Day"))
    out.push_back(
        {ParseLeadingInt(day.attribute("ID").value()), {}, ParseLeadingInt(day.child_value())});
}

void ReadFests(pugi::xml_node section, std::deque<HolidayEntry>& out) {
  for (pugi::xml_node fest : section.children("Fest"))
    out.push_back({ParseLeadingInt(fest.attribute("ID").value()), fest.attribute("Desc").value(),
                   ParseLeadingInt(fest.attribute("Day").value())});
}

}  // namespace

int32_t ParseLeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate as a negative number so INT32_MIN is reachable; saturate.
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 - (text[i] - '0');
    if (value < kMin) value = kMin - 1;  // stays below range however many digits follow
  }
  if (negative)
    return value < kMin ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(value);
  if (-value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(-value);
}

bool HolidayTable::LoadFile(const std::string& path) {
  // Through the reader of outside files: a FIFO or device in the file's place
  // is refused without blocking, and a huge file is never pulled in.
  std::optional<std::string> text = ReadWholeFile(path, kMaxHolidayFileBytes);
  if (!text) return Fill(pugi::xml_document());
  return LoadText(*text);
}

bool HolidayTable::LoadText(std::string_view xml) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return Fill(pugi::xml_document());
  return Fill(doc);
}

bool HolidayTable::Fill(const pugi::xml_document& doc) {
  holidays_.clear();
  workDays_.clear();
  restDays_.clear();
  pugi::xml_node root = doc.child("Holiday");
  loaded_ = static_cast<bool>(root);
  if (!root) return false;
  for (pugi::xml_node section : root.children()) {
    if (std::strcmp(section.name(), "Fests") == 0)
      ReadFests(section, holidays_);
    else if (std::strcmp(section.name(), "Duty") == 0)
      ReadDays(section, workDays_);
    else if (std::strcmp(section.name(), "Free") == 0)
      ReadDays(section, restDays_);
  }
  return true;
}

void HolidayTable::Attach(DayInfo& info) const {
  const int32_t key = DateKey(info.year, info.month, info.day);
  info.holiday = FirstOn(holidays_, key);
  info.workDay = FirstOn(workDays_, key);
  info.restDay = FirstOn(restDays_, key);
}

bool HolidayTable::CoversYear(int year) const {
  for (const ScheduleDay& day : restDays_)
    if (day.day / 10000 == year) return true;
  return false;
}

void HolidayTable::MarkYearsFetched() {
  for (const auto* list : {&holidays_, &workDays_, &restDays_})
    for (const HolidayEntry& e : *list) fetchedYears_.insert(e.day / 10000);
}

void HolidayTable::AddMissingYears(const HolidayTable& other) {
  std::set<int> own;
  for (const auto* list : {&holidays_, &workDays_, &restDays_})
    for (const HolidayEntry& e : *list) own.insert(e.day / 10000);
  auto add = [&own](const std::deque<HolidayEntry>& from, std::deque<HolidayEntry>& to) {
    for (const HolidayEntry& e : from)
      if (!own.count(e.day / 10000)) to.push_back(e);
  };
  add(other.holidays_, holidays_);
  add(other.workDays_, workDays_);
  add(other.restDays_, restDays_);
}

std::string ChooseHolidayFile(const std::string& programFolder, const std::string& dataFolder,
                              const std::string& fileName) {
  std::string downloaded = JoinPath(dataFolder, fileName);
  std::error_code error;
  if (!dataFolder.empty() && std::filesystem::exists(downloaded, error)) return downloaded;
  return JoinPath(programFolder, fileName);
}

namespace {

// The current table and the one before it. DayInfo records point into a
// table; they are filled and read within one step of the UI thread, so the
// table a reload replaces is kept one reload longer and then freed, and a
// widget that runs for a year holds two tables, not one a day.
constexpr size_t kTablesKept = 2;

std::deque<std::unique_ptr<HolidayTable>>& LoadedTables() {
  static std::deque<std::unique_ptr<HolidayTable>> tables;
  return tables;
}

}  // namespace

std::string LoadHolidays(const std::string& programFolder, const std::string& dataFolder) {
  const std::string fileName = HolidayFileName(CurrentHolidayRegion());
  const std::string shippedPath = JoinPath(programFolder, fileName);
  std::string path = ChooseHolidayFile(programFolder, dataFolder, fileName);
  auto table = std::make_unique<HolidayTable>();
  bool loaded = table->LoadFile(path);
  if (loaded && path != shippedPath) table->MarkYearsFetched();
  if (path != shippedPath) {
    HolidayTable shipped;
    if (!shipped.LoadFile(shippedPath)) {
      // Nothing shipped to add: the data folder's copy stands alone.
    } else if (!loaded) {
      // A broken download never hides the shipped schedule.
      std::fprintf(stderr, "holidays: %s could not be read; the shipped schedule is used\n",
                   path.c_str());
      path = shippedPath;
      *table = std::move(shipped);
      loaded = true;
    } else {
      // A downloaded file lacking some shipped years does not hide them.
      table->AddMissingYears(shipped);
    }
  }
  // A missing or broken file leaves the table empty: the calendar shows no
  // 休/班 days, and start-up goes on.
  if (!loaded && !path.empty())
    std::fprintf(stderr, "holidays: %s could not be read; no rest or working days shown\n",
                 path.c_str());
  LoadedTables().push_back(std::move(table));
  while (LoadedTables().size() > kTablesKept) LoadedTables().pop_front();
  return path;
}

const HolidayTable& Holidays() {
  static const HolidayTable kNone;
  return LoadedTables().empty() ? kNone : *LoadedTables().back();
}

void AttachHolidays(DayInfo& info) { Holidays().Attach(info); }

}  // namespace vr
