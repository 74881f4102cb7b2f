#include "net/HolidayUpdater.h"

#include <sys/stat.h>

#include <map>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"

namespace vr {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// A region's answer names each day itself: a holiday's own day is the first
// rest day carrying its name (a make-up working day is no holiday).
FestivalDayFn FirstDayNamed(const PublishedYear& published) {
  return [published](const std::string& name, int year) -> int32_t {
    if (year != published.year) return 0;
    for (const PublishedDay& d : published.days)
      if (d.off && d.name == name) return d.date;
    return 0;
  };
}

// A government names its days in its own words and script ("一月一日",
// Taiwan's "補假"); a rest day the shipped rule data also has keeps the
// shipped name, so the years read alike and the display script applies.
void NameAsShipped(const std::string& shippedPath, PublishedYear* published) {
  const std::optional<HolidayFileData> shipped = ReadHolidayFile(shippedPath);
  if (!shipped) return;
  std::map<int32_t, std::string> names;
  for (const HolidayFileEntry& e : shipped->entries)
    if (e.kind == HolidayFileEntry::kFest && e.day / 10000 == published->year)
      names.emplace(e.day, e.desc);
  for (PublishedDay& d : published->days) {
    const auto it = names.find(d.date);
    if (d.off && it != names.end()) d.name = it->second;
  }
}

}  // namespace

HolidayUpdate UpdateHolidaySchedule(const HolidayUpdaterConfig& config,
                                    const std::atomic<bool>* stop) {
  const int32_t today = config.today();
  // What the program reads: the data folder's copy when there is one (with
  // the shipped years it lacks added at the merge), else the shipped file.
  const bool haveData = Exists(config.dataPath);
  const std::optional<HolidayFileData> data =
      haveData ? ReadHolidayFile(config.dataPath) : std::nullopt;
  // A region's shipped years are worked out by rule, not published: only
  // the years fetched into the data folder count as covered, and the copy
  // holds those alone (the reader adds the shipped years it lacks).
  const bool shippedIsOfficial = config.kind == PublishedKind::kMainland;
  const HolidayFileData shipped =
      shippedIsOfficial ? ReadHolidayFile(config.shippedPath).value_or(HolidayFileData{})
                        : HolidayFileData{};
  std::set<int> covered = shipped.Years();
  if (data) covered.merge(data->Years());
  const int year = YearToFetch(today, covered);
  if (year == 0) return HolidayUpdate::kNothingDue;
  if (haveData && !data) return HolidayUpdate::kBaseUnreadable;

  const std::string stamp = ReadWholeFile(config.stampPath, 64).value_or("");
  if (stamp == std::to_string(today)) return HolidayUpdate::kAlreadyTried;
  (void)MakeFolders(FolderOf(config.stampPath));  // no folder: no stamp, the next start tries again
  (void)WriteFileAtomically(config.stampPath, std::to_string(today), 0600);

  PublishedYear published;
  if (!FetchPublishedYear(config.sourceTemplate, year, stop, &published, config.kind))
    return HolidayUpdate::kFetchFailed;
  if (!shippedIsOfficial) NameAsShipped(config.shippedPath, &published);
  // The data folder's copy wins over the shipped file as a whole, so the
  // shipped years it lacks go into it as well.
  HolidayFileData base = data.value_or(HolidayFileData{});
  const std::set<int> own = base.Years();
  for (const HolidayFileEntry& e : shipped.entries)
    if (!own.count(e.day / 10000)) base.entries.push_back(e);
  const HolidayFileData merged = MergePublishedYear(
      base, published,
      config.kind == PublishedKind::kMainland ? config.festivalDay : FirstDayNamed(published));
  if (!WriteFileAtomically(config.dataPath, FormatHolidayFile(merged), 0600))
    return HolidayUpdate::kWriteFailed;
  return HolidayUpdate::kUpdated;
}

void RunHolidayUpdater(const HolidayUpdaterConfig& config, StopSignal& stop,
                       const ServiceWait& wait) {
  int32_t checked = 0;  // the day of the last check that needed nothing more
  while (!stop.Stopped()) {
    if (wait(checked == 0 ? kHolidayFirstCheck : kHolidayUpdateCheck) || stop.Stopped()) return;
    const int32_t today = config.today();
    if (today == checked) continue;
    // Whatever the outcome, the next attempt is due tomorrow at the earliest.
    (void)UpdateHolidaySchedule(config, &stop.Flag());
    checked = today;
  }
}

}  // namespace vr
