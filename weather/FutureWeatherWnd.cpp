/*
 * Forecast pop-up. Create makes it hidden. OnCreated registers it with WeatherMgr, and
 * OnFinalMessage or the destructor unregisters it, with registered_ keeping add and remove paired.
 * Each forecast change fills four columns from the manager's forecast and keeps it in shown_, so
 * the city line can say how old it is once the source fails. The window hides on mouse leave, when
 * the hover timer finds the pointer outside, and before the city dialog.
 */
#include "weather/FutureWeatherWnd.h"

#include <ctime>

#include "ui/core/UIEvent.h"
#include "ui/core/UIMessages.h"
#include "weather/SelectCityDlg.h"
#include "weather/UIRiliWeather.h"
#include "weather/WeatherTexts.h"

namespace vr {

FutureWeatherWnd::FutureWeatherWnd(WindowSystem& system, UIHostWnd* owner, UIRiliWeather* strip)
    : UIHostWnd(system, kDocument), owner_(owner), strip_(strip) {}

FutureWeatherWnd::~FutureWeatherWnd() {
  if (registered_) WeatherMgr::Instance().RemoveDelegate(this);
}

FutureWeatherWnd* FutureWeatherWnd::Create(WindowSystem& system, UIHostWnd* owner,
                                           UIRiliWeather* strip) {
  auto* wnd = new FutureWeatherWnd(system, owner, strip);
  WindowParams params;
  params.kind = WindowKind::kUtility;
  params.layer = WindowLayer::kAbove;
  params.owner = owner && owner->Native() ? owner->Native()->Id() : 0;
  params.skipTaskbar = true;
  params.skipPager = true;
  params.acceptsFocus = false;  // showing it never takes the keyboard
  params.title = "天气预报";
  // The caller's only reference is dropped and null returned.
  if (!wnd->CreateNative(params)) {
    wnd->Release();
    return nullptr;
  }
  return wnd;
}

void FutureWeatherWnd::OnCreated() {
  // Guards against a second registration if OnCreated runs again.
  if (!registered_) {
    WeatherMgr::Instance().AddDelegate(this);
    registered_ = true;
  }
}

void FutureWeatherWnd::OnFinalMessage() {
  if (registered_) {
    WeatherMgr::Instance().RemoveDelegate(this);
    registered_ = false;
  }
}

void FutureWeatherWnd::SetLabel(const std::string& id, const std::string& text) {
  if (UIControl* c = FindById(id)) {
    c->SetText(text);
    c->Invalidate(nullptr);
  }
}

void FutureWeatherWnd::OnForecastChanged() {
  const WeatherForecast f = WeatherMgr::Instance().GetForecast();
  // Only a forecast shown earlier gets the offline line. With none, nothing changes.
  if (f.code != kForecastOk) {
    // Offline: the columns keep the last forecast, and the line says how old it is.
    if (shown_.code == kForecastOk)
      SetLabel("w_city", OfflineCityLine(shown_.city, shown_.fetchedAt, std::time(nullptr)));
    return;
  }
  shown_ = f;
  SetLabel("w_city", CityLine(f.city));
  // With fewer than four days the city line is updated and the columns keep their old text.
  if (f.days.size() < static_cast<size_t>(kDays)) return;
  // Column n (1..4) shows day n - 1, with ids such as "w_day1" to "w_day4".
  for (int n = 1; n <= kDays; ++n) {
    const ForecastDay& d = f.days[static_cast<size_t>(n - 1)];
    const std::string k = std::to_string(n);
    SetLabel("w_day" + k, DayTitle(n - 1, d.week));
    SetLabel("w_md" + k, MonthDayText(d.date));
    if (UIControl* logo = FindById("w_logo" + k)) logo->SetAttribute("weather", d.dayweather);
    SetLabel("w_wea" + k, d.dayweather);
    SetLabel("w_temp" + k, TempRangeText(d));
    SetLabel("w_wind" + k, WindText(d));
  }
}

void FutureWeatherWnd::Hide() {
  if (Native() && Native()->IsVisible()) Native()->Hide();
}

void FutureWeatherWnd::OnTimer(int index) {
  if (index != UIRiliWeather::kHoverTimer) return;
  // Kept open while the pointer went from the strip into the window.
  const UIPoint p = PointerInClient();
  if (!(p.x >= 0 && p.y >= 0 && p.x < Width() && p.y < Height())) Hide();
  // One check per timer: it is stopped whether or not the window hid.
  KillControlTimer(UIRiliWeather::kHoverTimer);
}

bool FutureWeatherWnd::HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                           intptr_t* result) {
  if (msg == uimsg::kMouseLeave) Hide();
  return UIHostWnd::HandleWindowMessage(msg, wparam, lparam, result);
}

int FutureWeatherWnd::OnNotify(const UIEvent& event) {
  if (event.name == "click" && event.id == "w_switch") {
    // Hidden before the city dialog is run.
    Hide();
    UIHostWnd* owner = owner_;
    RunSelectCityDlg(System(), owner);
    return 1;
  }
  return 1;
}

}  // namespace vr
