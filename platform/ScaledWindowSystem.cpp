/*
 * Wraps an inner window system so that everything above it works in layout pixels. Window creation
 * maps the requested corner as a screen point and multiplies the size by the window's scale, while
 * monitor and pointer queries are mapped back through the same ScreenMap. SetScales rebuilds that
 * map, rescales each window whose monitor scale changed, and tells those windows later from the
 * loop. The alive_ token and the windows_ set decide whether such a later report may still run.
 */
#include "platform/ScaledWindowSystem.h"

#include <vector>

#include "platform/ScaledNativeWindow.h"

namespace vr {

ScaledWindowSystem::ScaledWindowSystem(std::unique_ptr<WindowSystem> inner, DisplayScale scale)
    : inner_(std::move(inner)), map_(scale) {}

ScaledWindowSystem::~ScaledWindowSystem() = default;

std::unique_ptr<NativeWindow> ScaledWindowSystem::CreateWindow(const WindowParams& params,
                                                               WindowHandler& handler) {
  const WinPoint corner = map_.ToDevice(WinPoint{params.bounds.left, params.bounds.top});
  const int width = params.bounds.Width(), height = params.bounds.Height();
  // The starting guess is the scale at the corner; WindowScale then settles on a scale whose
  // monitor still holds the window's centre at that size.
  const DisplayScale scale = map_.WindowScale(corner, width, height, map_.ScaleAt(corner));
  auto window = std::make_unique<ScaledNativeWindow>(*this, handler, scale, width, height);
  WindowParams device = params;
  // Only the size is multiplied; for example, at 200 % a 150 by 100 layout window asks the inner
  // system for 300 by 200 device pixels at the mapped corner.
  device.bounds = WinRect::FromXYWH(corner.x, corner.y, scale.Length(width), scale.Length(height));
  // The device window reports to the wrapper, which reports on, divided.
  window->Adopt(inner_->CreateWindow(device, static_cast<WindowHandler&>(*window)));
  // When the inner system cannot make a window, the wrapper is dropped here and the caller gets
  // null.
  if (!window->HasDevice()) return nullptr;
  return window;
}

std::vector<MonitorInfo> ScaledWindowSystem::Monitors() {
  std::vector<MonitorInfo> monitors = inner_->Monitors();
  for (MonitorInfo& m : monitors) m = map_.ToLogical(m);
  return monitors;
}

WinPoint ScaledWindowSystem::PointerPosition() { return map_.ToLogical(inner_->PointerPosition()); }

std::unique_ptr<TrayIconWindow> ScaledWindowSystem::CreateTrayIcon(
    const std::vector<IconImage>& icons, TrayIconWindow::Handlers handlers) {
  return inner_->CreateTrayIcon(icons, std::move(handlers));
}

void ScaledWindowSystem::SetScales(DisplayScale base, const MonitorScale& perMonitor) {
  if (perMonitor) {
    std::vector<MonitorInfo> monitors = inner_->Monitors();
    std::vector<DisplayScale> scales;
    for (const MonitorInfo& m : monitors) scales.push_back(perMonitor(m).value_or(base));
    // Monitors are read in device pixels, and each gets its own scale or the base.
    map_ = ScreenMap(std::move(monitors), std::move(scales), base);
  } else {
    map_ = ScreenMap(base);
  }
  std::vector<ScaledNativeWindow*> changed;
  // Iterates over a copy, so changes to windows_ while windows are rescaled cannot upset the loop.
  for (ScaledNativeWindow* w : std::vector<ScaledNativeWindow*>(windows_.begin(), windows_.end()))
    if (FollowMonitor(*w)) changed.push_back(w);
  ReportRescaledLater(std::move(changed));
}

bool ScaledWindowSystem::FollowMonitor(ScaledNativeWindow& window) {
  if (!window.HasDevice()) return false;
  const DisplayScale old = window.Scale();
  const WinRect device = window.DeviceBounds();
  const DisplayScale now = map_.WindowScale(WinPoint{device.left, device.top}, window.LayoutWidth(),
                                            window.LayoutHeight(), old);
  if (now == old) return false;
  window.Rescale(now);
  return true;
}

void ScaledWindowSystem::ReportRescaledLater(std::vector<ScaledNativeWindow*> windows) {
  if (windows.empty()) return;
  // Told from the loop, after whatever changed the scale has returned; a
  // window gone by then is skipped.
  std::weak_ptr<int> alive = alive_;
  (void)Loop().PostTask([this, alive, windows] {
    // The system was destroyed before the task ran, so `this` must not be touched.
    if (alive.expired()) return;
    for (ScaledNativeWindow* w : windows) {
      // Skips windows that were destroyed after they were rescaled.
      if (windows_.count(w)) w->ReportRescaled();
    }
  });
}

WinPoint ToScreenPixels(WindowSystem& windows, WinPoint layout) {
  if (auto* scaled = dynamic_cast<ScaledWindowSystem*>(&windows))
    return scaled->Map().ToDevice(layout);
  // A plain system has one scale everywhere, so each coordinate maps on its own as an edge.
  const DisplayScale s = windows.Scale();
  return WinPoint{s.Edge(layout.x), s.Edge(layout.y)};
}

WinPoint FromScreenPixels(WindowSystem& windows, WinPoint device) {
  if (auto* scaled = dynamic_cast<ScaledWindowSystem*>(&windows))
    return scaled->Map().ToLogical(device);
  return windows.Scale().ToLogical(device);
}

}  // namespace vr
