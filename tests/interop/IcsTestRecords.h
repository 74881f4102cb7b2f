#pragma once
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/CivilDate.h"
#include "calendar/LunarCalendar.h"
#include "records/BirthdayData.h"
#include "records/NoteData.h"

namespace vr::test {

// The first date from `from` on (at most 60 years later) whose day record
// satisfies `pred`.
inline CivilDate FindDate(CivilDate from, const std::function<bool(const DayInfo&)>& pred) {
  DayInfo info{};
  int y = from.year, m = from.month, d = from.day;
  for (int i = 0; i < 366 * 60; ++i, NextDay(y, m, d)) {
    BuildDayInfo(y, m, d, info);
    if (pred(info)) return {y, m, d};
  }
  return {};
}

// Birth dates that stress the lunar rule: in a leap month, on day 30 of a
// month, on day 30 of a leap month (when one exists in range), and on day 1.
inline std::vector<CivilDate> LunarBirthDates() {
  return {
      FindDate({1950, 1, 1}, [](const DayInfo& i) { return i.leapMonth && i.lunarDay == 15; }),
      FindDate({1960, 1, 1}, [](const DayInfo& i) { return !i.leapMonth && i.lunarDay == 30; }),
      FindDate({1970, 1, 1}, [](const DayInfo& i) { return i.leapMonth && i.lunarDay == 30; }),
      FindDate({1985, 1, 1},
               [](const DayInfo& i) { return i.lunarMonth == 12 && i.lunarDay == 30; }),
      FindDate({2001, 1, 1}, [](const DayInfo& i) { return i.lunarMonth == 1 && i.lunarDay == 1; }),
  };
}

// Records of every kind the program makes, with the texts that need
// escaping in iCalendar (commas, semicolons, backslashes, line breaks,
// Chinese and emoji) and every reminder code, class and priority.
struct GeneratedRecords {
  std::vector<NoteData> notes;
  std::vector<BirthdayData> birthdays;
};

inline GeneratedRecords GenerateRecords(unsigned seed, int noteCount) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* texts[] = {"买菜",
                         "开会; 带上报告, 还有笔",
                         "第一行\n第二行\n第三行",
                         "back\\slash and \"quotes\"",
                         "长长的记事内容，会被折行的那种很长很长很长很长很长很长很长很长的文字 🎉",
                         "x"};
  GeneratedRecords out;
  for (int i = 0; i < noteCount; ++i) {
    NoteData n(
        MakeTimeRecord(1990 + pick(60), 1 + pick(12), 1 + pick(28), pick(24), pick(60), pick(60)));
    char guid[40];
    std::snprintf(guid, sizeof guid, "%08X-1234-5678-9ABC-%012X", i, static_cast<unsigned>(rng()));
    n.guid = guid;
    n.inf = texts[pick(6)] + std::to_string(i);
    n.remind = pick(9);
    SetAttrInt(n.attr, "nc", pick(4));
    SetAttrInt(n.attr, "np", pick(4));
    n.SetFinished(pick(2) == 1);
    SetAttrInt(n.attr, "show", 1);
    if (i % 7 == 3) n.param = "spare;text";
    out.notes.push_back(n);
  }
  int i = 0;
  auto birthday = [&](CivilDate d, bool solar) {
    BirthdayData b;
    char guid[40];
    std::snprintf(guid, sizeof guid, "B%07X-4321-8765-CBA9-%012X", i++,
                  static_cast<unsigned>(rng()));
    b.guid = guid;
    b.name = std::string(solar ? "张三" : "李四") + std::to_string(i);
    b.time = MakeTimeRecord(d.year, d.month, d.day, pick(24), pick(4) * 15, 0);
    b.category = pick(3);
    b.remind = pick(9);
    b.solar = solar;
    out.birthdays.push_back(b);
  };
  birthday({1980, 2, 29}, true);
  birthday({1990, 12, 31}, true);
  birthday({1975, 6, 15}, true);
  for (const CivilDate& d : LunarBirthDates()) birthday(d, false);
  return out;
}

}  // namespace vr::test
