// The month grid stepping one month: SetYearMonth (42 day records, the record
// marks, label updates) plus a full repaint of the default 645 x 400 grid on
// the headless host, with the shipped holiday schedule and festivals attached,
// at 100 % and on a high-density screen (the argument: the scale in percent;
// the pixels painted grow with its square).
#include <benchmark/benchmark.h>

#include "app/GlobalSetting.h"
#include "calendar/CalendarData.h"
#include "platform/Clock.h"
#include "records/NoteMgr.h"
#include "ui/host/UIHeadlessHost.h"
#include "ui/resources/ResLoaderMgr.h"
#include "views/UIRiliCtrl.h"

namespace {

void BM_MonthStep645x400(benchmark::State& state) {
  vr::LoadCalendarData(VR_SOURCE_DIR "/data", "/nonexistent");
  vr::ResLoaderMgr loader(vr::EmbeddedPack());
  vr::SetResLoader(&loader);
  vr::ManualClock clock(vr::MakeTimeRecord(2021, 5, 12, 10));
  vr::GlobalSetting settings;  // the defaults, never written
  vr::NoteMgr records(clock);  // memory only: notes need a file, flags do not
  for (int day = 1; day <= 28; day += 3)
    (void)records.AddFlag(20210500 + day, 1 + day % 3);  // distinct days: never refused
  {
    auto host = vr::UIHeadlessHost::Create(645, 400);
    host->SetScale(vr::DisplayScale(static_cast<int>(state.range(0))));
    auto* grid = new vr::UIRiliCtrl(settings, records, clock);
    host->AddChild(grid);
    grid->SetPos(0, 0, 645, 400);
    grid->SetYearMonth(2021, 5, 12);
    host->RenderAll();  // the first paint pays for fontconfig start-up
    int year = 2021, month = 5;
    for (auto _ : state) {
      if (++month > 12) {
        month = 1;
        year = year >= 2100 ? 1901 : year + 1;
      }
      grid->SetYearMonth(year, month, 1);
      host->RenderAll();
    }
    state.counters["rows"] = grid->Rows();
  }
  vr::SetResLoader(nullptr);
}
BENCHMARK(BM_MonthStep645x400)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
