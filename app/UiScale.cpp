#include "app/UiScale.h"

#include <cstdlib>

#include "platform/ScaledWindowSystem.h"

namespace vr {

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

int UiScaleChoiceIndex(int uiscale) {
  for (int i = 0; i < static_cast<int>(std::size(kUiScaleChoices)); ++i) {
    if (kUiScaleChoices[i] == uiscale) return i;
  }
  return -1;
}

DisplayScale ProgramScale(int uiscale, WindowSystem& desktop) {
  ScaleSources sources;
  sources.setting = uiscale;
  sources.gdkScale = Env("GDK_SCALE");
  sources.qtScaleFactor = Env("QT_SCALE_FACTOR");
  // The X server is asked only when nothing earlier decides.
  if (ChooseScalePercent(sources) == 100 && uiscale != 100) sources.xftDpi = desktop.DesktopDpi();
  return DisplayScale(ChooseScalePercent(sources));
}

void UiScaleFollower::OnSettingChanged(const std::string& key) {
  if (key == "uiscale") Reevaluate();
}

void UiScaleFollower::Reevaluate() {
  windows_.SetScale(ProgramScale(GetGlobalSetting().uiscale, windows_.Inner()));
}

}  // namespace vr
