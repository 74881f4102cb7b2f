#include "platform/ScaledNativeWindow.h"

#include <cmath>

#include "platform/ScaledWindowSystem.h"

namespace vr {

namespace {

// A window's place: its corner maps as an edge, its size as a length, so a
// window keeps its layout size wherever its corner falls.
WinRect WindowToDevice(const DisplayScale& s, const WinRect& r) {
  return WinRect::FromXYWH(s.Edge(r.left), s.Edge(r.top), s.Length(r.Width()),
                           s.Length(r.Height()));
}

WinRect WindowToLogical(const DisplayScale& s, const WinRect& r) {
  return WinRect::FromXYWH(s.Logical(r.left), s.Logical(r.top), s.Logical(r.Width()),
                           s.Logical(r.Height()));
}

// Every layout pixel a device area touches: what must be pushed again.
WinRect AreaToLogical(const DisplayScale& s, const WinRect& r) {
  const double f = s.Factor();
  return WinRect{static_cast<int>(std::floor(r.left / f)), static_cast<int>(std::floor(r.top / f)),
                 static_cast<int>(std::ceil(r.right / f)),
                 static_cast<int>(std::ceil(r.bottom / f))};
}

}  // namespace

ScaledNativeWindow::ScaledNativeWindow(ScaledWindowSystem& system, WindowHandler& handler)
    : system_(system), handler_(handler) {
  system_.windows_.insert(this);
}

ScaledNativeWindow::~ScaledNativeWindow() {
  system_.windows_.erase(this);
  device_.reset();  // before the handler it reports to goes
}

DisplayScale ScaledNativeWindow::Scale() const { return system_.scale_; }

WinRect ScaledNativeWindow::Bounds() const { return WindowToLogical(Scale(), device_->Bounds()); }

void ScaledNativeWindow::SetBounds(const WinRect& bounds) {
  device_->SetBounds(WindowToDevice(Scale(), bounds));
}

bool ScaledNativeWindow::BeginMoveDrag(WinPoint screenPos, MouseButton button) {
  const DisplayScale s = Scale();
  return device_->BeginMoveDrag(WinPoint{s.Edge(screenPos.x), s.Edge(screenPos.y)}, button);
}

void ScaledNativeWindow::SetTextInputRect(const WinRect& caret) {
  device_->SetTextInputRect(caret.IsEmpty() ? WinRect{} : Scale().ToDevice(caret));
}

void ScaledNativeWindow::Present(const WinRect& rect) { device_->Present(Scale().ToDevice(rect)); }

void ScaledNativeWindow::Rescale(DisplayScale old) {
  const WinRect device = device_->Bounds();
  const WinRect layout = WindowToLogical(old, device);
  const DisplayScale now = Scale();
  device_->SetBounds(WinRect::FromXYWH(device.left, device.top, now.Length(layout.Width()),
                                       now.Length(layout.Height())));
}

void ScaledNativeWindow::ReportRescaled() {
  WindowEvent changed;
  changed.type = WindowEventType::kDisplayChanged;
  handler_.OnWindowEvent(changed);
  if (!device_ || !device_->IsVisible()) return;
  WindowEvent expose;
  expose.type = WindowEventType::kExpose;
  const WinRect b = Bounds();
  expose.rect = WinRect{0, 0, b.Width(), b.Height()};
  handler_.OnWindowEvent(expose);
}

void ScaledNativeWindow::OnWindowEvent(const WindowEvent& event) {
  // Every window hears of a display change; the scale is chosen again at
  // the first, and choosing the same one again changes nothing.
  if (event.type == WindowEventType::kDisplayChanged && system_.displayChanged_)
    system_.displayChanged_();
  const DisplayScale s = Scale();
  if (s.IsIdentity()) {
    handler_.OnWindowEvent(event);
    return;
  }
  WindowEvent e = event;
  e.pos = s.ToLogical(event.pos);
  e.screenPos = s.ToLogical(event.screenPos);
  e.rect = AreaToLogical(s, event.rect);
  e.bounds = WindowToLogical(s, event.bounds);
  handler_.OnWindowEvent(e);  // may destroy this object
}

}  // namespace vr
