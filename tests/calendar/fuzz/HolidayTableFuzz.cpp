// The widget's reader of holiday.xml over arbitrary documents: loading never
// fails badly, and every entry found is attached to its own day.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/CivilDate.h"
#include "calendar/HolidayTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vr::HolidayTable table;
  (void)table.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
  size_t looked = 0;
  for (const auto* list : {&table.Holidays(), &table.WorkDays(), &table.RestDays()}) {
    for (const vr::HolidayEntry& e : *list) {
      if (++looked > 64) return 0;
      const vr::CivilDate d = vr::DateFromKey(e.day);
      if (!vr::IsValidDate(d.year, d.month, d.day)) continue;
      vr::DayInfo info{};
      info.year = d.year;
      info.month = d.month;
      info.day = d.day;
      table.Attach(info);
      if (!info.holiday && !info.workDay && !info.restDay) __builtin_trap();
    }
  }
  return 0;
}
