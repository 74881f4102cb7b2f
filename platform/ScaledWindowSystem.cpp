#include "platform/ScaledWindowSystem.h"

#include <vector>

#include "platform/ScaledNativeWindow.h"

namespace vr {

ScaledWindowSystem::ScaledWindowSystem(std::unique_ptr<WindowSystem> inner, DisplayScale scale)
    : inner_(std::move(inner)), scale_(scale) {}

ScaledWindowSystem::~ScaledWindowSystem() = default;

std::unique_ptr<NativeWindow> ScaledWindowSystem::CreateWindow(const WindowParams& params,
                                                               WindowHandler& handler) {
  auto window = std::make_unique<ScaledNativeWindow>(*this, handler);
  WindowParams device = params;
  device.bounds = WinRect::FromXYWH(scale_.Edge(params.bounds.left), scale_.Edge(params.bounds.top),
                                    scale_.Length(params.bounds.Width()),
                                    scale_.Length(params.bounds.Height()));
  // The device window reports to the wrapper, which reports on, divided.
  window->Adopt(inner_->CreateWindow(device, static_cast<WindowHandler&>(*window)));
  if (!window->HasDevice()) return nullptr;
  return window;
}

std::vector<MonitorInfo> ScaledWindowSystem::Monitors() {
  std::vector<MonitorInfo> monitors = inner_->Monitors();
  for (MonitorInfo& m : monitors) {
    m.area = scale_.ToLogical(m.area);
    m.workArea = scale_.ToLogical(m.workArea);
  }
  return monitors;
}

WinPoint ScaledWindowSystem::PointerPosition() {
  return scale_.ToLogical(inner_->PointerPosition());
}

std::unique_ptr<TrayIconWindow> ScaledWindowSystem::CreateTrayIcon(
    const std::vector<IconImage>& icons, TrayIconWindow::Handlers handlers) {
  return inner_->CreateTrayIcon(icons, std::move(handlers));
}

void ScaledWindowSystem::SetScale(DisplayScale scale) {
  if (scale == scale_) return;
  const DisplayScale old = scale_;
  scale_ = scale;
  const std::vector<ScaledNativeWindow*> windows(windows_.begin(), windows_.end());
  for (ScaledNativeWindow* w : windows) w->Rescale(old);
  // Told from the loop, after whatever changed the scale has returned; a
  // window gone by then is skipped.
  std::weak_ptr<int> alive = alive_;
  (void)Loop().PostTask([this, alive, windows] {
    if (alive.expired()) return;
    for (ScaledNativeWindow* w : windows) {
      if (windows_.count(w)) w->ReportRescaled();
    }
  });
}

}  // namespace vr
