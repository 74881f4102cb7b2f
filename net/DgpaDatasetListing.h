#pragma once
#include <optional>
#include <string>

namespace vr {

// data.gov.tw describes each data set at a lasting address,
//   https://data.gov.tw/api/v2/rest/dataset/14718
// (Taiwan's 政府行政機關辦公日曆表), while each year's file has an address of
// its own that is only known from that description:
//   {"success": true, "result": {"distribution": [
//     {"resourceDescription": "115年中華民國政府行政機關辦公日曆表",
//      "resourceFormat": "CSV", "resourceCharacterEncoding": "UTF-8",
//      "resourceDownloadUrl": "https://www.dgpa.gov.tw/FileConversion?..."}, ...]}}
// Descriptions name the year in the ROC era (year - 1911); a corrected file
// is added beside the original ("(修正版)", "(1141020更新)"), and a version
// laid out for Google Calendar beside both.
inline constexpr const char* kDefaultTaiwanHolidaySource =
    "https://data.gov.tw/api/v2/rest/dataset/14718";

// Whether a configured source is such a data set description (its path is
// /api/v2/rest/dataset/<id>) rather than a file to read directly.
bool IsDatasetListingUrl(const std::string& url);

struct DgpaResource {
  std::string url;    // http(s) only
  bool big5 = false;  // the file is Big5, not UTF-8
};

// The CSV to fetch for `year` from a data set description: a resource whose
// description starts with the year's ROC number and "年", in CSV, with an
// http(s) download address; not the Google Calendar version; a corrected one
// before the original (of several corrections, the latest dated). nullopt
// when the description is not such JSON, is too large or has too many
// resources, or lists no file for the year.
inline constexpr size_t kMaxListingBytes = 512 * 1024;
inline constexpr size_t kMaxListingResources = 200;
std::optional<DgpaResource> PickDgpaResource(const std::string& listing, int year);

// A Big5 text as UTF-8; nullopt when it is not valid Big5.
std::optional<std::string> Big5ToUtf8(const std::string& text);

}  // namespace vr
