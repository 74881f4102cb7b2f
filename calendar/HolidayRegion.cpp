/*
 * Maps each HolidayRegion to its cfg.ini code and display name through one table, and parses a
 * code back into a region. It also builds the region's schedule file name and holds the
 * process-wide current region, which starts as the mainland. Values the table lacks fall back to
 * the mainland.
 */
#include "calendar/HolidayRegion.h"

namespace vr {
namespace {

struct RegionInfo {
  HolidayRegion region;
  const char* code;
  const char* name;
};

constexpr RegionInfo kRegions[] = {
    {HolidayRegion::kMainland, "cn", "中国大陆"}, {HolidayRegion::kHongKong, "hk", "香港"},
    {HolidayRegion::kTaiwan, "tw", "台湾"},       {HolidayRegion::kSingapore, "sg", "新加坡"},
    {HolidayRegion::kMalaysia, "my", "马来西亚"},
};

// A region missing from kRegions gets the first row, which is the mainland's code and name.
const RegionInfo& InfoOf(HolidayRegion region) {
  for (const RegionInfo& info : kRegions)
    if (info.region == region) return info;
  return kRegions[0];
}

HolidayRegion& Current() {
  static HolidayRegion region = HolidayRegion::kMainland;
  return region;
}

}  // namespace

const char* HolidayRegionCode(HolidayRegion region) { return InfoOf(region).code; }

const char* HolidayRegionName(HolidayRegion region) { return InfoOf(region).name; }

// The match is exact and case-sensitive, so "CN" or an empty code gives the mainland.
HolidayRegion ParseHolidayRegion(std::string_view code) {
  for (const RegionInfo& info : kRegions)
    if (code == info.code) return info.region;
  return HolidayRegion::kMainland;
}

std::string HolidayFileName(HolidayRegion region) {
  if (region == HolidayRegion::kMainland) return "holiday.xml";
  // For example, kTaiwan gives "holiday-tw.xml".
  return std::string("holiday-") + HolidayRegionCode(region) + ".xml";
}

HolidayRegion CurrentHolidayRegion() { return Current(); }

void SetCurrentHolidayRegion(HolidayRegion region) { Current() = region; }

}  // namespace vr
