/*
 * Builds the texts of the day detail panel from the calendar tables: the title, the stem-branch
 * date, the zodiac and constellation, the almanac lists, the solar-term moment, the birthday and
 * festival lines, and the notes. FestivalsAhead scans forward day by day. DetailLines turns
 * birthdays and then festivals into highlight-markup lines, up to kMaxLines. BuildDayDetailText
 * joins these parts. Separate helpers build the Beijing-date note and the holiday notes for the
 * current region.
 */
#include "views/DayDetailText.h"

#include <cstdio>

#include "calendar/Almanac.h"
#include "calendar/DayInfo.h"
#include "calendar/DayText.h"
#include "calendar/FestivalTable.h"
#include "calendar/HolidayRegion.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"
#include "calendar/NearMidnightNewMoon.h"
#include "records/BirthdayData.h"
#include "ui/render/HighlightMarkup.h"
#include "views/MonthRecords.h"

namespace vr {
namespace {

// The total is checked after a whole day is added, so a day can push it past the limit. With 3
// festivals and then a day of 2, all 5 are kept and the scan stops.
constexpr int kFestivalLimit = 4;  // the look-ahead stops once more are seen

template <typename... Args>
std::string Format(const char* format, Args... args) {
  // The first call only measures the length; a result of zero or less gives an empty string. The
  // buffer holds n + 1 characters for the terminator, then is trimmed to n.
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

std::vector<FestivalAhead> FestivalsAhead(const CivilDate& date) {
  std::vector<FestivalAhead> out;
  int y = date.year, m = date.month, d = date.day;
  int total = 0;
  // Offset 0 is the date itself, and NextDay advances y, m and d after each pass.
  for (int offset = 0; offset < DayDetailText::kLookAheadDays; ++offset, NextDay(y, m, d)) {
    DayInfo info{};
    BuildDayInfo(y, m, d, info);
    if (info.festivals.empty()) continue;
    FestivalAhead day{offset, {}};
    for (const Festival* festival : info.festivals) day.names.push_back(festival->name);
    total += static_cast<int>(day.names.size());
    out.push_back(std::move(day));
    if (total > kFestivalLimit) break;
  }
  return out;
}

std::vector<std::string> DetailLines(bool isToday, const std::vector<std::string>& birthdayNames,
                                     const std::vector<FestivalAhead>& festivals) {
  const char* prefix = isToday ? "今天" : "这天";
  std::vector<std::string> lines;
  for (const std::string& name : birthdayNames) {
    // Birthdays fill the lines first, and festivals only take what is left of kMaxLines.
    if (lines.size() >= DayDetailText::kMaxLines) return lines;
    // Names go through EscapeHighlight before being placed inside the {…} highlight braces.
    lines.push_back(Format("%s 是 {%s} 的生日", prefix, EscapeHighlight(name).c_str()));
  }
  for (const FestivalAhead& day : festivals) {
    for (const std::string& festival : day.names) {
      if (lines.size() >= DayDetailText::kMaxLines) return lines;
      const std::string name = EscapeHighlight(festival);
      // Offset 0 gives "今天 是 {name}"; an offset of 3 gives "距离 {name} 还有 {3天}".
      lines.push_back(day.offset == 0 ? Format("%s%s{%s}", prefix, " 是 ", name.c_str())
                                      : Format("距离 %s 还有 {%d天}", name.c_str(), day.offset));
    }
  }
  return lines;
}

std::vector<std::string> BirthdayNamesOn(const NoteMgr& records, const CivilDate& date) {
  MonthRecords marks;
  const int32_t key = DateKey(date.year, date.month, date.day);
  // Records are collected for a one-day key range and then matched against that day's DayInfo.
  marks.Collect(records, key, key);
  DayInfo info{};
  BuildDayInfo(date.year, date.month, date.day, info);
  std::vector<std::string> names;
  for (const BirthdayData* birthday : marks.For(info).birthdays) names.push_back(birthday->name);
  return names;
}

DayDetailText BuildDayDetailText(const CivilDate& date, const CivilDate& today,
                                 const std::vector<std::string>& birthdayNames) {
  DayDetailText out;
  DayInfo info{};
  BuildDayInfo(date.year, date.month, date.day, info);
  out.day = std::to_string(date.day);
  // The title joins the civil year and month, the zodiac year, the lunar month (prefixed 闰 in a
  // leap month) and the lunar day.
  out.title =
      Format("%d年%02d月 【%s年】%s月%s", date.year, date.month, ZodiacName(info.zodiac).c_str(),
             ((info.leapMonth ? "闰" : "") + LunarMonthName(info.lunarMonth)).c_str(),
             LunarDayName(info.lunarDay).c_str());
  out.lunarDate = Format("%s年 %s月 %s日", StemBranchText(info.yearStem, info.yearBranch).c_str(),
                         StemBranchText(info.monthStem, info.monthBranch).c_str(),
                         StemBranchText(info.dayStem, info.dayBranch).c_str());
  out.xingzuo = Format("生肖：%s 星座：%s", ZodiacName(info.zodiac).c_str(),
                       ConstellationName(date.month, date.day).c_str());
  (void)LookupAlmanac(date.year, date.month, date.day, out.yi, out.ji);
  CivilTime moment;
  // termMoment is filled only when the day has a solar term and its moment is found; otherwise it
  // stays empty.
  if (info.solarTerm >= 0 && SolarTermMoment(date.year, date.month, date.day, moment)) {
    out.termMoment = Format("%s %d月%d日 %02d:%02d", SolarTermName(info.solarTerm).c_str(),
                            moment.month, moment.day, moment.hour, moment.minute);
  }
  out.lines = DetailLines(date == today, birthdayNames, FestivalsAhead(date));
  std::vector<std::string> notes;
  const std::string source = ScheduleSourceNote(date.year, info.restDay, info.workDay);
  if (!source.empty()) notes.push_back(source);
  const std::string expected = ExpectedHolidayNote(info, Holidays().CoversYear(date.year));
  if (!expected.empty()) notes.push_back(expected);
  if (NearMidnightNewMoonOn(date.year, date.month, date.day)) notes.push_back(kNearMidnightNote);
  // The notes are joined with newlines, with none before the first.
  for (const std::string& note : notes) out.notice += (out.notice.empty() ? "" : "\n") + note;
  return out;
}

std::string BeijingDateNote(const CivilDate& localToday, int64_t epochSeconds) {
  constexpr int64_t kBeijingOffset = 8 * 3600;
  // FloorDiv keeps times before the epoch on the earlier day. For example, 57600 seconds (16:00
  // UTC) plus 28800 is 86400, which is day 1, so Beijing is already on the next date.
  const CivilDate beijing =
      CivilFromDays(civil_detail::FloorDiv(epochSeconds + kBeijingOffset, 86400));
  // When the Beijing date equals the local date, there is no note.
  if (beijing == localToday) return {};
  DayInfo info{};
  BuildDayInfo(beijing.year, beijing.month, beijing.day, info);
  // Comparing day counts chooses between "already" and "still".
  const bool ahead = DaysFromCivil(beijing) > DaysFromCivil(localToday);
  return std::string(ahead ? "北京时间已是" : "北京时间还是") + (info.leapMonth ? "闰" : "") +
         LunarMonthName(info.lunarMonth) + "月" + LunarDayName(info.lunarDay);
}

std::string ExpectedHolidayNote(const DayInfo& info, bool yearCovered) {
  // A note is made only for the mainland, and only when the year's schedule is not covered.
  if (yearCovered || CurrentHolidayRegion() != HolidayRegion::kMainland) return {};
  static constexpr const char* kStatutory[] = {"元旦",   "春节",   "清明节", "劳动节",
                                               "端午节", "中秋节", "国庆节"};
  for (const Festival* festival : info.festivals) {
    for (const char* name : kStatutory) {
      // The first statutory festival found decides the note.
      if (festival->name == name)
        return std::string("预计休：") + name + "（" + std::to_string(info.year) +
               "年安排尚未公布）";
    }
  }
  return {};
}

std::string ScheduleSourceNote(int year, bool rest, bool work) {
  // When both flags are set, work wins the mark.
  if (!rest && !work) return {};
  const HolidayRegion region = CurrentHolidayRegion();
  const std::string mark = work ? "班：" : "休：";
  if (region == HolidayRegion::kMainland)
    return mark + "国务院办公厅关于" + std::to_string(year) + "年部分节假日安排的通知";
  // A region's shipped years are worked out by rule; a fetched year is the
  // published list.
  return mark + HolidayRegionName(region) + "公众假期 · " +
         (Holidays().YearFetched(year) ? "政府公布" : "依法定规则推算");
}

}  // namespace vr
