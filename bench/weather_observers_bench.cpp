// What weather work costs the UI thread: the observer calls the weather
// thread hands over (the strip reading the live cache into its icon and line,
// the forecast window filling its four columns) and the cache copies behind
// them. Requests never run on the UI thread; this is all it does for them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "platform/headless/HeadlessWindowSystem.h"
#include "ui/core/FactoryRegistry.h"
#include "ui/resources/ResLoaderMgr.h"
#include "weather/FutureWeatherWnd.h"
#include "weather/UIRiliWeather.h"
#include "weather/WeatherControls.h"
#include "weather/WeatherMgr.h"

namespace {

std::string Fixture(const char* name) {
  std::ifstream in(std::string(VR_SOURCE_DIR "/tests/fixtures/weather/") + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Setup {
  Setup() : loader(vr::EmbeddedPack()) {
    vr::RegisterBuiltinFactories();
    vr::RegisterWeatherControls();
    vr::SetResLoader(&loader);
    vr::WeatherMgr::Instance().LoadAnswers(Fixture("vendor_live.json"),
                                           Fixture("vendor_forecast.json"));
  }
  ~Setup() { vr::SetResLoader(nullptr); }
  vr::ResLoaderMgr loader;
};

void BM_CacheCopies(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vr::WeatherMgr::Instance().GetLive());
    benchmark::DoNotOptimize(vr::WeatherMgr::Instance().GetForecast());
  }
}
BENCHMARK(BM_CacheCopies);

void BM_StripUpdate(benchmark::State& state) {
  Setup setup;
  vr::UIRefPtr<vr::UIRiliWeather> strip(new vr::UIRiliWeather());
  strip->SetPos(0, 0, 200, 40);
  for (auto _ : state) strip->OnLiveWeatherChanged();
}
BENCHMARK(BM_StripUpdate);

void BM_ForecastFill(benchmark::State& state) {
  Setup setup;
  vr::HeadlessWindowSystem system;
  vr::UIRefPtr<vr::FutureWeatherWnd> wnd(vr::FutureWeatherWnd::Create(system, nullptr, nullptr));
  if (!wnd) {
    state.SkipWithError("the forecast window could not be built");
    return;
  }
  for (auto _ : state) wnd->OnForecastChanged();
  wnd->CloseHost();
}
BENCHMARK(BM_ForecastFill);

}  // namespace
