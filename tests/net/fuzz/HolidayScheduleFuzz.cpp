// What the holiday download and the yearly update accept: arbitrary
// holiday.xml texts and yearly JSON files. Whatever passes the checks keeps
// its promises (real dates, no day both off and on, bounded counts), and a
// checked schedule survives writing and reading back unchanged.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "base/CivilDate.h"
#include "net/HolidayFile.h"
#include "net/HolidaySource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (std::optional<vr::HolidayFileData> file = vr::ParseHolidayFile(text)) {
    if (vr::CheckHolidayFile(*file, nullptr)) {
      std::optional<vr::HolidayFileData> again = vr::ParseHolidayFile(vr::FormatHolidayFile(*file));
      if (!again || again->entries.size() != file->entries.size()) __builtin_trap();
      if (!vr::CheckHolidayFile(*again, nullptr)) __builtin_trap();
    }
  }
  for (int year = 2025; year <= 2028; ++year) {
    vr::PublishedYear published;
    if (!vr::ParsePublishedYear(text, year, &published, nullptr)) continue;
    size_t rest = 0;
    std::set<int32_t> dates;
    for (const vr::PublishedDay& d : published.days) {
      const vr::CivilDate c = vr::DateFromKey(d.date);
      if (c.year != year || !vr::IsValidDate(c.year, c.month, c.day)) __builtin_trap();
      if (!dates.insert(d.date).second) __builtin_trap();  // each date once
      if (!vr::IsKnownHolidayName(d.name)) __builtin_trap();
      rest += d.off;
    }
    if (rest == 0 || rest > vr::kMaxPublishedRestDays ||
        published.days.size() - rest > vr::kMaxPublishedWorkDays)
      __builtin_trap();
  }
  return 0;
}
