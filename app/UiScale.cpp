/*
 * Works out the display scale. ProgramScale gives one scale for the whole program from the setting
 * and the desktop; MonitorScale gives a scale per monitor under 自动. UiScaleFollower recomputes
 * both when `uiscale` changes and hands them to the ScaledWindowSystem.
 */
#include "app/UiScale.h"

#include <cstdlib>

#include "platform/ScaledWindowSystem.h"
#include "platform/ScreenScaleFactors.h"

namespace vr {

namespace {
std::string Env(const char* name) {
  // An unset variable and an empty one both come back as an empty string.
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

int UiScaleChoiceIndex(int uiscale) {
  // Linear search through the choices: 125 gives row 2, 0 gives row 0, and an unlisted 300 gives
  // −1.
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

std::optional<DisplayScale> MonitorScale(int uiscale, const std::string& qtScreenScaleFactors,
                                         const NamedMonitor& named) {
  // Row 0 is 自动, so only a uiscale of 0 gets past this check.
  if (UiScaleChoiceIndex(uiscale) != 0) return std::nullopt;
  const std::optional<int> percent =
      ScreenScaleFactors::Parse(qtScreenScaleFactors).PercentFor(named.name, named.order);
  if (!percent) return std::nullopt;
  return DisplayScale(*percent);
}

void UiScaleFollower::OnSettingChanged(const std::string& key) {
  if (key == "uiscale") Reevaluate();
}

void UiScaleFollower::Reevaluate() {
  const int uiscale = GetGlobalSetting().uiscale;
  const std::string perMonitor = Env("QT_SCREEN_SCALE_FACTORS");
  ScaledWindowSystem::MonitorScale monitorScale;
  auto* names = dynamic_cast<MonitorNames*>(&windows_.Inner());
  // Per-monitor scales apply only under 自動, with $QT_SCREEN_SCALE_FACTORS set and a window system
  // that can name its monitors; otherwise monitorScale stays empty.
  if (UiScaleChoiceIndex(uiscale) == 0 && !perMonitor.empty() && names) {
    // The monitor list is copied at evaluation time. A monitor is matched to a named one only by
    // an equal area; without a match it gets no scale of its own.
    monitorScale = [uiscale, perMonitor, named = names->NamedMonitors()](
                       const MonitorInfo& m) -> std::optional<DisplayScale> {
      for (const NamedMonitor& n : named)
        if (n.area == m.area) return MonitorScale(uiscale, perMonitor, n);
      return std::nullopt;
    };
  }
  windows_.SetScales(ProgramScale(uiscale, windows_.Inner()), monitorScale);
}

}  // namespace vr
