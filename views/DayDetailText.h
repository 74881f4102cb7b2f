#pragma once
#include <string>
#include <vector>

#include "base/CivilDate.h"
#include "calendar/DayInfo.h"

namespace vr {

class NoteMgr;

// What the day detail panel writes about one date, worked out from the
// calendar, the almanac and the records; the panel only places it.
struct DayDetailText {
  static constexpr int kLookAheadDays = 60;  // festival offsets 0..59
  static constexpr size_t kMaxLines = 6;

  std::string title;       // "2023年01月 【兔年】正月初一"
  std::string day;         // "22"
  std::string lunarDate;   // "壬寅年 癸丑月 庚辰日"
  std::string xingzuo;     // "生肖：兔 星座：水瓶座"
  std::string yi, ji;      // the almanac's 宜 and 忌, empty without one
  std::string termMoment;  // "冬至 12月22日 04:50" (Beijing time), empty on other days
  // Birthdays on the date, then festivals on it and ahead of it, each with
  // its highlighted part in braces ("距离 春节 还有 {9天}"); at most six. The
  // names in them are escaped (EscapeHighlight): braces in a name are text.
  std::vector<std::string> lines;
  // Notes below the zodiac line, one a line: whose schedule a 休/班 day
  // follows, a new moon too near midnight to trust the month's first day,
  // and the Beijing date when it is not the local one. Empty without any.
  std::string notice;
};

// A festival seen ahead of a date: how many days ahead and its names.
struct FestivalAhead {
  int offset = 0;
  std::vector<std::string> names;
};

// The days with festivals from `date` on, over offsets 0..59, stopping after
// the day on which the running count of festivals exceeds 4.
std::vector<FestivalAhead> FestivalsAhead(const CivilDate& date);

// The lines of the panel: "今天"/"这天" (`isToday`) as the prefix, first one
// line per birthday name, then festival lines while fewer than six exist.
std::vector<std::string> DetailLines(bool isToday, const std::vector<std::string>& birthdayNames,
                                     const std::vector<FestivalAhead>& festivals);

// Names of the birthdays falling on `date`, in the records manager's order.
std::vector<std::string> BirthdayNamesOn(const NoteMgr& records, const CivilDate& date);

// The whole text for `date`; `today` decides the lines' prefix.
DayDetailText BuildDayDetailText(const CivilDate& date, const CivilDate& today,
                                 const std::vector<std::string>& birthdayNames);

// The lunar date is that of Beijing time. When the local clock `now` (the
// process time zone) is on another date than Beijing, "北京时间已是正月初一"
// (Beijing ahead) or "北京时间还是腊月廿九" (behind); else empty.
std::string BeijingDateNote(const CivilDate& localToday, int64_t epochSeconds);

// For a mainland date in a year whose notice is not in the schedule yet
// (`yearCovered` false): "预计休：春节（2027年安排尚未公布）" on the day a
// statutory holiday is named after; else empty. No 班 day is guessed.
std::string ExpectedHolidayNote(const DayInfo& info, bool yearCovered);

// "休：香港公众假期 · 依法定规则推算" style line naming where a 休/班 day of
// the date comes from ("· 政府公布" for a region's year the yearly update
// fetched); empty when the schedule has none on it.
std::string ScheduleSourceNote(int year, bool rest, bool work);

}  // namespace vr
