/*
 * Draws a weather icon stretched over the whole control. SetAttribute turns the weather text into
 * an icon name and repaints. Paint picks a scale folder from the control's smaller side and loads
 * the icon through the resource loader. When that image is missing or not ok, it falls back to the
 * 未知 icon, and it draws nothing when neither loads.
 */
#include "weather/WeatherImg.h"

#include <algorithm>

#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/UIResLoader.h"
#include "weather/WeatherTexts.h"

namespace vr {

const char* WeatherImg::ScaleFolder(int width, int height) {
  // Example: a 48×60 control has side 48 and uses 1x, 50×70 uses 2x, and 64×64 uses 3x.
  const int side = std::min(width, height);
  if (side < 50) return "1x";
  if (side < 64) return "2x";
  return "3x";
}

std::string WeatherImg::IconPath(int width, int height, const std::string& iconName) {
  return std::string("img\\calendar\\weather\\") + ScaleFolder(width, height) + "\\" + iconName +
         ".png";
}

bool WeatherImg::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "weather") {
    weather_ = value;
    iconName_ = WeatherIconName(value);
    Invalidate(nullptr);
    return true;
  }
  return UIImage::SetAttribute(name, value);
}

void WeatherImg::Paint(UIGraphics& g) {
  UIImage::Paint(g);
  UIResLoader* loader = GetResLoader();
  if (!loader) return;
  SkinBitmap* image = loader->GetImage(IconPath(Width(), Height(), iconName_));
  if (!image || !image->Ok()) image = loader->GetImage(IconPath(Width(), Height(), "未知"));
  if (!image || !image->Ok()) return;
  DrawImagePart(g.Cairo(), image->Surface(), UIRect{0, 0, image->Width(), image->Height()},
                UIRect{0, 0, Width(), Height()});
}

}  // namespace vr
