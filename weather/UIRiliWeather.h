#pragma once
#include "ui/core/UIControl.h"
#include "weather/WeatherMgr.h"

namespace vr {

class FutureWeatherWnd;
class UIImage;
class UILabel;

// The weather strip of the top bar: an icon and a line such as "25℃ 晴". The
// pointer resting on the icon for 300 ms opens the four-day forecast below
// the strip; it closes again 300 ms after the pointer left both.
class UIRiliWeather : public UIControl, public WeatherMgrDel {
 public:
  static constexpr int kHoverTimer = 2;
  static constexpr uint32_t kHoverMs = 300;

  UIRiliWeather();

  // Reads the live cache into the icon and the line.
  void UpdateWeatherStrip();
  // Opens (or shows again) the forecast window under the strip.
  void ShowForecast();
  FutureWeatherWnd* Forecast() const { return forecast_; }
  UIImage* Icon() const { return icon_; }
  UILabel* Label() const { return label_; }
  // The icon's pack path now shown.
  const std::string& IconPath() const { return iconPath_; }

  // --- UIControl ---
  const char* ClassName() const override { return "UIRiliWeather"; }
  void Relayout() override;
  UIControl* HitTest(int x, int y) override;
  bool HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t* result) override;

  // --- WeatherMgrDel ---
  void OnWeatherRefreshBegin() override {}
  void OnWeatherRefreshEnd() override {}
  void OnLiveWeatherChanged() override { UpdateWeatherStrip(); }
  // Every finished forecast fetch, also the retries, tells the strip whether
  // the network is down.
  void OnForecastChanged() override { UpdateWeatherStrip(); }

 protected:
  ~UIRiliWeather() override;

 private:
  UIImage* icon_ = nullptr;               // owned by the tree
  UILabel* label_ = nullptr;              // owned by the tree
  FutureWeatherWnd* forecast_ = nullptr;  // one reference, released when the strip goes
  std::string iconPath_;
  bool hovering_ = false;
};

}  // namespace vr
