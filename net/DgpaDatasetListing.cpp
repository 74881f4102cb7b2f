/*
 * Finds one year's calendar file in a data.gov.tw data set description and converts Big5 downloads
 * to UTF-8. PickDgpaResource walks the JSON distribution list, keeping resources that name the
 * year's ROC number first, are CSV, lack the Google mark and have a fetchable address. Among those
 * it ranks by correction status and then by description text. IsDatasetListingUrl lets the caller
 * decide whether a configured address needs this step at all.
 */
#include "net/DgpaDatasetListing.h"

#include <iconv.h>
#include <json/json.h>
#include <strings.h>

#include <cstring>

#include "net/JsonRead.h"

namespace vr {
namespace {

constexpr const char* kListingPath = "/api/v2/rest/dataset/";
constexpr const char* kGoogleMark = "Google";
// A corrected file says so in its description.
constexpr const char* kCorrectionMarks[] = {"修正", "修訂", "更新"};

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

// An address to fetch: http(s), nothing that could end or split a request.
bool IsWebAddress(const std::string& url) {
  // The scheme is compared without regard to case, and addresses over 2048 bytes are refused. Any
  // byte at or below space, or DEL, is refused, which rules out spaces, line breaks and NUL.
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  if (url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// "115年中華民國..." names ROC year 115; a longer number is another year.
bool NamesRocYear(const std::string& description, int rocYear) {
  // For rocYear 115 the mark is "115年". "115年中華民國..." matches, but "1115年..." does not, because
  // the mark must begin at the first non-blank character.
  const std::string mark = std::to_string(rocYear) + "年";
  const size_t start = description.find_first_not_of(" \t");
  return start != std::string::npos && description.compare(start, mark.size(), mark) == 0;
}

bool IsCorrection(const std::string& description) {
  for (const char* mark : kCorrectionMarks)
    if (description.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace

bool IsDatasetListingUrl(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  const size_t path = url.find('/', scheme + 3);
  return path != std::string::npos && url.compare(path, strlen(kListingPath), kListingPath) == 0;
}

std::optional<DgpaResource> PickDgpaResource(const std::string& listing, int year) {
  // The size limit is applied before parsing begins.
  if (listing.size() > kMaxListingBytes) return std::nullopt;
  Json::Value root;
  if (!ReadJson(listing, &root, 16) || !root.isObject()) return std::nullopt;
  const Json::Value& result = root["result"];
  if (!result.isObject()) return std::nullopt;
  const Json::Value& resources = result["distribution"];
  if (!resources.isArray() || resources.size() > kMaxListingResources) return std::nullopt;

  std::optional<DgpaResource> best;
  bool bestIsCorrection = false;
  std::string bestDescription;
  for (const Json::Value& r : resources) {
    if (!r.isObject()) continue;
    const Json::Value& description = r["resourceDescription"];
    const Json::Value& format = r["resourceFormat"];
    const Json::Value& url = r["resourceDownloadUrl"];
    if (!description.isString() || !format.isString() || !url.isString()) continue;
    const std::string text = description.asString();
    // year - 1911 gives the ROC year, so 2026 becomes 115. CSV is matched without regard to case.
    if (!NamesRocYear(text, year - 1911) || strcasecmp(format.asCString(), "CSV") != 0 ||
        text.find(kGoogleMark) != std::string::npos || !IsWebAddress(url.asString()))
      continue;
    // A correction wins over the original; of two corrections the later
    // dated one ("(1141020更新)" after "(1140801更新)").
    const bool correction = IsCorrection(text);
    // The bools compare as 0 and 1, so a correction replaces a non-correction but never the
    // reverse. Between equals, the greater description by byte order wins, and an equal
    // description keeps the earlier resource.
    if (best && (bestIsCorrection > correction ||
                 (bestIsCorrection == correction && bestDescription >= text)))
      continue;
    const Json::Value& encoding = r["resourceCharacterEncoding"];
    best = DgpaResource{url.asString(),
                        encoding.isString() && StartsWithNoCase(encoding.asString(), "BIG5")};
    bestIsCorrection = correction;
    bestDescription = text;
  }
  return best;
}

std::optional<std::string> Big5ToUtf8(const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", "BIG5");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 2 + 16, '\0');  // a Big5 character is at most 3 bytes in UTF-8
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* to = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  // Any conversion error, or input left unconverted, rejects the whole text. On success the string
  // is cut down to the bytes actually written.
  if (done == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace vr
