#pragma once
#include <string>

#include "ui/controls/UIImage.h"

namespace vr {

// A weather icon of the forecast window: attribute `weather` names the
// weather text; the picture comes from "img\calendar\weather\<scale>\<icon>.png"
// in the scale folder that suits the control's smaller side, and "未知"
// stands in for a word without a picture. `back` works as for UIImage.
class WeatherImg : public UIImage {
 public:
  WeatherImg() = default;

  // "1x" below 50 pixels, "2x" from 50 to 63, "3x" from 64.
  static const char* ScaleFolder(int width, int height);
  // The pack path drawn for `iconName` at the given size.
  static std::string IconPath(int width, int height, const std::string& iconName);

  const std::string& Weather() const { return weather_; }
  const std::string& IconName() const { return iconName_; }

  const char* ClassName() const override { return "WeatherImg"; }
  bool SetAttribute(const std::string& name, const std::string& value) override;
  void Paint(UIGraphics& g) override;

 protected:
  ~WeatherImg() override = default;

 private:
  std::string weather_;
  std::string iconName_;
};

}  // namespace vr
