#include "platform/ScaledNativeWindow.h"

#include <cmath>

#include "platform/ScaledWindowSystem.h"

namespace vr {

namespace {

// Every layout pixel a device area touches: what must be pushed again.
WinRect AreaToLogical(const DisplayScale& s, const WinRect& r) {
  const double f = s.Factor();
  return WinRect{static_cast<int>(std::floor(r.left / f)), static_cast<int>(std::floor(r.top / f)),
                 static_cast<int>(std::ceil(r.right / f)),
                 static_cast<int>(std::ceil(r.bottom / f))};
}

}  // namespace

ScaledNativeWindow::ScaledNativeWindow(ScaledWindowSystem& system, WindowHandler& handler,
                                       DisplayScale scale, int layoutWidth, int layoutHeight)
    : system_(system),
      handler_(handler),
      scale_(scale),
      layoutWidth_(layoutWidth),
      layoutHeight_(layoutHeight) {
  system_.windows_.insert(this);
}

ScaledNativeWindow::~ScaledNativeWindow() {
  system_.windows_.erase(this);
  device_.reset();  // before the handler it reports to goes
}

DisplayScale ScaledNativeWindow::Scale() const { return scale_; }

WinRect ScaledNativeWindow::Bounds() const {
  const WinRect device = device_->Bounds();
  const WinPoint corner = system_.map_.ToLogical(WinPoint{device.left, device.top});
  return WinRect::FromXYWH(corner.x, corner.y, layoutWidth_, layoutHeight_);
}

void ScaledNativeWindow::SetBounds(const WinRect& bounds) {
  layoutWidth_ = bounds.Width();
  layoutHeight_ = bounds.Height();
  AskDevice(WindowToDevice(bounds));
}

void ScaledNativeWindow::AskDevice(const WinRect& device) {
  const WinRect now = device_->Bounds();
  if (device.Width() != now.Width() || device.Height() != now.Height())
    askedSize_ = WinPoint{device.Width(), device.Height()};
  device_->SetBounds(device);
}

void ScaledNativeWindow::NoteDeviceSize(const WinRect& reported) {
  const WinPoint size{reported.Width(), reported.Height()};
  if (askedSize_) {
    // Reports of the sizes before the asked one may still come in.
    if (size == *askedSize_) askedSize_.reset();
    return;
  }
  // Resized from outside (a window manager): the layout follows.
  if (size.x != scale_.Length(layoutWidth_)) layoutWidth_ = scale_.Logical(size.x);
  if (size.y != scale_.Length(layoutHeight_)) layoutHeight_ = scale_.Logical(size.y);
}

WinRect ScaledNativeWindow::WindowToDevice(const WinRect& layout) const {
  const WinPoint corner = system_.map_.ToDevice(WinPoint{layout.left, layout.top});
  return WinRect::FromXYWH(corner.x, corner.y, scale_.Length(layout.Width()),
                           scale_.Length(layout.Height()));
}

bool ScaledNativeWindow::BeginMoveDrag(WinPoint screenPos, MouseButton button) {
  managerMoving_ = device_->BeginMoveDrag(system_.map_.ToDevice(screenPos), button);
  return managerMoving_;
}

void ScaledNativeWindow::ReleaseCapture() {
  const bool held = device_->HasCapture();
  device_->ReleaseCapture();
  // The end of a move the window made itself while holding the pointer.
  if (held && system_.FollowMonitor(*this)) system_.ReportRescaledLater({this});
}

void ScaledNativeWindow::SetTextInputRect(const WinRect& caret) {
  device_->SetTextInputRect(caret.IsEmpty() ? WinRect{} : Scale().ToDevice(caret));
}

void ScaledNativeWindow::Present(const WinRect& rect) { device_->Present(Scale().ToDevice(rect)); }

void ScaledNativeWindow::Rescale(DisplayScale scale) {
  const WinRect device = device_->Bounds();
  scale_ = scale;
  AskDevice(WinRect::FromXYWH(device.left, device.top, scale.Length(layoutWidth_),
                              scale.Length(layoutHeight_)));
}

void ScaledNativeWindow::AfterPlaceChange(const WindowEvent& event) {
  if (event.type == WindowEventType::kMoveSizeEnded) managerMoving_ = false;
  if (managerMoving_ || device_->HasCapture()) return;
  if (system_.FollowMonitor(*this)) system_.ReportRescaledLater({this});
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
  WindowEvent e = event;
  if (event.type == WindowEventType::kMoved || event.type == WindowEventType::kResized ||
      event.type == WindowEventType::kMoveSizeEnded) {
    if (event.type == WindowEventType::kResized) NoteDeviceSize(event.bounds);
    AfterPlaceChange(e);
    // The place as it is now, in the layout size: an event that arrives
    // after a rescale (one report of the server often brings a move and a
    // resize) must not report the size from before it.
    e.bounds = Bounds();
  }
  // The manager holds the pointer while it moves the window: input here
  // means its move is over, also where its end went unreported.
  if (managerMoving_ &&
      (event.type == WindowEventType::kMouseMove || event.type == WindowEventType::kButtonDown ||
       event.type == WindowEventType::kButtonUp)) {
    managerMoving_ = false;
    if (system_.FollowMonitor(*this)) system_.ReportRescaledLater({this});
  }
  const DisplayScale s = Scale();
  if (s.IsIdentity() && system_.map_.Uniform() && system_.map_.Base().IsIdentity()) {
    handler_.OnWindowEvent(e);
    return;
  }
  e.pos = s.ToLogical(e.pos);
  e.screenPos = system_.map_.ToLogical(e.screenPos);
  e.rect = AreaToLogical(s, e.rect);
  handler_.OnWindowEvent(e);  // may destroy this object
}

}  // namespace vr
