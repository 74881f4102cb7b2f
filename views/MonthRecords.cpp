/*
 * Gathers one visible range's notes, day flags and birthdays from the records manager into maps
 * keyed by date key, so that For can answer per-day questions without walking all records again.
 * Collect must run before For; it rebuilds everything each time, including the lunar birth dates,
 * found in one batch and stored with each lunar birthday.
 */
#include "views/MonthRecords.h"

#include "base/CivilDate.h"
#include "records/NoteMgr.h"

namespace vr {
namespace {

int32_t KeyOf(const TimeRecord& t) { return DateKey(t.year, t.month, t.day); }

}  // namespace

bool BirthdayFallsOn(const BirthdayData& birthday, LunarMonthDay birthLunar, const DayInfo& day) {
  // No birthday falls before the year of birth.
  if (day.year < birthday.time.year) return false;
  if (birthday.solar) return day.month == birthday.time.month && day.day == birthday.time.day;
  // A birthLunar month of 0 means no lunar date was found, so such a birthday never matches.
  return birthLunar.month != 0 && day.lunarMonth == birthLunar.month &&
         day.lunarDay == birthLunar.day;
}

void MonthRecords::Collect(const NoteMgr& records, int32_t firstKey, int32_t lastKey) {
  notes_.clear();
  flags_.clear();
  birthdays_.clear();
  for (const auto& note : records.Notes()) {
    const int32_t key = KeyOf(note->time);
    if (key >= firstKey && key <= lastKey) notes_[key].push_back(note.get());
  }
  for (const auto& flag : records.Flags()) {
    // Flags outside 1..3 or the range are dropped.
    if (flag->day < firstKey || flag->day > lastKey || flag->flag < 1 || flag->flag > 3) continue;
    // Flag n sets bit n: flags 1 and 3 on one day give 0b1010.
    flags_[flag->day] |= static_cast<uint8_t>(1u << flag->flag);
  }
  std::vector<int32_t> lunarBirths;
  for (const auto& birthday : records.Birthdays()) {
    const TimeRecord& t = birthday->time;
    // A hand-edited file may hold an impossible date, which has no lunar date.
    if (!birthday->solar && IsValidDate(t.year, t.month, t.day)) lunarBirths.push_back(KeyOf(t));
  }
  // All lunar birth dates are handed over together before any lookup below.
  lunar_.Add(std::move(lunarBirths));
  for (const auto& birthday : records.Birthdays()) {
    Birthday entry{birthday.get(), {}};
    const TimeRecord& t = birthday->time;
    if (!birthday->solar) {
      // A birth date the lookup cannot find keeps the empty lunar date.
      if (auto lunar = lunar_.Find(t.year, t.month, t.day)) entry.birthLunar = *lunar;
    }
    birthdays_.push_back(entry);
  }
}

DayRecords MonthRecords::For(const DayInfo& day) const {
  DayRecords out;
  const int32_t key = DateKey(day.year, day.month, day.day);
  if (auto it = notes_.find(key); it != notes_.end()) out.notes = it->second;
  if (auto it = flags_.find(key); it != flags_.end()) {
    // Bits 1..3 fill flags[1]..flags[3]; index 0 is not set here.
    for (int f = 1; f <= 3; ++f) out.flags[f] = (it->second >> f) & 1u;
  }
  for (const Birthday& b : birthdays_) {
    // Every birthday is tested against each day, since a birthday recurs yearly.
    if (BirthdayFallsOn(*b.data, b.birthLunar, day)) out.birthdays.push_back(b.data);
  }
  return out;
}

}  // namespace vr
