#pragma once
#include <memory>
#include <optional>

#include "platform/NativeWindow.h"
#include "platform/WindowEvent.h"

namespace vr {

class ScaledWindowSystem;

// A native window seen in layout pixels (made by ScaledWindowSystem): its
// places, sizes and rectangles go to the window below multiplied by the
// system's scale, and the window's events come back divided. The back buffer
// is the device-sized one of the window below.
class ScaledNativeWindow final : public NativeWindow, public WindowHandler {
 public:
  ScaledNativeWindow(ScaledWindowSystem& system, WindowHandler& handler, DisplayScale scale,
                     int layoutWidth, int layoutHeight);
  ~ScaledNativeWindow() override;
  // Takes the device window made with this object as its handler.
  void Adopt(std::unique_ptr<NativeWindow> device) { device_ = std::move(device); }
  bool HasDevice() const { return device_ != nullptr; }
  // Who this window reports to (the framework window).
  WindowHandler& Handler() const { return handler_; }

  // Draws at `scale` from now: keeps the top-left corner on the screen and
  // the layout size; the device size follows.
  void Rescale(DisplayScale scale);
  WinRect DeviceBounds() const { return device_->Bounds(); }
  int LayoutWidth() const { return layoutWidth_; }
  int LayoutHeight() const { return layoutHeight_; }
  // Tells the handler that the display changed and that all of it must be
  // pushed again.
  void ReportRescaled();

  // --- NativeWindow ---
  uint64_t Id() const override { return device_->Id(); }
  bool HasAlpha() const override { return device_->HasAlpha(); }
  void SetIcons(const std::vector<IconImage>& icons) override { device_->SetIcons(icons); }
  WinRect Bounds() const override;
  void SetBounds(const WinRect& bounds) override;
  void Show(bool activate) override { device_->Show(activate); }
  void Hide() override { device_->Hide(); }
  bool IsVisible() const override { return device_->IsVisible(); }
  void SetTitle(const std::string& utf8) override { device_->SetTitle(utf8); }
  void SetLayer(WindowLayer layer) override { device_->SetLayer(layer); }
  void BringToFront() override { device_->BringToFront(); }
  [[nodiscard]] bool BeginMoveDrag(WinPoint screenPos, MouseButton button) override;
  void SetDesktopWidget(bool on) override { device_->SetDesktopWidget(on); }
  void SetBlurBehind(bool enable) override { device_->SetBlurBehind(enable); }
  void TakeKeyboardFocus() override { device_->TakeKeyboardFocus(); }
  bool HasKeyboardFocus() const override { return device_->HasKeyboardFocus(); }
  void SetCapture() override { device_->SetCapture(); }
  void ReleaseCapture() override;
  bool HasCapture() const override { return device_->HasCapture(); }
  void SetCursor(PointerShape shape) override { device_->SetCursor(shape); }
  void SetTextInputRect(const WinRect& caret) override;
  cairo_surface_t* BackBuffer() override { return device_->BackBuffer(); }
  void Present(const WinRect& rect) override;
  void SetOpaqueBackdrop(uint32_t rgb) override { device_->SetOpaqueBackdrop(rgb); }
  DisplayScale Scale() const override;

  // --- WindowHandler (events of the device window) ---
  void OnWindowEvent(const WindowEvent& event) override;

 private:
  // A window's place: its corner maps as a screen point, its size as a
  // length at the window's scale, so it keeps its layout size wherever its
  // corner falls.
  WinRect WindowToDevice(const WinRect& layout) const;
  // Asks the device window for `device`; its size counts as asked until the
  // window reports it.
  void AskDevice(const WinRect& device);
  // The device window reported this size: an outside resize changes the
  // layout size, a report from before the size asked last does not.
  void NoteDeviceSize(const WinRect& reported);
  // The window was moved or resized, or a move ended: it takes the scale of
  // the monitor it is on now, unless the user is still dragging it.
  void AfterPlaceChange(const WindowEvent& event);

  ScaledWindowSystem& system_;
  WindowHandler& handler_;
  DisplayScale scale_;
  // The size the program gave the window (or an outside resize made it):
  // what the window's device size is derived from at any scale. The device
  // window's own reports lag behind while a new size is on its way.
  int layoutWidth_;
  int layoutHeight_;
  std::optional<WinPoint> askedSize_;
  std::unique_ptr<NativeWindow> device_;
  // The window manager moves it for the user (until kMoveSizeEnded).
  bool managerMoving_ = false;
};

}  // namespace vr
