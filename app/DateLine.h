#pragma once
#include <string>

namespace vr {

// The Gregorian date and its lunar date, as the top bar shows the selected
// day: "2023年1月22日 兔年正月初一" (zodiac of the lunar year, "闰" before a
// leap month).
std::string DateLineText(int year, int month, int day);

}  // namespace vr
