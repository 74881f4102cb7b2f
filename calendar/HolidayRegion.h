#pragma once
#include <string>
#include <string_view>

// The region whose public holidays the calendar shows. The mainland's
// schedule has swapped working days (调休, 班); the other regions shipped have
// rest days only (Taiwan had a few 補行上班 Saturdays until 2025). Each region
// has its own schedule file beside the program, and may have a fetched copy
// of the same name in the data folder.
namespace vr {

enum class HolidayRegion { kMainland, kHongKong, kTaiwan, kSingapore, kMalaysia };

inline constexpr HolidayRegion kAllHolidayRegions[] = {
    HolidayRegion::kMainland, HolidayRegion::kHongKong, HolidayRegion::kTaiwan,
    HolidayRegion::kSingapore, HolidayRegion::kMalaysia};

// "cn", "hk", "tw", "sg", "my": the cfg.ini value.
const char* HolidayRegionCode(HolidayRegion region);
// The region of a cfg.ini value; the mainland for anything else (also "mo":
// Macau's holidays are not shipped).
HolidayRegion ParseHolidayRegion(std::string_view code);
// "中国大陆", "香港", "台湾", "新加坡", "马来西亚".
const char* HolidayRegionName(HolidayRegion region);
// "holiday.xml" for the mainland, "holiday-hk.xml" and so on.
std::string HolidayFileName(HolidayRegion region);

// The region the process-wide schedule is read for (the settings set it
// before the calendar data is loaded). UI thread only.
HolidayRegion CurrentHolidayRegion();
void SetCurrentHolidayRegion(HolidayRegion region);

}  // namespace vr
