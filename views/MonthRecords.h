#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "calendar/DayInfo.h"
#include "records/LunarDateCache.h"

namespace vr {

class BirthdayData;
class NoteData;
class NoteMgr;

// The user's records on one day of the grid. The pointers are the records
// manager's own and stay valid until it changes, which makes the grid refill.
struct DayRecords {
  std::vector<const NoteData*> notes;            // dated on the day, in list order
  std::vector<const BirthdayData*> birthdays;    // falling on the day, in list order
  bool flags[4] = {false, false, false, false};  // [1..3]: day flags 1, 2 and 3

  bool HasFlag(int flag) const { return flag >= 1 && flag <= 3 && flags[flag]; }
};

// A birthday falls on every later date with its Gregorian month and day, or,
// kept by the lunar calendar, with its lunar month and day (`birthLunar`,
// leap months count by their number); never before the year of birth.
bool BirthdayFallsOn(const BirthdayData& birthday, LunarMonthDay birthLunar, const DayInfo& day);

// The records of the days one fill shows, indexed once per fill so each of
// the 28 to 42 cells finds its own without walking every list.
class MonthRecords {
 public:
  // Indexes the manager's notes and flags dated firstKey..lastKey (yyyymmdd)
  // and works out the lunar birth dates not known yet.
  void Collect(const NoteMgr& records, int32_t firstKey, int32_t lastKey);
  DayRecords For(const DayInfo& day) const;

 private:
  struct Birthday {
    const BirthdayData* data = nullptr;
    LunarMonthDay birthLunar;  // zero for Gregorian birthdays and impossible dates
  };
  std::unordered_map<int32_t, std::vector<const NoteData*>> notes_;
  std::unordered_map<int32_t, uint8_t> flags_;  // bit f set for flag f
  std::vector<Birthday> birthdays_;
  // Birth dates never change their lunar date, and working one out far from
  // the shown month costs a solar year of the engine: keep them across fills.
  LunarDateCache lunar_;
};

}  // namespace vr
