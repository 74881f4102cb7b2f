#pragma once
#include "app/GlobalSetting.h"
#include "platform/DisplayScale.h"
#include "platform/MonitorNames.h"

namespace vr {

class ScaledWindowSystem;
class WindowSystem;

// The choices of "界面缩放" in the settings dialog, in the order of its list:
// 0 follows the desktop (自动), the others are percentages.
inline constexpr int kUiScaleChoices[] = {0, 100, 125, 150, 175, 200};
inline constexpr const char* kUiScaleLabels[] = {"自动",  "100 %", "125 %",
                                                 "150 %", "175 %", "200 %"};

// The list row of a `uiscale` value; a value the list does not offer (a
// hand-edited 300) shows as 自动's row only when it is 0, else none (-1).
int UiScaleChoiceIndex(int uiscale);

// The program's scale: the `uiscale` setting when it names one, else what the
// desktop asks for ($GDK_SCALE, $QT_SCALE_FACTOR, then Xft.dpi of `desktop`).
DisplayScale ProgramScale(int uiscale, WindowSystem& desktop);

// While `uiscale` is 自动, a monitor's own scale from $QT_SCREEN_SCALE_FACTORS
// (`qtScreenScaleFactors`) where it names one; nothing otherwise, where the
// program's scale applies (a chosen percentage is the same on every monitor).
// `named` is the desktop's name and place for the monitor, if it has one.
std::optional<DisplayScale> MonitorScale(int uiscale, const std::string& qtScreenScaleFactors,
                                         const NamedMonitor& named);

// Applies a changed `uiscale`, or a changed density of the desktop while
// it is 自动, at once to every window of `windows`; with 自动 also the
// monitors' own scales, as the desktop gives them.
class UiScaleFollower : public GlobalSettingDel {
 public:
  explicit UiScaleFollower(ScaledWindowSystem& windows) : windows_(windows) {}
  void OnSettingChanged(const std::string& key) override;
  // Chooses the scale again from the setting and the desktop.
  void Reevaluate();

 private:
  ScaledWindowSystem& windows_;
};

}  // namespace vr
