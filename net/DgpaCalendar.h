#pragma once
#include <optional>
#include <string>
#include <vector>

#include "net/HolidaySource.h"

namespace vr {

// Taiwan's yearly office calendar as the Directorate-General of Personnel
// Administration (行政院人事行政總處) publishes it on data.gov.tw
// (政府行政機關辦公日曆表): a CSV with one row a day,
//   西元日期,星期,是否放假,備註
//   20250127,一,2,調整放假
//   20250208,六,0,補行上班
// 是否放假 is 2 for a day off and 0 for a working day. The same rows as a JSON
// array of objects keyed by the column names (data.gov.tw's JSON form) are
// read alike. Read from it:
//   - a day off on a weekday, or on a weekend day with a remark (a holiday
//     that falls there): a rest day named by its remark;
//   - a working day on a Saturday or Sunday: a make-up working day (補行上班);
//   - ordinary weekends and working days are left out.
// nullopt when the header is missing, a row is malformed (date, flag), a
// date repeats or a weekday name contradicts the date.
std::optional<std::vector<PublishedDay>> ReadDgpaCalendar(const std::string& csv);

// Whether a text looks like such a calendar (its start names the columns).
bool LooksLikeDgpaCalendar(const std::string& text);

}  // namespace vr
