#pragma once
#include "ui/host/UIHostWnd.h"
#include "weather/WeatherMgr.h"

namespace vr {

class UIRiliWeather;

// The four-day forecast (xml\futurewnd.xml) that the weather strip opens: the
// city, "切换城市" and one column per day with its title, date, icon, weather,
// temperatures and wind. It hides itself when the pointer leaves it.
class FutureWeatherWnd : public UIHostWnd, public WeatherMgrDel {
 public:
  static constexpr const char* kDocument = "xml\\futurewnd.xml";
  static constexpr int kDays = 4;

  // A hidden pop-up owned by `owner`; one reference for the caller.
  static FutureWeatherWnd* Create(WindowSystem& system, UIHostWnd* owner, UIRiliWeather* strip);

  // The strip that opened it; null once the strip is gone.
  UIRiliWeather* Strip() const { return strip_; }
  void DetachStrip() { strip_ = nullptr; }

  // --- WeatherMgrDel ---
  void OnWeatherRefreshBegin() override {}
  void OnWeatherRefreshEnd() override {}
  void OnLiveWeatherChanged() override {}
  // Fills the columns from the forecast cache when its code is 200.
  void OnForecastChanged() override;

  // --- UIHostWnd ---
  const char* ClassName() const override { return "FutureWeatherWnd"; }
  void OnCreated() override;
  void OnTimer(int index) override;
  int OnNotify(const UIEvent& event) override;
  bool HandleWindowMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                           intptr_t* result) override;
  void OnFinalMessage() override;

 protected:
  FutureWeatherWnd(WindowSystem& system, UIHostWnd* owner, UIRiliWeather* strip);
  ~FutureWeatherWnd() override;

 private:
  void SetLabel(const std::string& id, const std::string& text);
  void Hide();

  UIHostWnd* owner_;
  UIRiliWeather* strip_;
  bool registered_ = false;
  WeatherForecast shown_;  // the last forecast the window showed
};

}  // namespace vr
