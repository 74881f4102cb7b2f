// Cost of decorating day records with the shipped holiday schedule and
// festivals, and of one almanac lookup, as a month view pays them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "calendar/Almanac.h"
#include "calendar/DayText.h"
#include "calendar/FestivalTable.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunarCalendar.h"

namespace {

const std::string kData = (std::filesystem::path(VR_SOURCE_DIR) / "data").string();

// Loaded on first use and kept for the process, so parsing the file never falls inside the Attach
// timings.
const vr::HolidayTable& ShippedHolidays() {
  static vr::HolidayTable table = [] {
    vr::HolidayTable t;
    if (!t.LoadFile(kData + "/holiday.xml")) std::abort();  // the figures would mean nothing
    return t;
  }();
  return table;
}

void BM_AttachHolidays_Month(benchmark::State& state) {
  const vr::HolidayTable& table = ShippedHolidays();
  vr::DayInfo info{};
  info.year = 2025;
  info.month = 10;
  // The same DayInfo is reused and only its day changes; day 31 exists in October.
  for (auto _ : state) {
    for (int day = 1; day <= 31; ++day) {
      info.day = day;
      table.Attach(info);
      // Keeping the rest-day flag observable stops the compiler from dropping Attach.
      benchmark::DoNotOptimize(info.restDay);
    }
  }
}
BENCHMARK(BM_AttachHolidays_Month);

void BM_LoadHolidayFile(benchmark::State& state) {
  for (auto _ : state) {
    vr::HolidayTable table;
    // A fresh table each round, so the whole parse of the file is measured.
    benchmark::DoNotOptimize(table.LoadFile(kData + "/holiday.xml"));
  }
}
BENCHMARK(BM_LoadHolidayFile);

void BM_BuildDayInfo_MonthWithDecorators(benchmark::State& state) {
  vr::LoadFestivals();
  // The decorators are process-wide state; the reset after the loop keeps later benchmarks
  // undecorated.
  vr::SetDayInfoDecorators([](vr::DayInfo& info) { ShippedHolidays().Attach(info); },
                           vr::CollectFestivals);
  vr::DayInfo info{};
  for (auto _ : state) {
    for (int day = 1; day <= 31; ++day) {
      vr::BuildDayInfo(2025, 1, day, info);
      benchmark::DoNotOptimize(vr::CellText(info));
    }
  }
  vr::SetDayInfoDecorators(nullptr, nullptr);
}
BENCHMARK(BM_BuildDayInfo_MonthWithDecorators);

void BM_LookupAlmanac(benchmark::State& state) {
  vr::Almanac almanac(kData + "/yj.db");
  std::string yi, ji;
  int day = 0;
  for (auto _ : state) {
    // Months run 1..12 and days 1..28, so every key is a real date and successive lookups differ.
    almanac.Lookup(2025, 1 + day % 12, 1 + day % 28, yi, ji);
    ++day;
    benchmark::DoNotOptimize(yi);
  }
}
BENCHMARK(BM_LookupAlmanac);

}  // namespace
