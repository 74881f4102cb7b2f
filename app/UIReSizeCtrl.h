#pragma once
#include "platform/WindowTypes.h"
#include "ui/core/UIControl.h"

namespace vr {

// The window's resize grip: dragging it sizes the window with its top-left
// corner fixed, never below the minimum and without a maximum, and stores
// the size (lastwndsizex, lastwndsizey) on every step of the drag. The lock
// does not stop it. Shows the diagonal size pointer.
class UIReSizeCtrl : public UIControl {
 public:
  static constexpr int kSizeNwseCursor = 32642;

  UIReSizeCtrl() = default;

  void SetMinSize(int width, int height) { minimum_ = {width, height}; }
  int MinWidth() const { return minimum_.width; }
  int MinHeight() const { return minimum_.height; }
  bool Dragging() const { return dragging_; }

  void DispatchMsg(UIMsg* msg) override;
  bool OnSetCursor(int x, int y) override;
  const char* ClassName() const override { return "UIReSizeCtrl"; }

 protected:
  ~UIReSizeCtrl() override = default;

 private:
  void OnLeftDown(WinPoint p);
  void OnDragMove(WinPoint p);
  void OnLeftUp();

  struct {
    int width = 0;
    int height = 0;
  } minimum_;
  bool dragging_ = false;
  WinRect windowAtPress_;  // screen coordinates
  WinPoint pressPos_;      // window client coordinates
};

}  // namespace vr
