#pragma once
#include <string_view>

// The words the records' numbered choices are known by in other calendar
// programs (CATEGORIES, PRIORITY), shared by export and import.
namespace vr::ics {

// Note classes (`nc` 0..3) and birthday groups (`class` 0..2).
inline constexpr std::string_view kNoteClasses[] = {"备忘事项", "工作事项", "生活事项", "个人事项"};
inline constexpr std::string_view kBirthdayGroups[] = {"亲人", "朋友", "其他"};
inline constexpr std::string_view kBirthdayCategory = "生日";

// Note priority `np` 0..3 (重要且紧急 .. 不重要不紧急) as RFC 5545 PRIORITY
// (1 highest .. 9 lowest; 0 undefined).
inline constexpr int kPriorityOf[] = {1, 3, 5, 9};
inline int NotePriorityFrom(int priority) {
  if (priority >= 1 && priority <= 2) return 0;
  if (priority >= 3 && priority <= 4) return 1;
  if (priority >= 5 && priority <= 6) return 2;
  return 3;  // low or undefined
}

// Our own properties: what other programs may drop but our import restores.
inline constexpr char kLunarProperty[] = "X-VESKORILI-LUNAR";  // MONTH=5;DAY=30;LEAP=1
inline constexpr char kTimeProperty[] = "X-VESKORILI-TIME";    // a birthday's reminder time, HHMMSS
inline constexpr char kNoteTypeProperty[] = "X-VESKORILI-TYPE";
inline constexpr char kNoteUidProperty[] = "X-VESKORILI-UID";
inline constexpr char kNoteParamProperty[] = "X-VESKORILI-PARAM";

}  // namespace vr::ics
