// What the holiday download and the yearly update accept: arbitrary
// holiday.xml texts and yearly JSON files, and the data set description
// that names Taiwan's yearly files. Whatever passes the checks keeps
// its promises (real dates, no day both off and on, bounded counts), and a
// checked schedule survives writing and reading back unchanged.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "base/CivilDate.h"
#include "base/Utf8.h"
#include "net/DgpaDatasetListing.h"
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
  // A region's answer: rest days only, and its free-form names survive the
  // file they are merged into.
  for (int year = 2025; year <= 2028; ++year) {
    vr::PublishedYear published;
    if (!vr::ParsePublishedYear(text, year, &published, nullptr, vr::PublishedKind::kRestDaysOnly))
      continue;
    for (const vr::PublishedDay& d : published.days)
      if (!d.off || d.name.empty() || d.name.size() > vr::kMaxRegionHolidayNameBytes)
        __builtin_trap();
    const vr::HolidayFileData merged =
        vr::MergePublishedYear({}, published, [&](const std::string& name, int) {
          for (const vr::PublishedDay& d : published.days)
            if (d.name == name) return d.date;
          return int32_t{0};
        });
    std::optional<vr::HolidayFileData> again = vr::ParseHolidayFile(vr::FormatHolidayFile(merged));
    if (!again) __builtin_trap();
    std::multiset<std::string> written, read;
    for (const vr::HolidayFileEntry& e : merged.entries) written.insert(e.desc);
    for (const vr::HolidayFileEntry& e : again->entries) read.insert(e.desc);
    if (written != read) __builtin_trap();
  }
  // Taiwan's answer (an office calendar CSV among others): each date once,
  // in the year, within the counts.
  for (int year = 2025; year <= 2028; ++year) {
    vr::PublishedYear published;
    if (!vr::ParsePublishedYear(text, year, &published, nullptr,
                                vr::PublishedKind::kRegionWithWorkDays))
      continue;
    std::set<int32_t> dates;
    size_t rest = 0;
    for (const vr::PublishedDay& d : published.days) {
      if (d.date / 10000 != year || !dates.insert(d.date).second) __builtin_trap();
      rest += d.off;
    }
    if (rest == 0 || rest > vr::kMaxPublishedRestDays ||
        published.days.size() - rest > vr::kMaxPublishedWorkDays)
      __builtin_trap();
  }
  // data.gov.tw's description of Taiwan's office calendars: whatever file it
  // names for a year is an http(s) address without spaces or control bytes.
  for (int year = 2025; year <= 2028; ++year) {
    const std::optional<vr::DgpaResource> file = vr::PickDgpaResource(text, year);
    if (!file) continue;
    if (strncasecmp(file->url.c_str(), "http://", 7) != 0 &&
        strncasecmp(file->url.c_str(), "https://", 8) != 0)
      __builtin_trap();
    for (unsigned char c : file->url)
      if (c <= 0x20 || c == 0x7f) __builtin_trap();
  }
  // A Big5 file read as UTF-8 is valid UTF-8.
  if (const std::optional<std::string> utf8 = vr::Big5ToUtf8(text))
    for (size_t at = 0; at < utf8->size();) {
      const vr::Utf8Sequence seq = vr::DecodeUtf8At(*utf8, at);
      if (seq.length == 0) __builtin_trap();
      at += seq.length;
    }
  return 0;
}
