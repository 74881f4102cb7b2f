#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "platform/DisplayScale.h"
#include "platform/ScreenMap.h"
#include "platform/WindowSystem.h"

namespace vr {

class ScaledNativeWindow;

// The one place where layout pixels become device pixels. Wraps the
// process's window system: everything above it (controls, layouts, window
// placement, pop-ups, pointer input) works in 96-dpi layout pixels, and this
// layer multiplies window places and sizes on their way to the screen and
// divides positions on their way back, with DisplayScale's rounding. The back
// buffers stay device-sized; the host paints them through a Cairo transform
// of the window's scale, so text and lines are drawn at device resolution.
//
// Monitors may have scales of their own (SetScales): each window then has
// the scale of the monitor holding its centre, chosen again when it has been
// moved (not while the user still drags it) and when the monitors change;
// screen positions map as ScreenMap says.
class ScaledWindowSystem final : public WindowSystem {
 public:
  // A monitor's own scale, or nothing where the program's scale applies.
  using MonitorScale = std::function<std::optional<DisplayScale>(const MonitorInfo& device)>;

  ScaledWindowSystem(std::unique_ptr<WindowSystem> inner, DisplayScale scale);
  ~ScaledWindowSystem() override;

  // A new scale applies at once, the same on every monitor: every window
  // keeps its top-left corner on the screen and its layout size, its device
  // size follows, and it is told that the display changed and repaints whole.
  void SetScale(DisplayScale scale) { SetScales(scale, {}); }
  // The program's scale, and the monitors' own where `perMonitor` gives one;
  // the monitors are read afresh. Windows whose scale changes are rescaled
  // as by SetScale.
  void SetScales(DisplayScale base, const MonitorScale& perMonitor);
  WindowSystem& Inner() { return *inner_; }
  // Runs when the display changed (monitors, or the desktop's density in its
  // X resources), before the windows hear of it: the owner may choose
  // another scale there.
  void SetDisplayChangedHook(std::function<void()> hook) { displayChanged_ = std::move(hook); }

  // --- WindowSystem ---
  std::unique_ptr<NativeWindow> CreateWindow(const WindowParams& params,
                                             WindowHandler& handler) override;
  WindowLoop& Loop() override { return inner_->Loop(); }
  std::vector<MonitorInfo> Monitors() override;
  WinPoint PointerPosition() override;
  bool HasCompositor() const override { return inner_->HasCompositor(); }
  std::chrono::milliseconds CaretBlinkTime() const override { return inner_->CaretBlinkTime(); }
  std::chrono::milliseconds DoubleClickTime() const override { return inner_->DoubleClickTime(); }
  // The tray draws the icon at its own slot size. The click positions it
  // reports stay in the screen's own pixels, as a status notifier host's
  // do: the tray's user divides them.
  std::unique_ptr<TrayIconWindow> CreateTrayIcon(const std::vector<IconImage>& icons,
                                                 TrayIconWindow::Handlers handlers) override;
  // The program's scale; a window's own is its Scale().
  DisplayScale Scale() const override { return map_.Base(); }
  const ScreenMap& Map() const { return map_; }
  std::optional<double> DesktopDpi() override { return inner_->DesktopDpi(); }

 private:
  friend class ScaledNativeWindow;

  // Gives `window` the scale of the monitor it is on, if that is another
  // one; true when it changed (it is then told later, from the loop).
  bool FollowMonitor(ScaledNativeWindow& window);
  // Tells `windows` from the loop that their scale changed.
  void ReportRescaledLater(std::vector<ScaledNativeWindow*> windows);

  std::unique_ptr<WindowSystem> inner_;
  ScreenMap map_;
  std::set<ScaledNativeWindow*> windows_;
  std::function<void()> displayChanged_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A screen position in layout pixels to the screen's own pixels and back,
// through `windows`' scales (monitors may differ: see ScreenMap).
WinPoint ToScreenPixels(WindowSystem& windows, WinPoint layout);
WinPoint FromScreenPixels(WindowSystem& windows, WinPoint device);

}  // namespace vr
